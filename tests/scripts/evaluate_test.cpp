// Ctrl+= through the headless driver: the highlighted text of each shape is
// evaluated and its value typed at the Cursor; values that would not fit
// are refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

struct EvalCase {
  const char* Name;
  Text Document;
  std::string Script;
  Text Expected;
  int Line, Column;       // the Cursor after
  bool Modified = true;   // and the Highlight gone when true
};

TEST(Evaluate, CtrlEqualsTypesTheValueOfEachShape) {
  const EvalCase cases[] = {
      {"6*7 with the Cursor after it", {"6*7"}, "key Shift+Right Shift+Right Shift+Right Ctrl+=", {"6*742"}, 0, 5},
      {"0.1 in twenty significant digits", {"0.1"}, "key Shift+End Ctrl+=", {"0.10.10000000000000000555"}, 0, 25},
      {"1/3", {"1/3"}, "key Shift+End Ctrl+=", {"1/30.33333333333333331483"}, 0, 25},
      {"a span made right to left: the value goes at the Cursor", {"6*7"},
       "key End Shift+Left Shift+Left Shift+Left Ctrl+=", {"426*7"}, 0, 2},
      {"a span inside a line takes only what it covers", {"(1+2)*5"},
       "key Right Shift+Right Shift+Right Shift+Right Ctrl+=", {"(1+23)*5"}, 0, 5},
      {"a line block joins its whole lines, their columns aside", {"1+2", "*3"}, "key Right Shift+Down Ctrl+=",
       {"1+2", "*73"}, 1, 2},
      // The same digits as yoz.exe gives under Wine (tests/e2e/evaluate.sh).
      {"precedence: / before *, & and | one level from the left", {"0.1*3/7+(8&6|6)"}, "key Shift+End Ctrl+=",
       {"0.1*3/7+(8&6|6)6.0428571428571427049"}, 0, 36},
      {"an infinity", {"-1/0"}, "key Shift+End Ctrl+=", {"-1/0-inf"}, 0, 8},
      {"not a number", {"0/0"}, "key Shift+End Ctrl+=", {"0/0nan"}, 0, 6},
      {"no highlight: Ctrl+= does nothing", {"6*7"}, "key End Ctrl+=", {"6*7"}, 0, 3, false},
  };
  for (const EvalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Lines(d), c.Expected);
    EXPECT_EQ(d["cursor"], At(c.Line, c.Column));
    EXPECT_EQ(d["highlight"]["state"], "none");
    EXPECT_EQ(d["modified"], c.Modified);
    EXPECT_TRUE(d["messages"].empty()) << d["messages"];
  }
}

// A text that is no expression gets nothing typed and the status line says
// so.
TEST(Evaluate, WhatIsNoExpressionIsSaidAndNothingTyped) {
  const std::string deep = std::string(201, '(') + "1" + std::string(201, ')');
  const struct {
    const char* Name;
    Text Document;
    std::string Script, Status;
  } cases[] = {
      {"words", {"price list"}, "key Shift+End Ctrl+=", "Not an expression: price list "},
      {"a text cut short", {"2+"}, "key Shift+End Ctrl+=", "Not an expression: 2+ "},
      {"a span beyond the line's end", {"ab"}, "key End Right Right Shift+Right Shift+Right Ctrl+=",
       "Not an expression: (blank) "},
      {"brackets nested past the bound", {deep}, "key Shift+End Ctrl+=",
       "Not evaluated: brackets nested deeper than 200 levels "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Lines(d), c.Document);
    EXPECT_EQ(d["highlight"]["state"], "none");
    EXPECT_EQ(d["modified"], false);
    EXPECT_EQ(Bytes(d["status"]).substr(0, c.Status.size()), c.Status) << Bytes(d["status"]);
    EXPECT_TRUE(d["messages"].empty()) << d["messages"];
  }
  // Nested as deep as allowed, it is evaluated.
  const std::string deepest = std::string(199, '(') + "1" + std::string(199, ')');
  RunResult r = RunOnDocument({deepest}, "key Shift+End Ctrl+=");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{deepest + "1"});
}

TEST(Evaluate, AColumnBlockGivesEachRowItsOwnValueAndKeepsTheCursor) {
  const EvalCase cases[] = {
      {"three rows; the short line is filled up to the Cursor's column", {"1+1", "2*3", "10/4", "7"},
       MouseDrag(0, 0, 4, 2, true) + "key Ctrl+=", {"1+1 2", "2*3 6", "10/42.5", "7"}, 2, 4},
      // Bottom up, each in a machine of its own: the a set below is gone.
      {"rows are evaluated bottom up, nothing carried between them", {"a+1", "a=5"},
       MouseDrag(0, 0, 3, 1, true) + "key Ctrl+=", {"a+11", "a=55"}, 1, 3},
      {"only the block's columns, cut at each line's end; a blank row gets nothing", {"9+1+1", "9+2", "9"},
       MouseDrag(2, 0, 4, 2, true) + "key Ctrl+=", {"9+1+1 2", "9+2   2", "9"}, 2, 6},
  };
  for (const EvalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Lines(d), c.Expected);
    EXPECT_EQ(d["cursor"], At(c.Line, c.Column));
    EXPECT_EQ(d["highlight"]["state"], "none");
    EXPECT_EQ(d["modified"], true);
    EXPECT_TRUE(d["messages"].empty()) << d["messages"];
  }
}

// Each row of a column block is evaluated once: the value measured for the
// room is the value typed, even where it is a random one.
// A column block from the top left corner to (line 2, column 8 or 32).
std::string ColumnBlockTo(int column) {
  std::string s = "pointer 0 0\nframe\nbutton left down\nframe\n";
  for (int moved = 0; moved < column; moved += 4) s += "mouse 32 " + std::string(moved ? "0" : "16") + "\nframe\n";
  return s + "button right down\nframe\nbutton right up\nframe\nbutton left up\nframe\n";
}

TEST(Evaluate, AColumnBlockOfRandomValuesGetsOneInEveryRow) {
  RunResult r = RunOnDocument({"rand(10)", "rand(10)", "rand(10)"}, ColumnBlockTo(8) + "key Ctrl+=");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  Text lines = Lines(d);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    ASSERT_EQ(line.rfind("rand(10)", 0), 0u) << line;
    std::string digits = line.substr(8);
    ASSERT_FALSE(digits.empty()) << line;
    size_t used = 0;
    double value = std::stod(digits, &used);
    EXPECT_EQ(used, digits.size()) << line;
    EXPECT_GE(value, 0.0) << line;
    EXPECT_LT(value, 10.0) << line;
  }
  EXPECT_TRUE(d["messages"].empty()) << d["messages"];
}

// Loops within loops could keep the editor busy for minutes: the run is
// stopped, nothing is typed for it and the user is told.
TEST(Evaluate, ARunawayExpressionIsStoppedAndSaidSo) {
  const std::string said = "The expression was stopped: its loops ran too long. Nothing was typed for it.";
  const std::string runaway = "loop(1048576,loop(1048576,a+=1))";
  // The loops pump messages now and then (the script's frames): enough of them.
  RunResult r = RunOnDocument({runaway}, "key Shift+End Ctrl+=\nframe 20");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{runaway});
  EXPECT_EQ(r.Last()["highlight"]["state"], "none");
  EXPECT_EQ(r.Last()["messages"], Json::array({Json::array({"Yoz", said})}));

  // A column block's rows share one budget, bottom up: the row evaluated
  // before the runaway gets its value, the rows from the runaway up none;
  // the user is told once.
  r = RunOnDocument({runaway, runaway, "6*7"}, ColumnBlockTo(32) + "key Ctrl+=\nframe 20");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), (Text{runaway, runaway, "6*7" + std::string(29, ' ') + "42"}));
  const std::string blockSaid =
      "The evaluation was stopped: the loops of the block ran too long. Nothing was typed on lines 1 to 2.";
  EXPECT_EQ(r.Last()["messages"], Json::array({Json::array({"Yoz", blockSaid})}));
}

// Forty rows of a million loop passes each: together they get the budget
// of one run, not forty (the bottom rows get values, the top rows none),
// and Esc typed while they run stops the whole block with nothing typed.
TEST(Evaluate, AColumnBlockOfLoopsSharesOneBudgetAndEscStopsIt) {
  const std::string row = "(loop(1048576,a+=1);a)";
  const Text doc(40, row);
  const std::vector<std::string> tall = {"--store", "1048576", "--size", "800x900"};
  // Small moves: the drag goes down one line a step, to line 39, column 22.
  std::string block = "pointer 0 0\nframe\nbutton left down\nframe\n";
  for (int step = 0; step < 39; step++) block += "mouse 4 8\nframe\n";
  block += "mouse 24 0\nframe\n";
  block += "button right down\nframe\nbutton right up\nframe\nbutton left up\nframe\n";

  RunResult r = RunOnDocument(doc, block + "key Ctrl+=\nframe 20", tall);
  ASSERT_EQ(r.Status, 0) << r.Err;
  Text lines = Lines(r.Last());
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[39], row + "1048576");
  EXPECT_EQ(lines[0], row);
  ASSERT_EQ(r.Last()["messages"].size(), 1u);
  EXPECT_EQ(Bytes(r.Last()["messages"][0][1]).rfind("The evaluation was stopped: the loops of the block ran too long. "
                                                   "Nothing was typed on lines 1 to ", 0), 0u);

  r = RunOnDocument(doc, block + "key Ctrl+=\nframe\nkey Esc\nframe\nframe", tall);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(Lines(d), doc);
  EXPECT_EQ(d["modified"], false);
  EXPECT_EQ(d["highlight"]["state"], "fixed");
  EXPECT_EQ(Bytes(d["status"]).rfind("Evaluation stopped by Esc: nothing was typed ", 0), 0u) << Bytes(d["status"]);
  EXPECT_TRUE(d["messages"].empty()) << d["messages"];
}

// A store of 300,000 bytes: the text holds at most 131,072 of them.
TEST(Evaluate, ValuesThatWouldNotFitAreRefusedWhole) {
  const std::string full = "The document is full: its text may hold at most 131072 bytes. The edit was not made.";
  struct Case {
    const char* Name;
    Text Document;
    std::string Highlight;
  };
  // A value of 1/3 takes 22 bytes; the block has room for one, not two.
  const Case cases[] = {
      {"a span", {std::string(131060, 'x'), "1/3"}, "key Down Shift+End"},
      {"a column block whose bottom row alone would fit", {std::string(131036, 'x'), "1/3", "1/3"},
       MouseDrag(0, 1, 2, 1, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Highlight + "\nframe\ndump\nkey Ctrl+=", {"--store", "300000"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(r.Dumps.size(), 2u);
    const Json &before = r.Dumps[0], &after = r.Dumps[1];
    EXPECT_EQ(Lines(after), c.Document);
    for (const char* member : {"cursor", "highlight", "modified"}) EXPECT_EQ(after[member], before[member]) << member;
    EXPECT_NE(after["highlight"]["state"], "none");
    EXPECT_EQ(after["messages"], Json::array({Json::array({"Yoz", full})}));
  }
  // With the room for both the block is done.
  RunResult r = RunOnDocument({std::string(131020, 'x'), "1/3", "1/3"}, MouseDrag(0, 1, 2, 1, true) + "key Ctrl+=", {"--store", "300000"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["lines"][1]), "1/0.333333333333333314833");
  EXPECT_EQ(Bytes(r.Last()["lines"][2]), "1/0.333333333333333314833");
}

}  // namespace
