// Goto line, the text fields, find and change through the headless driver:
// a document is loaded, keys are pressed, and the lines, the Cursor, the
// Highlight, the mode and the texts are compared.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

// Alt+S, then the menu entry (`f`, `c`, `Shift+f` ...).
std::string Menu(const std::string& entry) { return "key Alt+s\nframe\nkey " + entry + "\nframe\n"; }
// The text goes in as one `type` line, so spaces at its end are typed too. The search starts past
// the Cursor: in "foo foo foo" with the Cursor at column 0 the first find lands on column 4.
std::string FindText(const std::string& text, const std::string& entry = "f") {
  return Menu(entry) + "type " + text + "\nkey Enter\nframe\n";
}
// Opens the change panel and fills both fields; the Change? question follows.
std::string ChangeTexts(const std::string& from, const std::string& to, const std::string& entry = "c") {
  std::string script = Menu(entry) + "type " + from + "\nkey Enter\nframe\n";
  // An empty `to` leaves out the `type` line, and the last Enter then accepts the second field as
  // it stands. The first Enter already searches: without a match the panel closes, and what
  // follows would be typed into the document.
  if (!to.empty()) script += "type " + to + "\n";
  return script + "key Enter\nframe\n";
}
std::string Goto(const std::string& number) { return "key Alt+g\nframe\ntype " + number + "\nkey Enter\nframe\n"; }
// Keys named in one call are all sent before the single frame; separate calls put a frame between
// them.
std::string Keys(const std::string& keys) { return "key " + keys + "\nframe\n"; }

// This can't be -1, because a HighlightColumn of -1 already demands that there is no Highlight.
constexpr int Unchecked = -100;

// The cases fill this by position, so a new member belongs at the end, with a default that checks
// nothing. Line and Column count from 0. Among the modes, 15 is normal editing, 4 the goto field,
// 5 the find field, 7 the second change field and 3 the Change? question.
struct Case {
  const char* Name;
  Text Document;
  std::string Script;
  Text Expected;  // empty: the document as loaded
  int Line, Column;
  int Mode = 15;
  int HighlightColumn = Unchecked;  // the fixed Highlight's anchor column, -1 for none
  // An optional rather than an empty string, so that a case could also demand an empty search
  // text.
  std::optional<std::string> Search = std::nullopt;
  int Caret = Unchecked;
};

// Runs one case in a program run of its own, so no search text or Cursor carries over from the
// case before.
void Check(const Case& c) {
  SCOPED_TRACE(c.Name);
  RunResult r = RunOnDocument(c.Document, c.Script);
  const Json* outcome = CheckOutcome(r, c.Expected.empty() ? c.Document : c.Expected, c.Line, c.Column);
  // Without an outcome there is nothing to look into. Only this case ends here; the caller's loop
  // goes on with the next one.
  if (!outcome) return;
  const Json& d = *outcome;
  EXPECT_EQ(d["mode"], c.Mode);
  if (c.HighlightColumn == -1) {
    EXPECT_EQ(d["highlight"]["state"], "none");
  }
  // Unchecked is below 0 and differs from -1, so it passes by both Highlight checks. The anchor
  // has to be on the Cursor's expected line.
  if (c.HighlightColumn >= 0) {
    EXPECT_EQ(d["highlight"]["state"], "fixed");
    EXPECT_EQ(d["highlight"]["anchor"]["column"], c.HighlightColumn);
    EXPECT_EQ(d["highlight"]["anchor"]["line"], c.Line);
  }
  if (c.Search) {
    EXPECT_EQ(Bytes(d["search"]), *c.Search);
  }
  if (c.Caret != Unchecked) {
    EXPECT_EQ(d["caret"], c.Caret);
  }
  // Holds for each Case, so a script that brings up a message needs a test of its own.
  EXPECT_TRUE(d["messages"].empty());
}

TEST(GotoLine, NumbersMoveTheCursorLine) {
  const std::string to121 = Goto("121") + Keys("Right Right Right");
  const Case cases[] = {
      {"typing replaces the prefilled number", CountingLines(200), to121 + Goto("7"), {}, 6, 3},
      {"Enter alone stays on the line", CountingLines(200), to121 + Keys("Alt+g") + Keys("Enter"), {}, 120, 3},
      {"Home Delete leaves 21", CountingLines(200), to121 + Keys("Alt+g") + Keys("Home Delete Enter"), {}, 20, 3},
      {"beyond the end goes to the last line", CountingLines(50), Goto("99999999"), {}, 49, 0},
      {"0 only closes", CountingLines(50), Goto("5") + Goto("0"), {}, 4, 0},
      {"a letter is ignored and the fresh mark stays", CountingLines(50), Goto("x5"), {}, 4, 0},
      {"Tab keeps the prefilled text", CountingLines(50), Goto("3") + Keys("Alt+g") + Keys("Tab 1 Enter"), {}, 30, 0},
      {"Esc changes nothing", CountingLines(50), Keys("Alt+g") + Keys("7 Esc"), {}, 0, 0},
      {"keys behind the Enter are normal editing's", {"a", "b", "c"}, "key Alt+g\nframe\ntype 3\nkey Enter\ntype x\nframe\n",
       {"a", "b", "xc"}, 2, 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST(GotoLine, OpensWithTheCursorLineAndTheCaretAfterIt) {
  std::string script = Goto("121") + Keys("Alt+g") + "dump\n";
  RunResult r = RunOnDocument(CountingLines(200), script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Dumps[0];
  EXPECT_EQ(d["mode"], 4);
  // The panel's first row is 28 cells and a line end, so the second starts at 29. Sixteen cells of
  // frame and label precede the number: 29 + 16 = 45. The field is 8 cells wide, and the caret
  // stands after the three digits, at 48.
  EXPECT_EQ(d["field"], Json::array({45, 53}));
  EXPECT_EQ(d["caret"], 48);
  std::string panel = Bytes(d["panel"]);
  EXPECT_EQ(panel.substr(29, 28), " \xBA Goto line: \xB3 121       \xBA ");
}

TEST(Fields, KeysEditTheFieldText) {
  // Exactly fills the find field. That is also why 40 presses of Right after "ab" give "ab" and 30
  // spaces: the caret stops at 32, and the spaces before it count as text.
  const std::string a32 = Repeat("a", 32);
  const Case cases[] = {
      {"Left keeps the prefilled text", {"abxc"}, FindText("abc") + Menu("f") + Keys("Left x Enter"), {}, 0, 0, 15, 0,
       "abxc"},
      {"spaces before the caret are searched", {"ab  x", "ab"}, FindText("ab  "), {}, 0, 0, 15, 0, "ab  "},
      {"spaces after the caret are not", {"ab  x", "ab"}, Menu("f") + "type ab  \n" + Keys("Home Right Right Enter"), {}, 1,
       0, 15, 0, "ab"},
      {"End stops after the last non-space", {"x"}, Menu("f") + "type ab\n" + Keys("Home End"), {}, 0, 0, 5, Unchecked,
       std::nullopt, 71},
      {"Backspace at the start and Delete at the end do nothing", {"x"},
       Menu("f") + "type ab\n" + Keys("Home Backspace" + Repeat(" Right", 40) + " Delete Enter"), {}, 0, 0, 15, -1,
       "ab" + Repeat(" ", 30)},
      {"typing replaces a full prefilled text", {"x"}, FindText(a32) + Menu("f") + Keys("b") + Keys("Enter"), {}, 0, 0,
       15, -1, "b"},
      {"and in the change panel", {"x", "ab"}, FindText(a32) + Menu("c") + Keys("b") + Keys("Enter"), {}, 1, 1, 7,
       Unchecked, "b"},
      {"a full field takes nothing once edited", {"x"}, FindText(a32) + Menu("f") + Keys("End b Enter"), {}, 0, 0, 15,
       -1, a32},
      {"until a character is deleted", {"x"}, FindText(a32) + Menu("f") + Keys("Backspace b Enter"), {}, 0, 0, 15, -1,
       Repeat("a", 31) + "b"},
      {"Tab in the find field keeps the prefilled text", {"x"}, FindText("ab") + Menu("f") + Keys("Tab c Enter"), {}, 0,
       0, 15, -1, "abc"},
      {"Tab in the first change field acts as Enter", {"foo"}, Menu("c") + "type foo\n" + Keys("Tab"), {}, 0, 0, 7, 0,
       "foo", 175},
      {"Esc keeps the old search text", {"x"}, FindText("ab") + Menu("f") + Keys("c d Esc"), {}, 0, 0, 15, -1, "ab"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Find, FindsAsTheOptionSays) {
  const std::string f3 = Keys("F3");
  // One match per line, at columns 2, 0, 0 and 1, so each F3 moves to the next line and the fourth
  // wraps to the first.
  const Text mixed = {"x abc", "ABC", "aBc", "xabcx"};
  const Case cases[] = {
      {"folded, anywhere", mixed, FindText("abc"), {}, 0, 2, 15, 2, "abc"},
      {"F3 goes on", mixed, FindText("abc") + f3 + f3, {}, 2, 0, 15, 0},
      {"into a word", mixed, FindText("abc") + f3 + f3 + f3, {}, 3, 1, 15, 1},
      {"and wraps round", mixed, FindText("abc") + f3 + f3 + f3 + f3, {}, 0, 2, 15, 2},
      {"Shift: exact whole words", {"xabcx", "ABC", "x abc_y"}, FindText("abc", "Shift+f"), {}, 2, 2, 15, 2},
      {"a single occurrence is found again", {"xabcx", "ABC", "x abc_y"}, FindText("abc", "Shift+f") + f3, {}, 2, 2, 15,
       2},
      {"Alt+F3 finds the one before", {"foo foo foo"}, FindText("foo") + Keys("Alt+F3"), {}, 0, 0, 15, 0},
      {"and wraps to the end", {"foo foo foo"}, FindText("foo") + Keys("Alt+F3") + Keys("Alt+F3"), {}, 0, 8, 15, 8},
      {"never across two lines", {"ab", "cd"}, FindText("bc"), {}, 0, 0, 15, -1},
      {"nothing found keeps Cursor and Highlight", {"bar foo"}, FindText("foo") + FindText("zzz"), {}, 0, 4, 15, 4,
       "zzz"},
      {"F3 with nothing searched does nothing", {"foo"}, Keys("Right F3"), {}, 0, 1, 15, -1},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Change, TheWalkAndChangeAll) {
  const std::string atLine1 = Keys("Down Right Right");
  const Case cases[] = {
      {"Y Y, then back to the start", {"foo foo", "end"}, atLine1 + ChangeTexts("foo", "x") + Keys("y") + Keys("y"),
       {"x x", "end"}, 1, 2},
      {"Enter answers Y", {"foo foo", "end"}, atLine1 + ChangeTexts("foo", "x") + Keys("Enter KPEnter"), {"x x", "end"},
       1, 2},
      {"a longer text: the walk goes on", {"foo foo"}, Keys("End") + ChangeTexts("foo", "foobar") + Keys("y y"),
       {"foobar foobar"}, 0, 0, 3, 0},
      {"until Esc", {"foo foo"}, Keys("End") + ChangeTexts("foo", "foobar") + Keys("y y") + Keys("Esc"),
       {"foobar foobar"}, 0, 0, 15},
      {"N goes on without changing", {"foo", "foo"}, ChangeTexts("foo", "x") + Keys("n"), {}, 0, 0, 3, 0},
      {"Esc stays on the occurrence", {"x foo"}, ChangeTexts("foo", "y") + Keys("Esc"), {}, 0, 2, 15, 2},
      {"Y with nothing to change to deletes", {"a foo b"}, ChangeTexts("foo", "") + Keys("y"), {"a  b"}, 0, 0},
      {"no match closes the panel", {"abc"}, Keys("Right") + Menu("c") + "type zz\nkey Enter\nframe\n", {}, 0, 1, 15, -1},
      {"A keeps the exact option", {"Foo foo", "end"}, atLine1 + ChangeTexts("foo", "x", "Shift+c") + Keys("a"),
       {"Foo x", "end"}, 1, 2},
      {"A pairs from the left when not longer", {"aaa", "aa"}, ChangeTexts("aa", "b") + Keys("a"), {"ba", "b"}, 0, 0},
      {"A pairs from the right when longer", {"aaa", "aa"}, ChangeTexts("aa", "bbb") + Keys("a"), {"abbb", "bbb"}, 0,
       0},
  };
  for (const Case& c : cases) Check(c);
}

// A changes the occurrence the walk stands on and every one it would still
// visit, matched as the walk matches (whole words with the exact option);
// occurrences answered No stay, and the count is what was changed.
TEST(Change, AllIsThisOneAndTheRest) {
  const struct {
    const char* Name;
    Text Document;
    std::string Script;
    Text Expected;
    std::string Status;
  } cases[] = {
      {"Y N A: the No stands", {"x", "a", "a", "a", "a"}, ChangeTexts("a", "b") + Keys("y") + Keys("n") + Keys("a"),
       {"x", "b", "a", "b", "b"}, "3 changed "},
      {"A at the first question, exact: whole words only", {"i in i", "if i"},
       ChangeTexts("i", "k", "Shift+c") + Keys("a"), {"k in k", "if k"}, "3 changed "},
      {"A at the first question, not exact: every one, inside words too", {"i in i", "if i"},
       ChangeTexts("i", "k") + Keys("a"), {"k kn k", "kf k"}, "5 changed "},
      {"N then A, exact: on round the end to where the walk began", {"i in i", "if i"},
       ChangeTexts("i", "k", "Shift+c") + Keys("n") + Keys("a"), {"k in i", "if k"}, "2 changed "},
      {"after the wrap: only up to where the walk began", {"a", "a", "a"},
       Keys("Down") + ChangeTexts("a", "bb") + Keys("y") + Keys("n") + Keys("a"), {"a", "bb", "bb"}, "2 changed "},
      {"a longer text after a Y: the changed one is not changed again", {"a a a"},
       ChangeTexts("a", "aa") + Keys("y") + Keys("a"), {"aa aa aa"}, "3 changed "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Lines(d), c.Expected);
    EXPECT_EQ(d["mode"], 15);
    EXPECT_EQ(Bytes(d["status"]).substr(0, c.Status.size()), c.Status) << Bytes(d["status"]);
    EXPECT_TRUE(d["messages"].empty()) << d["messages"];
  }
}

// A text that fills the store's half but for `spare` bytes, in four long
// lines of "foo" between spaces (the file with its line ends must fit).
Text NearlyFull(int capacity, int spare) {
  // 7999 * 4 + 3 = 31999 characters holding 8000 times "foo".
  const std::string line = Repeat("foo ", 7999) + "foo";
  Text doc(4, line);
  // Dots fill the rest: 131072 - 8 - 127996 = 3068 of them for a spare of 8. A spare above 3076
  // would wrap the unsigned subtraction round to a huge length.
  doc.push_back(std::string(static_cast<size_t>(capacity - spare) - 4 * line.size(), '.'));
  return doc;
}

TEST(Change, ChangesThatWouldNotFitAreRefusedWhole) {
  const int capacity = 262144 / 2;
  // A refused Y keeps the question on the occurrence; a refused A ends the
  // walk, so the next key is normal editing's (here Right).
  struct {
    const char* Name;
    int Spare;
    std::string Answer;
    int Mode, Column;
  } cases[] = {{"Y", 8, "y", 3, 4}, {"A", 100, "a\nframe\nkey Right", 15, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Text doc = NearlyFull(capacity, c.Spare);
    RunResult r = RunOnDocument(doc, ChangeTexts("foo", "foobarbazqux") + Keys(c.Answer), {"--store", "262144"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_TRUE(Lines(d) == doc);
    EXPECT_EQ(d["mode"], c.Mode);
    EXPECT_EQ(d["cursor"]["line"], 0);
    EXPECT_EQ(d["cursor"]["column"], c.Column);
    EXPECT_EQ(d["highlight"]["anchor"]["column"], 4);
    EXPECT_EQ(d["modified"], false);
    ASSERT_EQ(d["messages"].size(), 1u) << d["messages"];
    EXPECT_EQ(d["messages"][0][0], "Yoz");
  }
}

}  // namespace

namespace {

// The status line says what a search did not find and how many occurrences
// a change walk or Change all changed; the message goes with the next key
// or after five seconds.
TEST(SearchMessages, SayNotFoundAndHowManyChanged) {
  struct MessageCase {
    const char* Name;
    Text Document;
    std::string Script, Message;  // the status line starts with Message
  };
  // The space ending each Message closes the number or text before it, so "Not found: q " does not
  // accept "qq". Right is pressed before F3 to clear the first message, which leaves F3 to bring
  // its own. Where no message is due, the line starts with the Cursor's column counted from 1: a
  // match at column 2 gives "3:".
  const MessageCase cases[] = {
      {"find", {"x"}, FindText("q"), "Not found: q "},
      {"F3 after a key cleared it", {"x"}, FindText("q") + Keys("Right") + Keys("F3"), "Not found: q "},
      {"Alt+F3", {"x"}, FindText("q") + Keys("Right") + Keys("Alt+F3"), "Not found: q "},
      {"change", {"x"}, Menu("c") + "type qq\nkey Enter\nframe\n", "Not found: qq "},
      {"a key clears it", {"x"}, FindText("q") + Keys("Right"), "2:1:1 "},
      {"five seconds clear it", {"x"}, FindText("q") + "frame 40\n", "1:1:1 "},
      {"found says nothing", {"x q"}, FindText("q"), "3:1:1 "},
      {"Change all", {"a a", "A"}, ChangeTexts("a", "b") + Keys("a"), "3 changed "},
      {"the walk to its end", {"a a", "a"}, ChangeTexts("a", "bb") + Keys("y") + Keys("y") + Keys("y"), "3 changed "},
      {"the walk ended by Esc", {"a a", "a"}, ChangeTexts("a", "b") + Keys("y") + Keys("n") + Keys("Esc"),
       "1 changed "},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    // Unlike a failure inside Check, this one leaves the test itself, and the remaining cases
    // don't run.
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string status = Bytes(r.Last()["status"]);
    EXPECT_EQ(status.substr(0, c.Message.size()), c.Message) << status;
  }
}

}  // namespace
