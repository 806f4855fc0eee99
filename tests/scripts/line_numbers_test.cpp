// The line-number column through the user's keys and mouse: Alt+N, its
// width, the narrower text area, and clicks and drags over it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "harness.h"

namespace {

// Driver options with a settings folder of the test's own ("portable" in
// the program folder): Alt+N writes numbers= there, not where the other
// tests' runs read it.
std::vector<std::string> OwnSettings(std::vector<std::string> options = {"--store", "1048576"}) {
  std::string program = FreshFolder();
  mkdir((program + "portable").c_str(), 0777);
  options.insert(options.end(), {"--program-dir", program});
  return options;
}

TEST(LineNumbers, AltNShowsAndHidesAColumnAsWideAsTheLastNumberAndASpace) {
  struct Case {
    int lines;
    int width;
  } cases[] = {{1, 2}, {9, 2}, {10, 3}, {99, 3}, {100, 4}, {12345, 6}};
  for (const Case& c : cases) {
    RunResult run = RunOnDocument(CountingLines(c.lines), "dump\nkey Alt+n\nframe\ndump\nkey Alt+n\nframe\n",
                                  {"--store", "4194304"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Dumps.size(), 3u);
    EXPECT_EQ(run.Dumps[0]["gutter"], 0);
    EXPECT_EQ(run.Dumps[1]["gutter"], c.width) << c.lines;
    EXPECT_EQ(run.Dumps[1]["status"].get<std::string>().substr(0, 15), "Line numbers on");
    EXPECT_EQ(run.Dumps[2]["gutter"], 0);
    EXPECT_EQ(run.Dumps[2]["status"].get<std::string>().substr(0, 16), "Line numbers off");
  }
}

// A window 20 cells wide with a column of 3: the text area keeps 18 (the
// partly shown last cell included), and the view follows the Cursor in it.
TEST(LineNumbers, TheViewFollowsTheCursorInTheNarrowerTextArea) {
  std::vector<std::string> lines = CountingLines(20);
  lines[0] = std::string(40, 'a');
  for (bool shown : {false, true}) {
    std::string script = std::string(shown ? "key Alt+n\nframe\n" : "") + "key End\nframe 40\n";
    RunResult run = RunOnDocument(lines, script, OwnSettings({"--store", "1048576", "--size", "180x200"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json& d = run.Last();
    EXPECT_EQ(d["cursor"], At(0, 40));
    int left = d["view"]["column"].get<int>() / 256, columns = shown ? 18 : 21;
    // The Cursor keeps its margin of four cells from the text area's right
    // edge, the column's cells not counted as room.
    EXPECT_LE(left, 40) << shown;
    EXPECT_GE(left + columns, 40 + 4) << shown;
  }
}

TEST(LineNumbers, AClickInTheColumnGoesToTheLineStartAndADragTakesWholeLines) {
  std::vector<std::string> lines = {"alpha", "bravo", "charlie", "delta", "echo"};
  // A click on the column's cell of line 2 (0-based), then on the text.
  RunResult click = RunOnDocument(lines, "key Alt+n\nframe\nkey End\nframe\n" + MouseDrag(1, 2, 0, 0, false) +
                                             "dump\n" + MouseDrag(4, 3, 0, 0, false),
                                   OwnSettings());
  ASSERT_EQ(click.Status, 0) << click.Err;
  ASSERT_EQ(click.Dumps.size(), 2u);
  EXPECT_EQ(click.Dumps[0]["cursor"], At(2, 0));
  EXPECT_EQ(click.Dumps[1]["cursor"], At(3, 2));  // cell 4 is text column 2
  // A drag down the column from line 1 to line 3 highlights those lines.
  RunResult drag =
      RunOnDocument(lines, "key Alt+n\nframe\n" + MouseDrag(0, 1, 0, 2, false) + "key Ctrl+c\nframe\n", OwnSettings());
  ASSERT_EQ(drag.Status, 0) << drag.Err;
  EXPECT_EQ(drag.Last()["highlight"]["anchor"], At(1, 0));
  EXPECT_EQ(drag.Last()["highlight"]["end"], At(3, 0));
  EXPECT_EQ(drag.Last()["clipboard"], "bravo\r\ncharlie\r\ndelta\r\n");
}

}  // namespace
