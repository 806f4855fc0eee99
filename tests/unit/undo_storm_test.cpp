// Random editing with every kind of change, then undo all the way back and
// redo all the way forward: the text comes back byte for byte both ways.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/frame.h"
#include "dialogs/file_menu.h"
#include "document/cell_layout.h"
#include "document/history.h"
#include "document/text_store.h"
#include "document/title.h"
#include "editing/cursor.h"
#include "input/us_keys.h"
#include "harness.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "screen/panel.h"

namespace {

// Keys that edit, move, highlight, copy, paste, cut, draw, undo and redo.
const char* const EditKeys[] = {
    "a", "b", "x", "1", "Space", "Space", "Enter", "Enter", "Backspace", "Backspace", "Delete", "Delete",
    "Tab", "Shift+Tab", "Ctrl+y", "Alt+]", "Alt+[", "Insert", "Up", "Down", "Left", "Right", "Left", "Right",
    "Home", "End", "Ctrl+End", "Ctrl+Home", "Shift+Up", "Shift+Down", "Shift+Right", "Shift+Left", "Shift+End",
    "Ctrl+c", "Ctrl+v", "Ctrl+Insert", "Shift+Insert", "Esc", "Alt+l", "2", "Ctrl+z", "Ctrl+Shift+z",
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all.substr(0, 2000);
}

unsigned StormSeed() {
  const char* seed = getenv("YOZ_STORM_SEED");
  return seed ? static_cast<unsigned>(strtoul(seed, nullptr, 10)) : 1818u;
}

class UndoStorm : public ::testing::Test {
 protected:
  std::mt19937 random{StormSeed()};
  FILE* nowhere = nullptr;

  int Pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

  void SetUp() override { nowhere = fopen("/dev/null", "w"); }
  void TearDown() override {
    EditorShutdown();
    Headless.Errors = stderr;
    fclose(nowhere);
  }

  void StartEditor(const std::string& text, int width = 800, int height = 600) {
    std::string path = FreshFolder() + "doc.c";
    WriteFile(path, text);
    std::u16string wide(path.begin(), path.end());
    ResetHeadless();
    ResetAllState();
    Headless.Errors = nowhere;
    Headless.StoreLimit = 1 << 20;
    Headless.StartWidth = width;
    Headless.StartHeight = height;
    ASSERT_EQ(EditorStartUp(wide.c_str()), 0);
  }

  void Frame() {
    ASSERT_TRUE(PlatformPumpMessages());
    EditorFrame();
    ASSERT_FALSE(ExitRequested());
    ASSERT_EQ(CheckTextStore(), nullptr);
  }

  // Presses a chord like "Ctrl+Shift+z" and runs one frame.
  void Press(const std::string& chord) {
    std::vector<const KeyInfo*> held;
    size_t from = 0;
    for (size_t plus; (plus = chord.find('+', from)) != std::string::npos && plus + 1 < chord.size(); from = plus + 1)
      held.push_back(FindKey(chord.substr(from, plus - from)));
    const KeyInfo* key = FindKey(chord.substr(from));
    ASSERT_NE(key, nullptr) << chord;
    for (const KeyInfo* m : held) InputKeyDown(m->Code, m->VirtualKey);
    InputKeyDown(key->Code, key->VirtualKey);
    if (uint8_t c = CharacterFor(*key, Input.ModifierFlags, true)) InputCharacter(c);
    InputKeyUp(key->Code, key->VirtualKey);
    for (const KeyInfo* m : held) InputKeyUp(m->Code, m->VirtualKey);
    Frame();
  }

  void Type(const std::string& text) {
    for (char c : text) Press(c == ' ' ? "Space" : std::string(1, c));
  }

  // Change all of one letter to nothing or to a short text, at the first
  // question or after one No.
  void ChangeAll() {
    const char* from[] = {"a", "b", "x"};
    const char* to[] = {"", "q", "qr", "b"};
    Press("Alt+s");
    Press("c");
    Type(from[Pick(3)]);
    Press("Enter");
    Type(to[Pick(4)]);
    Press("Enter");
    if (Pick(2)) Press("n");  // then A changes only the rest of the walk
    Press("a");
    Press("Esc");
  }

  // An Alt + keypad code: Alt held over the digits, the character on release.
  void AltKeypad() {
    const KeyInfo* alt = FindKey("Alt");
    InputKeyDown(alt->Code, alt->VirtualKey);
    for (const char* digit : {"KP6", "KP6"}) {
      const KeyInfo* key = FindKey(digit);
      InputKeyDown(key->Code, key->VirtualKey);
      InputKeyUp(key->Code, key->VirtualKey);
    }
    Frame();
    InputKeyUp(alt->Code, alt->VirtualKey);
    Frame();
  }
};

TEST_F(UndoStorm, UndoAllTheWayBackAndRedoAllTheWayForward) {
  StartEditor("int main()\n{\n  int a = 1;\n  return a;  \n}\n\nb x ab xx\n");
  Headless.Clipboard = "p\r\n  q r\r\n";
  Headless.HasClipboard = true;
  Frame();
  std::vector<std::string> loaded = DocumentLines();

  for (int action = 0; action < 4000; action++) {
    int kind = Pick(100);
    if (kind < 2) {
      ChangeAll();
    } else if (kind < 4) {
      AltKeypad();
    } else {
      Press(EditKeys[Pick(static_cast<int>(std::size(EditKeys)))]);
    }
    if (HasFatalFailure()) return;
  }
  for (int i = 0; i < 3; i++) Press("Esc");
  ASSERT_EQ(CurrentEditorMode(), EditorMode::Normal);
  std::vector<std::string> final = DocumentLines();
  int steps = UndoStepCount();
  EXPECT_GT(steps, 200) << "the storm made few undo steps";
  EXPECT_NE(final, loaded);

  for (int i = 0; i < 100000 && UndoStepCount() > 0; i++) Press("Ctrl+z");
  EXPECT_TRUE(DocumentLines() == loaded) << Joined(DocumentLines());
  EXPECT_EQ(Modified, 0);
  int redoable = RedoStepCount();
  // The storm may have ended on an undo: redo goes back to where it ended.
  for (int i = 0; i < 100000 && UndoStepCount() < steps; i++) Press("Ctrl+Shift+z");
  EXPECT_TRUE(DocumentLines() == final) << Joined(DocumentLines()).size() << " bytes, not " << Joined(final).size();
  EXPECT_GE(redoable, steps) << "every step could be redone";
  for (const auto& [caption, text] : Headless.Messages) ADD_FAILURE() << "message: " << text;
}

// Files with trailing spaces, edited with undo and redo and moves between
// them: an undo or redo can bring trailing spaces back onto the Cursor's
// line, and they must stay without costing the steps to redo. Each run then
// undoes everything and redoes everything.
TEST_F(UndoStorm, TrailingSpacesNeverCostTheStepsToRedo) {
  const char* const keys[] = {"a", "b", "Space", "Enter", "Backspace", "Delete", "Ctrl+y", "Tab", "Up", "Down",
                              "Left", "Right", "Home", "End", "Ctrl+z", "Ctrl+z", "Ctrl+Shift+z"};
  const char* const words[] = {"x", "ab", "  y", "if (a)", "b  c"};
  for (int run = 0; run < 100; run++) {
    SCOPED_TRACE(run);
    std::string text;
    for (int line = Pick(6) + 2; line > 0; line--)
      text += std::string(words[Pick(5)]) + std::string(static_cast<size_t>(Pick(4)), ' ') + "\n";
    StartEditor(text, 160, 96);
    if (HasFatalFailure()) return;
    std::vector<std::string> pristine = DocumentLines();
    for (int edit = 0; edit < 150; edit++) {
      Press(keys[Pick(static_cast<int>(std::size(keys)))]);
      if (HasFatalFailure()) return;
    }
    std::vector<std::string> final = DocumentLines();
    int steps = UndoStepCount();
    for (int i = 0; i < 1000 && UndoStepCount() > 0; i++) Press("Ctrl+z");
    // Back at the loaded text exactly: a trim is part of the step of the
    // key that changed the line, and a restored text is never trimmed.
    EXPECT_TRUE(DocumentLines() == pristine) << Joined(DocumentLines()) << "not\n" << Joined(pristine);
    EXPECT_EQ(Modified, 0);
    for (int i = 0; i < 1000 && UndoStepCount() < steps; i++) Press("Ctrl+Shift+z");
    EXPECT_EQ(UndoStepCount(), steps) << "every step could be redone";
    EXPECT_TRUE(DocumentLines() == final) << Joined(DocumentLines()) << "not\n" << Joined(final);
    EditorShutdown();
  }
  for (const auto& [caption, text] : Headless.Messages) ADD_FAILURE() << "message: " << text;
}

// TAB-indented files edited with every key that acts on cells, in TAB and
// SPACE mode: after every key the Cursor stands at the start of a character
// (or beyond the end), and undoing everything gives the loaded bytes back,
// redoing everything the final ones.
TEST_F(UndoStorm, TabsKeepTheCursorOnCharactersAndUndoAllTheWayBack) {
  const char* const keys[] = {"a", "Space", "Enter", "Backspace", "Delete", "Tab", "Shift+Tab", "Alt+]", "Alt+[",
                              "Up", "Down", "Left", "Right", "Home", "End", "Ctrl+Left", "Ctrl+Right", "Insert",
                              "F10", "Shift+Right", "Shift+Down", "Ctrl+y", "Ctrl+Insert", "Shift+Insert",
                              "Ctrl+z", "Ctrl+Shift+z"};
  const char* const words[] = {"\tint\tx;", "a\tb", "\t\t", "  \ty", "1234567\tz", "plain", ""};
  for (int run = 0; run < 60; run++) {
    SCOPED_TRACE(run);
    std::string text;
    for (int line = Pick(6) + 2; line > 0; line--) text += std::string(words[Pick(7)]) + "\n";
    StartEditor(text, 320, 96);
    if (HasFatalFailure()) return;
    std::vector<std::string> pristine = DocumentLines();
    for (int edit = 0; edit < 150; edit++) {
      const char* key = keys[Pick(static_cast<int>(std::size(keys)))];
      Press(key);
      if (HasFatalFailure()) return;
      ASSERT_EQ(Cursor.Column, SnapToCharacter(Cursor.Line, Cursor.Column)) << "after " << key << " on line " << Cursor.Line << " in\n"
                                                                             << Joined(DocumentLines());
    }
    std::vector<std::string> final = DocumentLines();
    int steps = UndoStepCount();
    for (int i = 0; i < 1000 && UndoStepCount() > 0; i++) Press("Ctrl+z");
    EXPECT_TRUE(DocumentLines() == pristine) << Joined(DocumentLines()) << "not\n" << Joined(pristine);
    for (int i = 0; i < 1000 && UndoStepCount() < steps; i++) Press("Ctrl+Shift+z");
    EXPECT_TRUE(DocumentLines() == final) << Joined(DocumentLines()) << "not\n" << Joined(final);
    EditorShutdown();
  }
  for (const auto& [caption, text] : Headless.Messages) ADD_FAILURE() << "message: " << text;
}

}  // namespace
