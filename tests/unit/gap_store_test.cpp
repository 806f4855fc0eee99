// The store with its gap after the edited line, against a plain list of
// lines: random edits at random lines, with undo and redo among them, and
// after each one the same bytes, line count and every line's start and
// length, and the line of random offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "document/edit.h"
#include "document/history.h"
#include "document/line_gaps.h"
#include "document/text_store.h"

namespace {

using Lines = std::vector<std::string>;

class GapStoreTest : public CoreTest {
 protected:
  std::mt19937 random{20270101};

  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }
  std::string Word() {
    std::string w(static_cast<size_t>(Below(6)), 'a');
    for (char& c : w) c = static_cast<char>('a' + Below(26));
    return w;
  }

  // The store seen through its accessors, checked against `lines`.
  void ExpectSame(const Lines& lines, const std::string& step) {
    ASSERT_EQ(CheckTextStore(), nullptr) << step;
    ASSERT_EQ(LineCount, static_cast<int32_t>(lines.size())) << step;
    int32_t start = 0;
    for (int32_t i = 0; i < LineCount; i++) {
      const std::string& line = lines[static_cast<size_t>(i)];
      ASSERT_EQ(LineStart(i), start) << step << ", line " << i;
      ASSERT_EQ(LineLength(i), static_cast<int32_t>(line.size())) << step << ", line " << i;
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(LineBytes(i)), line.size()), line) << step << ", line " << i;
      start += static_cast<int32_t>(line.size());
    }
    ASSERT_EQ(TextLength(), start) << step;
    ASSERT_EQ(LineStart(LineCount), start) << step;
    // The line of an offset: the last line that starts at or before it.
    for (int k = 0; k < 4; k++) {
      int32_t offset = Below(start + 1), line = 0;
      for (int32_t i = 0; i < LineCount; i++)
        if (LineStart(i) <= offset) line = i;
      ASSERT_EQ(LineOfOffset(offset), line) << step << ", offset " << offset;
    }
  }

  void Load(const Lines& lines) {
    std::vector<ByteRun> runs;
    for (const std::string& line : lines)
      runs.push_back({reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size())});
    ASSERT_TRUE(SetDocumentText(runs.data(), static_cast<int32_t>(runs.size())));
    ClearHistory();
  }
};

struct PastedLines {
  const Lines* Rows;
};

void WritePasted(uint8_t* text, int32_t* starts, const void* context) {
  const Lines& rows = *static_cast<const PastedLines*>(context)->Rows;
  int32_t at = 0;
  for (size_t i = 0; i < rows.size(); i++) {
    starts[i] = at;
    memcpy(text + at, rows[i].data(), rows[i].size());
    at += static_cast<int32_t>(rows[i].size());
  }
}

TEST_F(GapStoreTest, RandomEditsUndoAndRedoMatchAPlainListOfLines) {
  Lines lines;
  for (int i = 0; i < 40; i++) lines.push_back(Word() + " " + Word());
  Load(lines);
  ExpectSame(lines, "loaded");
  // The texts of the kept steps: undo goes back one, redo forward again.
  std::vector<Lines> done = {lines}, undone;
  CaretState caret;
  for (int n = 0; n < 5000; n++) {
    // The first and the last line often: the edges of the gap's moves.
    int32_t line = Below(3) ? Below(LineCount) : Below(2) ? 0 : LineCount - 1;
    int32_t length = LineLength(line);
    std::string& text = lines[static_cast<size_t>(line)];
    int kind = Below(10);
    std::string step = "step " + std::to_string(n) + " kind " + std::to_string(kind) + " at line " + std::to_string(line);
    // A few undos or redos in a row (the history may have let its oldest
    // steps go).
    if (kind == 8 && UndoStepCount() > 0) {
      for (int k = 1 + Below(3); k > 0 && UndoStepCount() > 0; k--) {
        bool hasCaret;
        ASSERT_TRUE(UndoStep(&caret, &hasCaret)) << step;
        undone.push_back(done.back());
        done.pop_back();
        lines = done.back();
        ExpectSame(lines, step + " (undo)");
      }
      continue;
    }
    if (kind == 9 && RedoStepCount() > 0) {
      for (int k = 1 + Below(3); k > 0 && RedoStepCount() > 0; k--) {
        bool hasCaret;
        ASSERT_TRUE(RedoStep(&caret, &hasCaret)) << step;
        done.push_back(undone.back());
        undone.pop_back();
        lines = done.back();
        ExpectSame(lines, step + " (redo)");
      }
      continue;
    }
    if (kind >= 8) kind = Below(8);
    BeginHistoryStep(caret, false);
    switch (kind) {
      case 0: {  // typing: spaces opened, then a letter in their place
        int32_t column = Below(length + 1), count = 1 + Below(3);
        OpenGap(column, line, count);
        text.insert(static_cast<size_t>(column), static_cast<size_t>(count), ' ');
        break;
      }
      case 1: {  // Delete or Backspace within the line
        if (length == 0) break;
        int32_t column = Below(length), count = 1 + Below(length - column);
        CloseGap(column, line, count);
        text.erase(static_cast<size_t>(column), static_cast<size_t>(count));
        break;
      }
      case 2: {  // Enter
        int32_t column = Below(length + 1);
        SplitLine(line, column);
        std::string tail = text.substr(static_cast<size_t>(column));
        text.resize(static_cast<size_t>(column));
        lines.insert(lines.begin() + line + 1, tail);
        break;
      }
      case 3: {  // a join, as Delete at a line's end does
        if (line + 1 >= LineCount) break;
        JoinLines(line);
        text += lines[static_cast<size_t>(line) + 1];
        lines.erase(lines.begin() + line + 1);
        break;
      }
      case 4: {  // a few lines pasted before the line
        Lines rows;
        int count = 1 + Below(3);
        int32_t bytes = 0;
        for (int i = 0; i < count; i++) {
          rows.push_back(Word());
          bytes += static_cast<int32_t>(rows.back().size());
        }
        PastedLines pasted{&rows};
        ASSERT_TRUE(InsertLineRun(line, bytes, count, WritePasted, &pasted)) << step;
        lines.insert(lines.begin() + line, rows.begin(), rows.end());
        break;
      }
      case 5: {  // a word put in place of some bytes
        std::string word = Word();
        int32_t column = Below(length + 1), removed = Below(length - column + 1);
        ASSERT_TRUE(ReplaceInLine(line, column, removed,
                                  {reinterpret_cast<const uint8_t*>(word.data()), static_cast<int32_t>(word.size())}))
            << step;
        text.replace(static_cast<size_t>(column), static_cast<size_t>(removed), word);
        break;
      }
      case 6: {  // lines removed (never all of them)
        int32_t count = std::min(1 + Below(2), LineCount - 1 - line);
        if (count <= 0) break;
        RemoveLines(line, count);
        lines.erase(lines.begin() + line, lines.begin() + line + count);
        break;
      }
      default: {  // a whole-text reader closes the gap between edits
        std::string whole;
        for (const std::string& l : lines) whole += l;
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(TextBytes()), whole.size()), whole) << step;
        ASSERT_EQ(BackLines, 0) << step;
        break;
      }
    }
    if (EndHistoryStep(caret)) {
      done.push_back(lines);
      undone.clear();
    }
    ExpectSame(lines, step);
    if (HasFatalFailure()) return;
  }
}

TEST_F(GapStoreTest, MovingTheGapMovesOnlyTheLinesBetween) {
  Load({"aaaa", "bb", "", "cccccc", "d"});
  MoveGap(0);
  EXPECT_EQ(BackLines, 4);
  ExpectSame({"aaaa", "bb", "", "cccccc", "d"}, "gap after line 0");
  // The lines after the gap stand at the end of the TextStore.
  EXPECT_EQ(LineBytes(4), TextStore + TextCapacity - 1);
  EXPECT_EQ(LineBytes(1), TextStore + TextCapacity - 9);
  MoveGap(2);
  EXPECT_EQ(BackLines, 2);
  ExpectSame({"aaaa", "bb", "", "cccccc", "d"}, "gap after line 2");
  FlattenStore();
  EXPECT_EQ(BackLines, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextStore), 13), "aaaabbccccccd");
}

}  // namespace
