// Files reopening where they were left, the file menu's Recent files and
// FILE:LINE[:COLUMN] on the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Each test has its own settings folder ("portable" in its program folder),
// so that the places kept by one run reach the next.
class FilePlaces : public ::testing::Test {
 protected:
  char folder[PATH_MAX] = {};
  std::string dir, program, places;
  void SetUp() override {
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    dir = FreshFolder();
    program = dir + "program/";
    places = program + "portable/positions.txt";
    fs::create_directories(program + "portable");
  }
  void TearDown() override { EXPECT_EQ(chdir(folder), 0); }

  std::string File(const std::string& name, const std::string& text) {
    WriteFile(dir + name, text);
    return dir + name;
  }
  RunResult Run(Strings args, const std::string& script) {
    args.insert(args.begin(), {"--program-dir", program});
    return RunScript(args, script);
  }
};

std::string GoTo(int line) { return "key Alt+g\nframe\ntype " + std::to_string(line) + "\nkey Enter\nframe\n"; }
std::string Open(const std::string& path) { return "answer " + path + "\nkey Alt+f\nframe\nkey o\nframe\n"; }

TEST_F(FilePlaces, AFileReopensWhereItWasLeftInTheSameRunAndTheNext) {
  std::string a = File("a.c", NumberedText(900)), b = File("b.c", NumberedText(20));
  RunResult r = Run({a}, GoTo(500) + "key Right Right\nframe 60\n" + Open(b) + "dump\n" + Open(a) + "frame 60\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["cursor"], At(0, 0));  // b.c was never seen: the top
  EXPECT_EQ(r.Dumps[1]["cursor"], At(499, 2));
  int viewLine = r.Dumps[1]["view"]["line"];
  EXPECT_GT(viewLine, 400 * 256);  // the view came back with the Cursor

  // The next run: the command line's file opens there too, b.c as it was
  // left, and Ctrl+Home still goes to the top.
  r = Run({a}, "dump\n" + Open(b) + "dump\n" + std::string("key F2\nframe\nkey Ctrl+Home\nframe\ndump\n"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["cursor"], At(499, 2));
  EXPECT_EQ(r.Dumps[0]["view"]["line"], viewLine);
  EXPECT_EQ(r.Dumps[1]["cursor"], At(0, 0));
  EXPECT_EQ(r.Dumps[2]["cursor"], At(0, 0));
  EXPECT_EQ(r.Err, "");

  // A file that shrank since: the Cursor stays inside it.
  WriteFile(places, "30 4 20 " + a + "\n");
  WriteFile(a, "one\r\ntwo\r\n");
  r = Run({a}, "dump\n");
  EXPECT_EQ(r.Last()["cursor"]["line"], 1);
}

TEST_F(FilePlaces, ABrokenOrUnreadablePlacesFileNeverStopsALoad) {
  std::string a = File("a.c", NumberedText(50));
  struct Case {
    const char* Name;
    std::string Text;  // the places file; empty: a folder stands there
    int Line;          // where a.c opens
  };
  const Case cases[] = {
      {"broken lines skipped", "garbage\n-1 2 3 " + a + "\n7\n\xff\xfe\n9 x 1 " + a + "\n12 3 4 " + a + "\n", 12},
      {"no path", "5 5 5 \n", 0},
      {"binary", std::string("\0\0\0\n\x01\x02", 6), 0},
      {"a folder", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(places);
    if (c.Text.empty()) fs::create_directories(places);
    else WriteFile(places, c.Text);
    RunResult r = Run({a}, "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["file"], a);
    EXPECT_EQ(r.Last()["line_count"], 50);
    EXPECT_EQ(r.Last()["cursor"]["line"], c.Line);
    EXPECT_EQ(r.Err, "");
  }
}

TEST_F(FilePlaces, RecentFilesListsLoadsNewestFirstAndLoadsRemovesOrCloses) {
  std::string a = File("a.c", "A\r\n"), b = File("b.c", "B\r\n"), c = File("c.c", "C\r\n");
  RunResult r = Run({a}, Open(b) + Open(c) + Open(a) + "dump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["recent"], Json(Strings{a, c, b}));

  fs::remove(b);
  const std::string openList = "key Alt+f\nframe\nkey r\nframe\n";
  r = Run({a}, openList + "dump\n" + "key Down\nframe\nkey Enter\nframe\ndump\n" + openList +
                   "key Down Down\nframe\nkey Delete\nframe\ndump\nkey Enter\nframe\ndump\n" + openList +
                   "type x\nkey Esc\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string panel = Bytes(r.Dumps[0]["panel"]);
  EXPECT_NE(panel.find("Recent files"), std::string::npos) << panel;
  EXPECT_NE(panel.find("b.c  (missing)"), std::string::npos) << panel;
  EXPECT_EQ(panel.find("a.c  (missing)"), std::string::npos) << panel;
  EXPECT_EQ(Bytes(r.Dumps[1]["file"]), c);  // Down, Enter: the second row
  EXPECT_EQ(Lines(r.Dumps[1]), Strings{"C"});
  EXPECT_EQ(r.Dumps[2]["recent"], Json(Strings{c, a}));  // b.c removed
  EXPECT_EQ(r.Dumps[3]["file"], a);
  EXPECT_EQ(r.Dumps[4]["mode"], 15);  // Esc closed it
  EXPECT_EQ(Lines(r.Dumps[4]), Strings{"A"});  // untouched: the x went to the panel
  EXPECT_FALSE(r.Dumps[4]["modified"]);
}

TEST_F(FilePlaces, TheCommandLineOpensFileLineAndColumn) {
  std::string a = File("a.c", NumberedText(40));
  File("b.c:12", "really\r\n");
  struct Case {
    std::string Arg;
    std::string File;  // the file opened
    int Line, Column;
    const char* Status;
  };
  const Case cases[] = {
      {a + ":12", a, 11, 0, ""},
      {a + ":12:5", a, 11, 4, ""},
      {a + ":0", a, 0, 0, ""},
      {a + ":99999", a, 39, 0, "Line 99999 is past the end: went to line 40"},
      {dir + "b.c:12", dir + "b.c:12", 0, 0, ""},  // a file of that whole name
      {dir + "none.c:3", dir + "none.c:3", 0, 0, ""},  // neither exists: a new file of the whole name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arg);
    fs::remove_all(places);
    RunResult r = Run({c.Arg}, "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(r.Last()["file"]), c.File);
    EXPECT_EQ(r.Last()["cursor"], At(c.Line, c.Column));
    EXPECT_NE(Bytes(r.Last()["status"]).find(c.Status), std::string::npos) << r.Last()["status"];
  }
}

TEST_F(FilePlaces, NamesAreShownWithoutDotAndDotDotParts) {
  File("a.c", "a\r\n");
  fs::create_directories(dir + "sub/deep");
  File("sub/x.c", "x\r\n");
  // A link to a folder: its ".." is the parent of where it leads.
  fs::create_directory_symlink(dir + "sub/deep", dir + "link");
  const std::pair<std::string, std::string> cases[] = {
      {dir + "sub/../a.c", dir + "a.c"},
      {dir + "./sub/.//../a.c", dir + "a.c"},
      {dir + "link/../x.c", fs::canonical(dir + "sub").string() + "/x.c"},
      {dir + "sub/../../" + fs::path(dir).parent_path().filename().string() + "/a.c", dir + "a.c"},
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    RunResult r = Run({given}, "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(r.Last()["file"]), shown);
    EXPECT_EQ(r.Last()["line_count"], 1);
    EXPECT_EQ(r.Last()["title"], "Yoz - " + fs::path(shown).filename().string());
  }
}

}  // namespace
