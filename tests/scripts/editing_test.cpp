// Normal editing through the headless driver: a document is loaded, keys
// are pressed, and the lines, the Cursor and the Highlight are compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

// `key` pressed `times` times, as words of a `key` command.
std::string Presses(const std::string& key, int times) { return Repeat(" " + key, times); }

// One row of a table: Script runs on Document, then the lines must equal Expected with the cursor
// at Line and Column, both counted from 0. The column may lie beyond the end of its line.
struct EditCase {
  const char* Name;
  Text Document;
  std::string Script;
  Text Expected;
  int Line, Column;
  bool Modified;
  const char* Highlight = nullptr;  // the expected state, when it matters
};

// CheckOutcome compares the lines and the cursor. When it returns null there is no state to read,
// so the remaining comparisons are skipped.
void Check(const EditCase& c) {
  SCOPED_TRACE(c.Name);
  RunResult r = RunOnDocument(c.Document, c.Script);
  const Json* outcome = CheckOutcome(r, c.Expected, c.Line, c.Column);
  if (!outcome) return;
  const Json& d = *outcome;
  EXPECT_EQ(d["modified"], c.Modified);
  if (c.Highlight) {
    EXPECT_EQ(d["highlight"]["state"], c.Highlight);
  }
}

// ---- Movement --------------------------------------------------------------

TEST(Movement, KeysMoveTheCursorWithoutTouchingTheText) {
  const EditCase cases[] = {
      {"right on an empty line stores nothing", {""}, "key Right Right Right", {""}, 0, 3, false},
      {"left stops at column 0", {"ab"}, "key Right Left Left Left", {"ab"}, 0, 0, false},
      {"down keeps the column on a short line", {"12345678901234567890", "abc"},
       "key End" + Presses("Left", 5) + " Down", {"12345678901234567890", "abc"}, 1, 15, false},
      {"and up comes back to it", {"12345678901234567890", "abc"},
       "key End" + Presses("Left", 5) + " Down Up", {"12345678901234567890", "abc"}, 0, 15, false},
      {"up on line 0 and down on the last line stay", {"a", "b"}, "key Up Down Down Down", {"a", "b"}, 1, 0,
       false},
      {"home goes to the indentation", {"    foo"}, "key Home", {"    foo"}, 0, 4, false},
      {"home again goes to column 0", {"    foo"}, "key Home Home", {"    foo"}, 0, 0, false},
      {"home toggles back", {"    foo"}, "key Home Home Home", {"    foo"}, 0, 4, false},
      {"end on a blank line goes to its length", {"    "}, "key End", {"    "}, 0, 4, false},
      {"home on a blank line goes to 0", {"    "}, "key End Home", {"    "}, 0, 0, false},
      {"end stops after the last non-blank", {"foo   "}, "key End", {"foo   "}, 0, 3, false},
      {"end on an empty line", {"", "x"}, "key Right Right End", {"", "x"}, 0, 0, false},
      {"ctrl+end to the end of the last line", {"ab", "cde"}, "key Ctrl+End", {"ab", "cde"}, 1, 3, false},
      {"ctrl+home back to the start", {"ab", "cde"}, "key Ctrl+End Ctrl+Home", {"ab", "cde"}, 0, 0, false},
      {"page down on a short document", {"a", "b", "c"}, "key Right PgDn", {"a", "b", "c"}, 2, 1, false},
      {"page up from line 3", {"a", "b", "c", "d", "e"}, "key Down Down Down PgUp", {"a", "b", "c", "d", "e"}, 0,
       0, false},
      {"page down moves by the visible rows", CountingLines(100), "key PgDn Ctrl+PgDn", CountingLines(100), 76, 0, false},
      {"page down stops at the last line", CountingLines(100), "key PgDn PgDn PgDn", CountingLines(100), 99, 0, false},
      {"page up from the middle", CountingLines(100), "key PgDn PgDn Down PgUp", CountingLines(100), 39, 0, false},
  };
  for (const EditCase& c : cases) Check(c);
}

// A word starts at a letter or digit that follows a separator, and a line end is not one. "foo"
// above "bar" is thus a single word and Ctrl+Right finds nothing, while the blanks before "  bar"
// do separate it. In "int x_y = 42;" the stops are 4, 6 and 10. Starting beyond "ab", the scan
// passes "cd", which continues that word, and stops at "ef" in column 3.
TEST(Movement, WordsRunOverTheWholeTextAsOneSequence) {
  const EditCase cases[] = {
      {"to the next word", {"foo bar baz"}, "key Ctrl+Right", {"foo bar baz"}, 0, 4, false},
      {"and the one after", {"foo bar baz"}, "key Ctrl+Right Ctrl+Right", {"foo bar baz"}, 0, 8, false},
      {"no further word: nothing", {"foo bar baz"}, "key Ctrl+Right Ctrl+Right Ctrl+Right", {"foo bar baz"}, 0,
       8, false},
      {"underscores and signs separate words", {"int x_y = 42;"}, "key" + Presses("Ctrl+Right", 3),
       {"int x_y = 42;"}, 0, 10, false},
      {"a line end does not separate words", {"foo", "bar"}, "key Ctrl+Right", {"foo", "bar"}, 0, 0, false},
      {"empty lines are passed over", {"foo", "", "", "  bar"}, "key Ctrl+Right", {"foo", "", "", "  bar"}, 3, 2,
       false},
      {"from beyond the end the scan starts on the next line", {"ab", "cd ef"},
       "key End Right Right Ctrl+Right", {"ab", "cd ef"}, 1, 3, false},
      {"left inside the first word goes to the start", {"foobar baz"}, "key Right Right Ctrl+Left",
       {"foobar baz"}, 0, 0, false},
      {"left from the end of a line", {"foo", "bar baz"}, "key Down End Ctrl+Left", {"foo", "bar baz"}, 1, 4,
       false},
      {"the last word of a line joins the next line's first", {"foo", "bar baz"},
       "key Down End Ctrl+Left Ctrl+Left", {"foo", "bar baz"}, 0, 0, false},
      {"left over signs and spaces", {"a = (b + cd);"}, "key End Ctrl+Left", {"a = (b + cd);"}, 0, 9, false},
      {"left twice", {"a = (b + cd);"}, "key End Ctrl+Left Ctrl+Left", {"a = (b + cd);"}, 0, 5, false},
  };
  for (const EditCase& c : cases) Check(c);
}

// Without numlock the two keypad keys leave no text. With it they type "80", which moves the
// cursor to 2 and marks the document modified.
TEST(Movement, CharactersWithCtrlOrAltAreNotTyped) {
  const EditCase cases[] = {
      {"alt and altgr letters", {""}, "key Alt+x AltGr+q RAlt+z", {""}, 0, 0, false},
      {"keypad without numlock", {""}, "key KP8 KP0", {""}, 0, 0, false},
      {"keypad with numlock types", {""}, "numlock on\nkey KP8 KP0", {"80"}, 0, 2, true},
      {"escape does nothing", {"ab"}, "key Right Esc", {"ab"}, 0, 1, false},
  };
  for (const EditCase& c : cases) Check(c);
}

// The Highlight after each of a few keys: state, anchor and end.
TEST(Movement, ShiftGrowsTheHighlightOnlyWhenTheCursorMoves) {
  struct Case {
    const char* Name;
    Text Document;
    std::string Script;
    const char* State;
    int AnchorLine, AnchorColumn, EndLine, EndColumn, Line, Column;
  };
  // Arrow and word moves that are blocked leave the highlight as it was, with or without Shift.
  // Home, End and the page keys apply the Shift rule even when the cursor stays put, so Shift+Home
  // at column 0 gives an "extending" highlight of no width. Clearing changes only the state: after
  // the plain Right the anchor is still 2 and the end still 5.
  const Case cases[] = {
      {"shift+right three times", {"abcdefgh"}, "key Right Right" + Presses("Shift+Right", 3), "extending", 0, 2, 0,
       5, 0, 5},
      {"a plain move clears it", {"abcdefgh"}, "key Right Right" + Presses("Shift+Right", 3) + " Right", "none", 0,
       2, 0, 5, 0, 6},
      {"either shift key", {"ab", "cd"}, "key RShift+Down Shift+Right", "extending", 0, 0, 1, 1, 1, 1},
      {"a blocked move leaves it", {"ab", "cd"}, "key Shift+Down Shift+Left Left Down Shift+Down", "extending", 0,
       0, 1, 0, 1, 0},
      {"a blocked move makes none", {"ab"}, "key Shift+Left Shift+Up Ctrl+Shift+Right", "none", 0, 0, 0, 0, 0, 0},
      {"home applies the rule without moving", {"ab"}, "key Shift+Home", "extending", 0, 0, 0, 0, 0, 0},
      {"so does page up on line 0", {"ab"}, "key Shift+PgUp", "extending", 0, 0, 0, 0, 0, 0},
      {"and ctrl+end at the end", {"ab"}, "key End Shift+Ctrl+End", "extending", 0, 2, 0, 2, 0, 2},
      {"end without shift clears", {"ab"}, "key Shift+Home End", "none", 0, 0, 0, 0, 0, 2},
      {"view scrolls leave it", CountingLines(50), "key" + Presses("Down", 10) + " Shift+Right Ctrl+Down Ctrl+Up",
       "extending", 10, 0, 10, 1, 10, 1},
      {"word moves extend it", {"foo bar baz"}, "key Right Shift+Ctrl+Right Shift+Ctrl+Right", "extending", 0, 1,
       0, 8, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& h = r.Last()["highlight"];
    EXPECT_EQ(h["state"], c.State);
    // A cleared highlight keeps its old positions, so they are compared for "none" as well when
    // the row gives a column other than 0. Rows with "none" and both columns 0 skip the
    // comparison.
    if (std::string(c.State) != "none" || c.AnchorColumn || c.EndColumn) {
      EXPECT_EQ(h["anchor"]["line"], c.AnchorLine);
      EXPECT_EQ(h["anchor"]["column"], c.AnchorColumn);
      EXPECT_EQ(h["end"]["line"], c.EndLine);
      EXPECT_EQ(h["end"]["column"], c.EndColumn);
    }
    EXPECT_EQ(h["column_block"], false);
    EXPECT_EQ(r.Last()["cursor"]["line"], c.Line);
    EXPECT_EQ(r.Last()["cursor"]["column"], c.Column);
  }
}

TEST(Movement, CtrlUpAndDownScrollTheViewWithinTheMargins) {
  struct Case {
    const char* Name;
    std::string Script;
    int ViewLine;  // in 1/256 of a line
    int CursorLine;
  };
  const std::string toLine10 = "key" + Presses("Down", 10);
  const Case cases[] = {
      {"down one line", toLine10 + " Ctrl+Down", 256, 10},
      {"down two, up one", toLine10 + " Ctrl+Down Ctrl+Down Ctrl+Up", 256, 10},
      {"down stops four lines above the cursor", toLine10 + Presses("Ctrl+Down", 10), 6 * 256, 10},
      {"up stops at 0", toLine10 + " Ctrl+Down Ctrl+Up Ctrl+Up", 0, 10},
      {"nothing with the cursor near the top", "key Down Down Down Down Ctrl+Down", 0, 4},
      {"up needs the cursor four lines above the bottom", "key PgDn Down Ctrl+Down Ctrl+Up Ctrl+Up", 256, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(CountingLines(100), c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["view"]["line"], c.ViewLine);
    EXPECT_EQ(r.Last()["cursor"]["line"], c.CursorLine);
  }
}

// ---- Editing ---------------------------------------------------------------

TEST(Editing, TypingInsertsOrOvertypesAndFillsBeyondTheEnd) {
  // The argument of type starts after one space, so "type   " types two spaces. At the end of "ab"
  // they move the cursor from 2 to 4, and the line still reads "ab" after the frame's trim,
  // although the document counts as modified. A visible character beyond the end is preceded by
  // fill: from column 5 of "abc", x gives "abc  x".
  const EditCase cases[] = {
      {"beyond the end of an empty line", {""}, "key" + Presses("Right", 5) + "\ntype x", {"     x"}, 0, 6,
       true},
      {"insert inside", {"abc"}, "key Right\ntype x", {"axbc"}, 0, 2, true},
      {"overtype inside", {"abc"}, "key Insert Right\ntype x", {"axc"}, 0, 2, true},
      {"overtype at the end", {"abc"}, "key Insert End\ntype x", {"abcx"}, 0, 4, true},
      {"overtype beyond the end", {"abc"}, "key Insert End Right Right\ntype x", {"abc  x"}, 0, 6, true},
      {"insert key twice is insert again", {"abc"}, "key Insert Insert Right\ntype x", {"axbc"}, 0, 2, true},
      {"a space at the end only moves", {"ab"}, "key End\ntype   ", {"ab"}, 0, 4, true},
      {"a space inside is inserted", {"ab"}, "key Right\ntype  ", {"a b"}, 0, 2, true},
      {"a space typed clears the highlight", {"ab"}, "key Shift+Right\ntype  ", {"a b"}, 0, 2, true, "none"},
      {"shifted characters", {""}, "type ~A", {"~A"}, 0, 2, true},
  };
  for (const EditCase& c : cases) Check(c);
}

TEST(Editing, BackspaceRemovesOneCellOrTwoSpacesOrJoins) {
  // Two blank cells before the cursor go together, and cells beyond the end count as blank. In
  // "abcde" column 8 goes back to 6, but column 6 only to 5, because the cell before that holds
  // the e. A join leaves the cursor at the old length of the upper line, 2 for "cd". At the start
  // of the text only the modified mark changes.
  const EditCase cases[] = {
      {"after a letter", {"    ab"}, "key End Backspace", {"    a"}, 0, 5, true},
      {"after the indentation: two spaces", {"    ab"}, "key Home Backspace", {"  ab"}, 0, 2, true},
      {"a single space before a letter", {"ab cd"}, "key Right Right Right Backspace", {"abcd"}, 0, 2, true},
      {"a letter after a space", {"ab cd"}, "key Right Right Right Right Backspace", {"ab d"}, 0, 3, true},
      {"beyond the end only moves", {"abcde"}, "key End Right Right Right Backspace", {"abcde"}, 0, 6, true},
      {"from just beyond the end", {"abcde"}, "key End Right Backspace", {"abcde"}, 0, 5, true},
      {"column 1", {"abc"}, "key Right Backspace", {"bc"}, 0, 0, true},
      {"column 0 joins the line above", {"a", "b", "cd", "ef"}, "key Down Down Down Backspace", {"a", "b", "cdef"},
       2, 2, true},
      {"at the start of the text nothing but the mark", {"ab"}, "key Backspace", {"ab"}, 0, 0, true},
      {"it clears the highlight", {"ab"}, "key Shift+Right Backspace", {"b"}, 0, 0, true, "none"},
  };
  for (const EditCase& c : cases) Check(c);
}

TEST(Editing, EnterSplitsTheLineAndCarriesTheIndentation) {
  // The new line is indented by the smaller of the old indentation and the cursor's column. At
  // column 2 of "    foo" that is 2, and with the two blanks still before foo the text comes out
  // at column 4 again. From column 7 of an empty line the cursor keeps column 7 while the line
  // stays empty; typing x then fills seven spaces.
  const EditCase cases[] = {
      {"in the middle of an indented line", {"    foo bar"}, "key End Left Left Left Enter",
       {"    foo", "    bar"}, 1, 4, true},
      {"never more than the cursor's column", {"    foo"}, "key Right Right Enter", {"", "    foo"}, 1, 2, true},
      {"at column 0", {"foo"}, "key Enter", {"", "foo"}, 1, 0, true},
      {"at the end", {"  foo", "x"}, "key End Enter", {"  foo", "", "x"}, 1, 2, true},
      {"beyond the end of an empty line", {""}, "key" + Presses("Right", 7) + " Enter", {"", ""}, 1, 7, true},
      {"then typing fills to the column", {""}, "key" + Presses("Right", 7) + " Enter\nframe\ntype x",
       {"", "       x"}, 1, 8, true},
      {"keypad enter too, with modifiers", {"ab"}, "key Right Ctrl+KPEnter", {"a", "b"}, 1, 0, true},
      {"the highlight stays", {"ab", "cd"}, "key Shift+Down Enter", {"ab", "", "cd"}, 2, 0, true, "extending"},
  };
  for (const EditCase& c : cases) Check(c);
}

TEST(Editing, CtrlYAndDeleteRemoveTextOrPullTheNextLineUp) {
  // Ctrl+y keeps the column even where the line moving up is shorter, so the cursor may end beyond
  // "e" at column 3. The last line is emptied instead of removed. Delete drops blanks after the
  // cursor and the next line's indentation: column 4 of "foo  " with "bar" below gives "foo bar".
  // A highlight of no width does not stop Delete from taking the character at the cursor.
  const EditCase cases[] = {
      {"ctrl+y removes the line, the cursor stays", {"a", "bcd", "e"}, "key Down End Ctrl+y", {"a", "e"}, 1, 3,
       true},
      {"ctrl+y on the last line empties it", {"a", "b"}, "key Down Ctrl+y", {"a", ""}, 1, 0, true},
      {"ctrl+y leaves the highlight", {"a", "b"}, "key Shift+Down Ctrl+y", {"a", ""}, 1, 0, true, "extending"},
      {"delete inside the line", {"abc"}, "key Right Delete", {"ac"}, 0, 1, true},
      {"delete at the end pulls the next line without its indentation", {"foo", "  bar"}, "key End Delete",
       {"foobar"}, 0, 3, true},
      {"delete beyond the end fills with spaces", {"foo", "bar"}, "key End Right Right Right Delete",
       {"foo   bar"}, 0, 6, true},
      {"delete inside the trailing blanks", {"foo  ", "bar"}, "key End Right Delete", {"foo bar"}, 0, 4, true},
      {"delete before a blank next line", {"foo", "    ", "x"}, "key End Delete", {"foo", "x"}, 0, 3, true},
      {"delete at the end of the last line", {"abc"}, "key End Delete", {"abc"}, 0, 3, true},
      {"delete on an empty span works without it", {"abc"}, "key Right Shift+Right Shift+Left Delete", {"ac"}, 0,
       1, true, "none"},
  };
  for (const EditCase& c : cases) Check(c);
}

TEST(Editing, TabInsertsOrMovesTheHighlightedLines) {
  const EditCase cases[] = {
      {"tab inside a line", {"ab"}, "key Right Tab", {"a  b"}, 0, 3, true},
      {"tab at the end only moves", {"ab"}, "key End Tab", {"ab"}, 0, 4, true},
      {"tab with a highlight in one line", {"abcd"}, "key Shift+Right Tab", {"a  bcd"}, 0, 3, true, "none"},
      {"tab over lines, empty ones too", {"a", "", "b"}, "key Shift+Down Shift+Down Tab", {"  a", "  ", "  b"},
       2, 0, true, "extending"},
      {"again", {"a", "", "b"}, "key Shift+Down Shift+Down Tab Tab", {"    a", "    ", "    b"}, 2, 0, true},
      {"alt+] with the anchor below", {"a", "b", "c", "d"}, "key Down Down Shift+Up Shift+Up Alt+]",
       {"  a", "  b", "  c", "d"}, 0, 0, true},
      {"shift+tab takes up to two spaces", {"    a", " b", "c"}, "key Shift+Down Shift+Down Shift+Tab",
       {"  a", "b", "c"}, 2, 0, true, "extending"},
      {"alt+[ needs every line blank at the start", {"  a", " x"}, "key Shift+Down Alt+[", {"  a", " x"}, 1, 0,
       true},
      {"alt+[ on short lines", {"  a", "", " ", "  b"}, "key" + Presses("Shift+Down", 3) + " Alt+[",
       {"a", "", "", "b"}, 3, 0, true},
      {"block moves need several lines", {"  ab"}, "key Shift+Right Alt+] Shift+Tab Alt+[", {"  ab"}, 0, 1, true},
      {"lines deleted under the highlight", {"a", "b", "c"},
       "key Down Down Shift+Up Shift+Up Ctrl+y Ctrl+y Alt+] Shift+Tab Alt+]", {"  c"}, 0, 0, true},
  };
  for (const EditCase& c : cases) Check(c);
}

TEST(Editing, SwitchesDoNotMarkTheDocumentModified) {
  RunResult r = RunOnDocument({"ab"}, "key F9\nframe\ndump\nkey F9 Ctrl+F10 Insert");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The first dump shows one press of F9, the last one shows two, so both directions of the switch
  // are seen.
  EXPECT_EQ(r.Dumps[0]["line_end"], "LF");
  const Json& d = r.Last();
  EXPECT_EQ(d["line_end"], "CRLF");
  EXPECT_EQ(d["tab_mode"], "TAB");
  EXPECT_EQ(d["overtype"], true);
  EXPECT_EQ(d["modified"], false);
  EXPECT_EQ(d["title"], "Yoz - doc.txt");
}

// ---- The frame -------------------------------------------------------------

TEST(Frame, OnlyALineTheKeysChangedLosesItsTrailingSpaces) {
  struct Case {
    const char* Name;
    std::string Script;
    Text Expected;
    bool Modified;
  } cases[] = {
      {"passed over", "key Down Down Up End", {"a  ", "b  ", "c  "}, false},
      {"typed into", "key Down x", {"a  ", "xb", "c  "}, true},
      {"typed into and left in the same frame", "key Down x Down", {"a  ", "xb  ", "c  "}, true},
      {"typed into, left a frame later", "key Down x\nframe\nkey Down", {"a  ", "xb", "c  "}, true},
      {"split, then on a line the split moved down", "key Down Enter\nframe\nkey Down", {"a  ", "", "b", "c  "},
       true},
      {"joined with the line above", "key Down Backspace", {"a  b", "c  "}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument({"a  ", "b  ", "c  "}, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Last()), c.Expected);
    EXPECT_EQ(r.Last()["modified"], c.Modified);
  }
}

TEST(Frame, FindStopsTheTakingAndTheTrim) {
  // Tab at the end leaves two blanks; F3 keeps them and the keys after it
  // for the next frame.
  RunResult r = RunOnDocument({"ab"}, "key End Tab F3\ntype c\nframe\ndump");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // This dump proves that the trim was skipped. The final text alone could not, since typing c at
  // column 4 of a trimmed "ab" would fill the same two spaces again.
  EXPECT_EQ(Lines(r.Dumps[0]), (Text{"ab  "}));
  EXPECT_EQ(r.Dumps[0]["cursor"]["column"], 4);
  EXPECT_EQ(Lines(r.Last()), (Text{"ab  c"}));
  EXPECT_EQ(r.Last()["cursor"]["column"], 5);
}

// ---- Capacity --------------------------------------------------------------

// A store of 262,144 bytes: the text holds 131,072. A file of that many
// bytes loads whole; each line end in it leaves one byte of the text free.
constexpr size_t TextRoom = 131072;
const std::vector<std::string> Store = {"--store", "300000"};
// The number is written out, so it has to change together with TextRoom.
const std::string FullMessage =
    "The document is full: its text may hold at most 131072 bytes. The edit was not made.";

// Long lines shortened to their length and a hash, so that a failure
// prints something readable.
Text Short(const Text& lines) {
  Text out;
  for (const std::string& line : lines)
    out.push_back(line.size() <= 64 ? line
                                    : std::to_string(line.size()) + " bytes, hash " +
                                          std::to_string(std::hash<std::string>{}(line)));
  return out;
}

// One line that fills the text exactly; start must not be longer than TextRoom, or the subtraction
// wraps.
Text Full(const std::string& start) { return {start + std::string(TextRoom - start.size(), 'x')}; }
// For "    ab" this is 131072 - 6 - 1 = 131065 bytes, so the two lines of OneByteFree hold 131071
// together.
std::string Filler(const std::string& first) { return std::string(TextRoom - first.size() - 1, 'x'); }
Text OneByteFree(const std::string& first) { return {first, Filler(first)}; }

TEST(Capacity, EditsThatWouldOverflowTheTextAreRefusedWhole) {
  struct Case {
    const char* Name;
    Text Document;
    std::string Moves, Refused;  // keys before the edit, and the edit
    int Line, Column;            // the Cursor before and after the edit
    const char* Highlight;
  };
  // Each edit needs more than is free. Typing z at column 7 needs a fill space and the z, 2 bytes;
  // Enter needs 4 for the indentation, Tab 2, Delete at column 8 needs 2, and the block move 2 for
  // each of two lines. A Tab that succeeds would clear the highlight within a line, so the refused
  // one must leave it "extending".
  const Case cases[] = {
      {"typing into a full text", Full("    ab"), "key Right", "type z", 0, 1, "none"},
      {"typing beyond the end", OneByteFree("    ab"), "key End Right", "type z", 0, 7, "none"},
      {"overtype beyond the end", OneByteFree("    ab"), "key Insert End Right", "type z", 0, 7, "none"},
      {"enter with indentation", OneByteFree("    ab"), "key End", "key Enter", 0, 6, "none"},
      {"tab", OneByteFree("    ab"), "key Right", "key Tab", 0, 1, "none"},
      {"tab with a highlight in the line", OneByteFree("    ab"), "key End Shift+Left", "key Tab", 0, 5,
       "extending"},
      {"delete beyond the end", OneByteFree("    ab"), "key End Right Right", "key Delete", 0, 8, "none"},
      {"block move", OneByteFree("    ab"), "key Shift+Down", "key Alt+]", 1, 0, "extending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The frame in between settles the cursor and the highlight before the edit is tried.
    RunResult r = RunOnDocument(c.Document, c.Moves + "\nframe\n" + c.Refused, Store);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Short(Lines(d)), Short(c.Document));
    EXPECT_EQ(d["cursor"]["line"], c.Line);
    EXPECT_EQ(d["cursor"]["column"], c.Column);
    EXPECT_EQ(d["highlight"]["state"], c.Highlight);
    EXPECT_EQ(d["modified"], false);
    EXPECT_EQ(d["title"], "Yoz - doc.txt");
    // Exactly one message is required before it is indexed; it is a pair of title and text.
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0][0], "Yoz");
    EXPECT_EQ(d["messages"][0][1], FullMessage);
  }
}

TEST(Capacity, EditsThatFitAreMadeUpToTheLastByte) {
  struct Case {
    EditCase Edit;
    size_t Messages;
  };
  // Overtyping swaps one byte for another and needs no room. Of "zy" the z takes the last byte and
  // the y brings the one message. Delete at column 7 needs a single fill space. In "  ab  " Enter
  // drops two trailing blanks and adds two of indentation, so the total does not grow; the new
  // line reads "" because the cursor's line is trimmed.
  const Case cases[] = {
      {{"overtype into a full text", Full("    ab"), "key Insert\ntype z", Full("z   ab"), 0, 1, true}, 0},
      {{"the last free byte, then no more", OneByteFree("    ab"), "type zy", {"z    ab", Filler("    ab")}, 0, 1,
        true},
       1},
      {{"delete one past the end", OneByteFree("    ab"), "key End Right Delete", {"    ab " + Filler("    ab")}, 0,
        7, true},
       0},
      {{"enter whose indentation replaces trailing blanks", OneByteFree("  ab  "), "key End Right Right Enter",
        {"  ab", "", Filler("  ab  ")}, 1, 2, true},
       0},
      {{"enter without indentation", OneByteFree("ab"), "key End Enter", {"ab", "", Filler("ab")}, 1, 0, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Edit.Name);
    // Check is not used because it passes no store option and would print the long lines in full.
    // The Highlight member of the row is not read here.
    RunResult r = RunOnDocument(c.Edit.Document, c.Edit.Script, Store);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Short(Lines(r.Last())), Short(c.Edit.Expected));
    EXPECT_EQ(r.Last()["cursor"]["line"], c.Edit.Line);
    EXPECT_EQ(r.Last()["cursor"]["column"], c.Edit.Column);
    EXPECT_EQ(r.Last()["modified"], c.Edit.Modified);
    EXPECT_EQ(r.Last()["messages"].size(), c.Messages);
  }
}

}  // namespace
