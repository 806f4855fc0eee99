// Editing over TABs through the headless driver: a TAB fills the cells up
// to the next stop of 8, the Cursor counts cells and never stands inside a
// TAB, and every key edits the bytes under the cells it acts on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

struct Case {
  const char* Name;
  Text Document;
  std::string Script;
  Text Expected;
  int Line, Column;
};

void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CheckOutcome(RunOnDocument(c.Document, c.Script), c.Expected, c.Line, c.Column);
  }
}

TEST(TabLayout, MovementCountsCellsAndStepsOverTabs) {
  const Text doc = {"\tint x;\t// c", "ab\tcd", "        eight"};
  CheckAll({
      {"right over a leading TAB", doc, "key Right", doc, 0, 8},
      {"right over a TAB after text", doc, "key Down Right Right Right", doc, 1, 8},
      {"left from after a TAB to its start", doc, "key Down End Left Left Left", doc, 1, 2},
      {"end after the last character", doc, "key End", doc, 0, 20},
      {"home to the text after the TAB", doc, "key End Home", doc, 0, 8},
      {"home again to column 0", doc, "key End Home Home", doc, 0, 0},
      {"up into a TAB lands at its start", doc, "key Down Down Right Right Right Right Right Up", doc, 1, 2},
      {"up from column 5 stays at the TAB's start", doc, "key Down Down Right Right Right Right Right Up Up", doc, 0,
       0},
      {"ctrl+right to the word after the TAB", doc, "key Ctrl+Right", doc, 0, 8},
      {"ctrl+right over the alignment TAB", doc, "key Ctrl+Right Ctrl+Right Ctrl+Right", doc, 0, 19},
      {"ctrl+left to the word after a TAB", {"ab\tcd"}, "key End Ctrl+Left", {"ab\tcd"}, 0, 8},
      {"ctrl+left back over the TAB", {"ab\tcd"}, "key End Ctrl+Left Ctrl+Left", {"ab\tcd"}, 0, 0},
      {"ctrl+end to the last line's end", doc, "key Ctrl+End", doc, 2, 13},
      {"beyond the end counts cells", {"\t"}, "key End Right Right", {"\t"}, 0, 10},
  });
}

TEST(TabLayout, EditingKeysChangeTheBytesUnderTheirCells) {
  CheckAll({
      {"typing before a TAB keeps it", {"\tx"}, "type ab", {"ab\tx"}, 0, 2},
      {"typing after a TAB", {"\tx"}, "key Right\ntype y", {"\tyx"}, 0, 9},
      {"overtype on a TAB keeps the rest of its cells", {"\tx"}, "key Insert\ntype a", {"a       x"}, 0, 1},
      {"overtype on a TAB of one cell", {"1234567\tx"}, "key End Left Left Insert\ntype a", {"1234567ax"}, 0, 8},
      {"delete takes the TAB whole", {"\tx"}, "key Delete", {"x"}, 0, 0},
      {"delete after a TAB", {"a\tb"}, "key Right Right Delete", {"a\t"}, 0, 8},
      {"backspace takes the TAB whole", {"a\tb"}, "key End Left Backspace", {"ab"}, 0, 1},
      {"backspace takes two spaces, not a TAB", {"\t  x"}, "key End Left Backspace", {"\tx"}, 0, 8},
      {"enter keeps the TAB indentation", {"\tint x;"}, "key End Enter", {"\tint x;", "\t"}, 1, 8},
      {"enter inside the indentation", {"\t\tx"}, "key Right Enter", {"\t", "\t\tx"}, 1, 8},
      // the new line's two spaces past the TAB are trailing: the trim takes them
      {"enter on a blank TAB line passes the column on", {"\t"}, "key End Right Right Enter", {"\t", "\t"}, 1,
       10},
      {"delete at the end pulls the next line up without its TABs", {"a", "\t\tb"}, "key End Delete", {"ab"}, 0, 1},
      {"ctrl+y keeps the column at a TAB's start", {"12345", "\tx"}, "key End Ctrl+y", {"\tx"}, 0, 0},
  });
}

TEST(TabLayout, HighlightsCoverCellsAndAColumnEdgeSplitsATab) {
  CheckAll({
      {"a span over a TAB deletes it", {"a\tb"}, "key Right Shift+Right Delete", {"ab"}, 0, 1},
      {"a span from after the TAB", {"\tabc"}, "key Right Shift+Right Shift+Right Delete", {"\tc"}, 0, 8},
      // The Cursor, and so each corner, stands at a character's start; an
      // edge on another line may cut a TAB.
      {"a column block whose edge cuts a TAB", {"abcdefghijk", "ab\tcd"}, MouseDrag(4, 0, 4, 1, true) + "key Delete",
       {"abcdjk", "ab  d"}, 1, 8},
      {"a column block inside one TAB", {"abcdefghij", "\tx", "abcdefghij"},
       MouseDrag(2, 0, 2, 2, true) + "key Delete", {"abfghij", "     x", "abfghij"}, 2, 4},
      {"a copied column block carries a TAB's cells as spaces", {"a\tb", "cdefghijk"},
       MouseDrag(0, 0, 4, 1, true) + "key Ctrl+Insert End Right Shift+Insert",
       {"a\tb", "cdefghijk a", "          cdefg"}, 1, 10},
      {"a column pasted into a TAB splits it", {"x", "abc", "\ty"},
       MouseDrag(0, 0, 0, 1, true) + "key Ctrl+Insert End Shift+Insert", {"x", "abcx", "   a     y"}, 1, 3},
  });
}

// A UTF-8 file: a character is one cell, two when wide, and its marks
// share its cell; the keys step over whole characters and TABs alike.
TEST(TabLayout, Utf8CharactersAndTabsShareTheLayout) {
  const std::string wide = "\xE6\x97\xA5\xE6\x9C\xAC";  // two wide characters
  const std::string e = "e\xCC\x81";                        // e and a combining acute
  CheckAll({
      {"right over wide characters and a TAB", {wide + "\tx"}, "key Right Right Right", {wide + "\tx"}, 0, 8},
      {"left back over a wide character", {wide + "x"}, "key End Left", {wide + "x"}, 0, 4},
      {"typing after a TAB", {"\xC3\xA9\tx"}, "key Right Right\ntext \xC3\xBC", {"\xC3\xA9\t\xC3\xBCx"}, 0, 9},
      {"backspace takes a wide character whole", {wide + "x"}, "key End Left Backspace", {"\xE6\x97\xA5x"}, 0, 2},
      {"delete takes a character with its mark", {e + "a"}, "key Delete", {"a"}, 0, 0},
      {"find lands on the cell after a TAB", {wide + "\tx"},
       "key Alt+s\nframe\nkey f\nframe\ntype x\nkey Enter\nframe", {wide + "\tx"}, 0, 8},
      {"a column block whose edge cuts a wide character", {"abcdefgh", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9Ex", "abcdefgh"},
       MouseDrag(3, 0, 2, 2, true) + "key Delete", {"abcgh", "\xE6\x97\xA5 x", "abcgh"}, 2, 5},
  });
}

// A file with a TAB loads in TAB mode: Tab and the block moves write and
// take TABs; F10 goes back to SPACE mode, which writes two spaces.
TEST(TabLayout, TabModeWritesTabsAndSpaceModeSpaces) {
  const Text tabbed = {"\tx", "y", "  z"};
  CheckAll({
      {"tab inserts a TAB", tabbed, "key Down Tab", {"\tx", "\ty", "  z"}, 1, 8},
      {"tab after text goes to the next stop", tabbed, "key Down End Tab\ntype w", {"\tx", "y\tw", "  z"}, 1, 9},
      {"tab beyond the end only moves", tabbed, "key Down End Right Tab", tabbed, 1, 8},
      {"space mode inserts two spaces before a TAB", tabbed, "key F10 Tab", {"  \tx", "y", "  z"}, 0, 2},
      {"alt+] puts a TAB before each line", tabbed, "key Shift+Down Shift+Down Alt+]",
       {"\t\tx", "\ty", "\t  z"}, 2, 0},
      {"shift+tab takes one TAB or two spaces", {"\t\tx", "y", "  z"}, "key Shift+Down Shift+Down Shift+Tab",
       {"\tx", "y", "z"}, 2, 0},
      {"alt+[ needs every line blank at its start", tabbed, "key Shift+Down Shift+Down Alt+[", tabbed, 2, 0},
      {"alt+[ takes a TAB or two spaces", {"\tx", "  y"}, "key Shift+Down Alt+[", {"x", "y"}, 1, 0},
      {"space mode alt+] writes two spaces", tabbed, "key F10 Shift+Down Alt+]", {"  \tx", "  y", "  z"}, 1, 0},
  });
}

// The tab width comes from the settings file's `tabwidth` (1 to 16); any
// other value keeps 8 and says so.
TEST(TabLayout, TheSettingsFileSetsTheTabWidth) {
  struct WidthCase {
    const char* Setting;
    int Width;
    bool Told;
  } cases[] = {{"tabwidth=4", 4, false}, {"TabWidth = 16", 16, false}, {"tabwidth=1", 1, false},
               {"tabwidth=0", 8, true},  {"tabwidth=17", 8, true},     {"tabwidth=four", 8, true}, {"", 8, false}};
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Setting);
    std::string program = FreshFolder();
    std::filesystem::create_directories(program + "portable");
    WriteFile(program + "portable/yoz.ini", std::string("[other]\ntabwidth=3\n[yoz]\n") + c.Setting + "\n");
    std::string path = program + "a.c";
    WriteFile(path, "\tx\n");
    RunResult r = RunScript({"--program-dir", program, path}, "frame\ndump\nkey Right\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["cursor"]["column"], c.Width);
    std::string status = Bytes(r.Dumps[0]["status"]);
    EXPECT_EQ(status.find("tabwidth") != std::string::npos, c.Told) << status;
  }
}

}  // namespace
