// The change notice: what a reader that keeps something per line learns
// from the document after each kind of edit, and that readers ask apart.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/undo.h"
#include "core_fixture.h"
#include "dialogs/find.h"
#include "document/file_io.h"
#include "document/line_changes.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "harness.h"
#include "input/keys.h"
#include "platform/headless/headless.h"

namespace {

class LineChangesTest : public CoreTest {
 protected:
  // One user action, in an undo step of its own as the frame gives it.
  void Act(const std::function<void()>& action) {
    BeginKeyStep(StepKind::Other);
    action();
    EndKeyStep();
  }
  void At(int32_t line, int32_t column) { Cursor = {line, column}; }
};

struct Expected {
  int32_t FirstLine, LineDelta;
};

void ExpectChanges(ChangeReader& reader, Expected expected, const std::string& what) {
  LineChanges changes = TakeLineChanges(reader);
  EXPECT_EQ(changes.FirstLine, expected.FirstLine) << what;
  EXPECT_EQ(changes.LineDelta, expected.LineDelta) << what;
}

TEST_F(LineChangesTest, EachEditSaysItsLowestLineAndLineCountChange) {
  SetDocumentLines({"alpha", "beta", "gamma", "delta", "epsilon"});
  std::string file = FreshFolder() + "other.txt";
  WriteFile(file, "one\ntwo\n");
  ChangeReader every, sometimes;
  ExpectChanges(every, {0, 0}, "a reader's first ask: every line");
  ExpectChanges(sometimes, {0, 0}, "the other reader's first ask");

  struct Case {
    const char* What;
    std::function<void()> Edit;
    Expected Changes;
  } cases[] = {
      {"type", [&] { At(2, 1); TypeCharacter('x'); }, {2, 0}},
      {"split", [&] { At(3, 2); EnterKey(0); }, {3, 1}},
      {"join", [&] { At(4, 0); BackspaceKey(0); }, {3, -1}},
      {"delete a line", [&] { At(1, 0); DeleteLineKey(0); }, {1, -1}},
      {"paste three lines",
       [&] {
         Headless.Clipboard = "p\r\nq\r\nr";
         Headless.HasClipboard = true;
         At(2, 0); PasteClipboardKey(0);
       },
       {2, 3}},
      {"Change all",
       [&] {
         strcpy(SearchText, "e");
         strcpy(ChangeText, "E");
         ASSERT_TRUE(ChangeAll());
       },
       {5, 0}},
      {"undo", [&] { UndoRedoKey(0); }, {5, 0}},
      {"redo", [&] { UndoRedoKey(ShiftMask); }, {5, 0}},
      {"undo twice", [&] { UndoRedoKey(0);
                        UndoRedoKey(0); }, {2, -3}},
      {"move only",
       [&] {
         EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"alpha", "gxamma", "delta", "epsilon"}));
         At(0, 3);
       },
       {NoLineChanged, 0}},
      {"load", [&] { ASSERT_EQ(LoadDocument(file.c_str()), LoadResult::Loaded); }, {0, -2}},
  };
  for (const Case& c : cases) {
    Act(c.Edit);
    ExpectChanges(every, c.Changes, c.What);
    if (std::string(c.What) == "delete a line")
      ExpectChanges(sometimes, {1, -1}, "the other reader, after the first four");
  }
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"one", "two"}));
  ExpectChanges(sometimes, {0, -2}, "the other reader, at the end");
  EXPECT_FALSE(TakeLineChanges(every).Any());
  EXPECT_FALSE(TakeLineChanges(sometimes).Any());
}

// The document keeps only its newest changes: a reader that fell further
// behind starts again from line 0, while one that kept up still learns the
// lowest line exactly. A run of typing in one line is one change.
TEST_F(LineChangesTest, AReaderFarBehindStartsAgainFromTheTop) {
  SetDocumentLines({"0", "1", "2", "3", "4", "5"});
  ChangeReader behind, current;
  TakeLineChanges(behind);
  for (int i = 0; i < 200; i++) {
    if (i == 190) TakeLineChanges(current);
    Act([&] { At(3 + i % 2, 0); TypeCharacter('x'); });
  }
  ExpectChanges(current, {3, 0}, "kept up");
  ExpectChanges(behind, {0, 0}, "fell behind");

  for (int i = 0; i < 500; i++) Act([&] { At(5, 1 + i); TypeCharacter('y'); });
  ExpectChanges(current, {5, 0}, "one line typed into many times");
  EXPECT_EQ(DocumentLine(5), "5" + std::string(500, 'y'));
}

}  // namespace
