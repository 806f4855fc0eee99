// The real yoz-headless program: options, script sources and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "harness.h"

namespace {

// Status is the exit code passed back through the shell, or -1 when there was no normal exit. Out
// mixes both output streams.
struct Process {
  int Status;
  std::string Out;
};

// Input goes through a file, so the program sees end of input after its last byte. The pipe is
// read until it is empty before pclose, which waits for the exit status.
Process RunDriver(const std::string& arguments, const std::string& input = "") {
  std::string folder = FreshFolder();
  WriteFile(folder + "stdin", input);
  std::string command = std::string(YOZ_HEADLESS_EXE) + " " + arguments + " < " + folder + "stdin 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Process p{0, ""};
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) p.Out.append(buffer, n);
  int status = pclose(pipe);
  p.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return p;
}

TEST(DriverCli, ReadsTheScriptFromStandardInputOrAFile) {
  std::string folder = FreshFolder();
  WriteFile(folder + "doc.txt", "one\ntwo\n");
  Process p = RunDriver(folder + "doc.txt", "frame\ndump\n");
  EXPECT_EQ(p.Status, 0);
  Json d = Json::parse(p.Out);
  EXPECT_EQ(d["lines"], Json::array({"one", "two"}));
  EXPECT_EQ(d["title"], "Yoz - doc.txt");
  EXPECT_EQ(d["status"], "1:1:2 LF SPACE");
  EXPECT_EQ(d["cursor"], Json({{"line", 0}, {"column", 0}}));

  WriteFile(folder + "script", "# a comment\n\nframe 2\ndump\n");
  p = RunDriver("--script " + folder + "script --size 320x200 " + folder + "doc.txt");
  EXPECT_EQ(p.Status, 0);
  EXPECT_EQ(Json::parse(p.Out)["line_count"], 2);
}

// The dump names the mode beside its number, for every mode the keys reach.
TEST(DriverCli, DumpNamesTheModeBesideItsNumber) {
  struct Case {
    const char* Keys;
    int Mode;
    const char* Name;
  };
  for (Case c : {Case{"", 15, "normal"}, Case{"key Alt+l", 0, "line_draw_picker"}, Case{"key Alt+s", 1, "search_menu"},
                 Case{"key Alt+f", 2, "file_menu"}, Case{"key Alt+g", 4, "goto_field"},
                 Case{"key Alt+s f", 5, "find_field"}, Case{"key Alt+s c", 6, "change_search_field"},
                 Case{"key Alt+s c\nframe\ntype a\nkey Enter", 7, "change_to_field"},
                 Case{"key Alt+s c\nframe\ntype a\nkey Enter\nframe\ntype b\nkey Enter", 3, "change_question"},
                 Case{"key F1", 11, "info_panel"}, Case{"key Alt+f\nframe\nkey r", 16, "recent_files"}}) {
    RunResult r = RunOnDocument({"a a"}, std::string(c.Keys) + "\nframe\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["mode"], c.Mode) << c.Keys;
    EXPECT_EQ(r.Last()["mode_name"], c.Name) << c.Keys;
  }
}

// A line longer than any buffer is still one command: its tail never runs
// as a command of its own.
TEST(DriverCli, LongLinesAreOneCommand) {
  // With "clipboard " in front the line is 70015 bytes. A tail run as a command would print a
  // second dump or an error, and either breaks the parse.
  std::string text = std::string(70000, 'k') + " dump";
  Process p = RunDriver("", "clipboard " + text + "\ndump\n");
  EXPECT_EQ(p.Status, 0) << p.Out.substr(0, 200);
  Json d = Json::parse(p.Out);
  EXPECT_EQ(d["clipboard"], text);
}

TEST(DriverCli, ExitStatusReportsScriptErrorsAndFailedStartUp) {
  Process p = RunDriver("", "frame\nkey Nope\ndump\n");
  EXPECT_EQ(p.Status, 2);
  EXPECT_NE(p.Out.find("script line 2"), std::string::npos) << p.Out;
  // Values the system never gives are refused rather than wrapped.
  for (const char* line : {"pointer 2147483647 0", "pointer 0 -32769", "mouse 2147483648 0", "wheel 99999999999",
                           "size 65535 65535", "size 32768 10", "size 10 -1"}) {
    // Each line gets a process of its own, so one refusal cannot hide the next.
    p = RunDriver("", std::string(line) + "\n");
    EXPECT_EQ(p.Status, 2) << line;
    EXPECT_NE(p.Out.find("out of range"), std::string::npos) << p.Out;
  }
  p = RunDriver("--size 40000x300", "dump\n");
  EXPECT_EQ(p.Status, 2);
  EXPECT_NE(p.Out.find("--size takes WxH, each at most 32767"), std::string::npos) << p.Out;
  // The script is valid here; start-up fails. An exit status keeps only the low eight bits, so -1
  // arrives as 255.
  p = RunDriver("--store 100000", "dump\n");
  EXPECT_EQ(p.Status, 255);  // -1
  EXPECT_NE(p.Out.find("message: Yoz: NOT ENOUGH MEMORY!"), std::string::npos);
}

}  // namespace

namespace {

// The program comes with its change log: Ctrl+F2 opens the copy beside the
// driver, CRLF lines, newest first.
TEST(DriverCli, CtrlF2OpensTheChangeLogShippedBesideTheProgram) {
  Process p = RunDriver("", "key Ctrl+F2\nframe\ndump\n");
  ASSERT_EQ(p.Status, 0) << p.Out;
  Json dump = Json::parse(p.Out.substr(p.Out.find('{')));
  // The folder keeps its final slash. A path without a slash gives npos + 1, which is 0, hence a
  // bare file name.
  std::string exe = YOZ_HEADLESS_EXE, shipped = exe.substr(0, exe.rfind('/') + 1) + "changelog.txt";
  EXPECT_EQ(Bytes(dump["file"]), shipped);
  EXPECT_EQ(dump["title"], "Yoz - changelog.txt");
  std::string log = ReadFile(shipped);
  EXPECT_EQ(log, ReadFile(std::string(YOZ_SOURCE_DIR) + "/changelog.txt"));
  // Fourteen characters plus CR and LF make the 16 bytes compared.
  EXPECT_EQ(log.substr(0, 16), "Yoz change log\r\n");
  EXPECT_EQ(Lines(dump)[0], "Yoz change log");
}

}  // namespace
