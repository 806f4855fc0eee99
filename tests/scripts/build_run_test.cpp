// F5 end to end through the driver, with small shell scripts standing in
// for nmake.exe and javac.exe: they record their arguments and print what
// a test asks of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "harness.h"
#include "platform/headless/headless.h"

namespace {

using Strings = std::vector<std::string>;

// The test process's folder and PATH are the tools' world: each test gets
// a fresh folder as its current one, with a bin/ first on the PATH.
class BuildRun : public ::testing::Test {
 protected:
  char folder[PATH_MAX] = {};
  std::string path, dir;
  void SetUp() override {
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    path = getenv("PATH");
    dir = FreshFolder();
    std::filesystem::create_directories(dir + "bin");
    setenv("PATH", (dir + "bin:" + path).c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(folder), 0);
    setenv("PATH", path.c_str(), 1);
  }

  std::string File(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
    WriteFile(dir + name, text);
    return dir + name;
  }
  // A stand-in tool in bin/: records its arguments, one a line, in
  // <name>.args and a copy of the file it was given in <name>.seen, then
  // runs `body`; its exit code is 0 unless `body` says otherwise.
  void Tool(const std::string& name, const std::string& body) {
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + dir + name +
                         ".args'\nfor a in \"$@\"; do [ -f \"$a\" ] && cat \"$a\" >'" + dir + name +
                         ".seen'; done\ntrue\n" + body + "\n";
    File("bin/" + name, script);
    ASSERT_EQ(chmod((dir + "bin/" + name).c_str(), 0755), 0);
  }
  std::string Args(const std::string& name) { return ReadFile(dir + name + ".args"); }
};

Json At(int line, int column) { return {{"line", line}, {"column", column}}; }

// The panels' box texts are written here in UTF-8 for reading: CP437 bytes.
std::string Cp437(const std::string& utf8) {
  static const std::map<std::string, char> frame = {
      {"╔", '\xC9'}, {"═", '\xCD'}, {"╗", '\xBB'}, {"║", '\xBA'}, {"╟", '\xC7'},
      {"─", '\xC4'}, {"╢", '\xB6'}, {"╚", '\xC8'}, {"╝", '\xBC'}, {"»", '\xAF'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = (utf8[i] & 0x80) ? ((utf8[i] & 0xF0) == 0xE0 ? 3 : 2) : 1;
    std::string piece = utf8.substr(i, length);
    out += length == 1 ? piece[0] : frame.at(piece);
    i += length;
  }
  return out;
}

const char* const MakefilePanel =
    " ╔══════════════════════════════╗ \n"
    " ║ Error with in-line makefile. ║ \n"
    " ║ To use this feature, format  ║ \n"
    " ║ your program like this:      ║ \n"
    " ╟──────────────────────────────╢ \n"
    " ║ #if 0 //C:\\>nmake -f a.c     ║ \n"
    " ║ a.exe: a.c; cl a.c /nologo   ║ \n"
    " ║ !if 0                        ║ \n"
    " ║ #endif                       ║ \n"
    " ║                              ║ \n"
    " ║ #include <stdio.h>           ║ \n"
    " ║ void main ()                 ║ \n"
    " ║    { puts(\"hi\"); getch(); }  ║ \n"
    " ║                              ║ \n"
    " ║ #if 0                        ║ \n"
    " ║ !endif                       ║ \n"
    " ║ #endif                       ║ \n"
    " ╚══════════════════════════════╝ \n";

const char* const JavaPanel =
    " ╔═══════════════════════════════════════════════════╗ \n"
    " ║ Error: JAVA SDK not in path. F5 compile logic is: ║ \n"
    " ╟───────────────────────────────────────────────────╢ \n"
    " ║ if (current file extension is .java)              ║ \n"
    " ║ {                                                 ║ \n"
    " ║    >javac.exe THIS.java                           ║ \n"
    " ║    if (THIS.java begins with \"//<applet code=\")   ║ \n"
    " ║         >appletviewer.exe THIS.java               ║ \n"
    " ║    else >java.exe -cp [THIS path] THIS            ║ \n"
    " ║ } else nmake ...                                  ║ \n"
    " ╚═══════════════════════════════════════════════════╝ \n";

TEST_F(BuildRun, ASuccessfulMakeSavesFirstThenStartsTheProgramNamedAfterTheFile) {
  std::string source = File("my dir/prog.c", "int x;\r\n");
  Tool("nmake.exe", "");
  RunResult r = RunScript({source}, "type y\nkey F5\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Args("nmake.exe"), "-f\n" + source + "\n/s\n/nologo\n");
  EXPECT_EQ(ReadFile(dir + "nmake.exe.seen"), "yint x;\r\n");  // saved before the build
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(r.Last()["spawned"], Json::array({Json::array({dir + "my dir/prog.exe"})}));
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Built prog.c, started prog.exe ", 0), 0u);
  // The priority stays low for the frame after the build, then comes back.
  EXPECT_TRUE(Headless.ThreadIdle);
  RunScript({source}, "key F5\nframe 2\n");
  EXPECT_FALSE(Headless.ThreadIdle);
}

TEST_F(BuildRun, TheProgramNameAndTheNoRunMarker) {
  Tool("nmake.exe", "");
  struct Case {
    std::string Name, Text;
    Json Spawned;
  };
  const Case cases[] = {
      {"my.dir/prog", "x\r\n", Json::array({Json::array({dir + "my.exe"})})},
      {"a.b.c", "x\r\n", Json::array({Json::array({dir + "a.b.exe"})})},
      {"x.jav", "x\r\n", Json::array({Json::array({dir + "x.exe"})})},
      {"x.d/java", "x\r\n", Json::array({Json::array({dir + "x.exe"})})},  // four letters: make
      {"norun.c", "#if 0 //F5NORUN\r\n", Json::array()},
      {"lower.c", "#if 0 //f5norun\r\n", Json::array({Json::array({dir + "lower.exe"})})},
      // The marker is read from the text without its line breaks.
      {"split.c", "#if 0 \r\n//F5NORUN\r\n", Json::array()},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript({File(c.Name, c.Text)}, "key F5\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["spawned"], c.Spawned) << c.Name;
    std::string built = "Built " + std::filesystem::path(c.Name).filename().string();
    std::string status = Bytes(r.Last()["status"]);
    if (!c.Spawned.empty())
      built += ", started " + std::filesystem::path(std::string(c.Spawned[0][0])).filename().string();
    EXPECT_EQ(status.substr(0, status.find("  ")), built) << c.Name;
    EXPECT_EQ(r.Last()["mode"], 15) << c.Name;
    EXPECT_NE(Args("nmake.exe").find("-f\n" + dir + c.Name + "\n"), std::string::npos) << c.Name;
  }
}

TEST_F(BuildRun, WithoutTheToolsTheFixedPanelsExplainTheRules) {
  std::string c = File("a.c", "x\r\n"), java = File("Hello.JaVa", "x\r\n");
  RunResult r = RunScript({c}, "key F5\nframe\ndump\nkey a\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["mode"], 11);
  // Lines above the panel, as wide as its frame, say which tool is missing.
  const std::string makeMissing = " nmake.exe was not found in the \n current folder or on the PATH. \n";
  EXPECT_EQ(Bytes(r.Dumps[0]["panel"]), makeMissing + Cp437(MakefilePanel));
  EXPECT_EQ(r.Dumps[1]["mode"], 15);  // any key closes it
  EXPECT_EQ(Lines(r.Dumps[1]), Strings{"x"});
  EXPECT_EQ(r.Dumps[1]["spawned"], Json::array());

  r = RunScript({java}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["mode"], 11);
  EXPECT_EQ(Bytes(r.Last()["panel"]),
            " javac.exe was not found in the current folder or on \n the PATH. \n" + Cp437(JavaPanel));
  // A make tool that is there but cannot run gives the makefile panel alone.
  File("nmake.exe", "not a program");
  ASSERT_EQ(chmod((dir + "nmake.exe").c_str(), 0755), 0);
  r = RunScript({c}, "key F5\nframe\ndump\n");
  EXPECT_EQ(Bytes(r.Last()["panel"]), Cp437(MakefilePanel));
}

TEST_F(BuildRun, AFailedSaveIsReportedAndTheBuildGoesOnWithTheFileOnDisk) {
  Tool("nmake.exe", "");
  // A file cut on loading is not saved over; the build takes it as it is.
  std::string text = "#if 0 //C:\\>nmake -f big.c\r\nbig.exe: big.c; cl big.c\r\n" + std::string(200000, 'z') + "\r\n";
  std::string big = File("big.c", text);
  RunResult r = RunScript({"--store", "262144", big}, "type x\nkey F5\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Last()["messages"].size(), 2u);
  EXPECT_EQ(r.Last()["messages"][0][1], "WARNING: File is too big, so it will be truncated. It will not be saved over.");
  EXPECT_EQ(ReadFile(big), text);
  EXPECT_TRUE(FileExists(dir + "nmake.exe.args"));

  // A document without a name has no file to build: the message alone.
  r = RunScript({}, "type x\nkey F5\nframe\ndump\n");
  ASSERT_EQ(r.Last()["messages"].size(), 1u);
  EXPECT_EQ(r.Last()["messages"][0][1], "ERROR: Could not save file!");
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["spawned"], Json::array());
}

TEST_F(BuildRun, TheJavaRules) {
  std::string hello = File("my src/Hello.java", "class Hello {}\r\n");
  std::string applet = File("my src/Applet.java", "//<APPLET code=Applet.class>\r\n");
  Tool("javac.exe", "");
  RunResult r = RunScript({hello}, "key F5\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Args("javac.exe"), hello + "\n");  // the path with its space as one argument
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["spawned"], Json::array({Json::array({"java.exe", "-cp", dir + "my src", "Hello"})}));

  r = RunScript({applet}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["spawned"], Json::array({Json::array({"appletviewer.exe", "Applet.java"})}));

  // javac's exit code decides: what it printed with exit code 0 are notes,
  // shown in the status line, and the program runs.
  Tool("javac.exe", "printf 'Note: deprecated API' >&2; echo ignored");
  r = RunScript({hello}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["spawned"].size(), 1u);
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Built Hello.java, started java.exe: Note: deprecated API ", 0), 0u);
  Tool("javac.exe", "printf 'Note: unchecked.\\r\\nNote: Recompile.\\r\\n' >&2");
  r = RunScript({hello}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["spawned"].size(), 1u);
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Built Hello.java, started java.exe: Note: unchecked. Note: Recompile. ", 0),
            0u);
}

// A shell command that prints `bytes` exactly (each byte as an octal escape).
std::string Print(const std::string& bytes, bool toErrors = false) {
  std::string format;
  char escape[8];
  for (unsigned char c : bytes) {
    snprintf(escape, sizeof escape, "\\%03o", c);
    format += escape;
  }
  return "printf '" + format + "'" + (toErrors ? " >&2" : "") + "\n";
}

const std::string Stop = "\r\nStop.\r\n";

TEST_F(BuildRun, TheOutputPanelCleansCutsAndBoundsItsRowsAndBar) {
  std::string source = File("a.c", "x\r\n");
  // TAB and zero bytes in the text; the window leaves 9 cells of content.
  Tool("nmake.exe", Print(std::string("ab\tc\0d\r\nlonger line here\r\n", 26)) + Print("fail" + Stop, true));
  RunResult r = RunScript({"--size", "117x600", source},
                          "key F5\nframe\ndump\nkey Down\nframe\ndump\nkey Down\nframe\ndump\n"
                          "key Up Up\nframe\ndump\nkey x F5 Left\nframe\ndump\nkey Esc\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["mode"], 12);
  EXPECT_EQ(r.Dumps[0]["mode_name"], "output_panel");
  EXPECT_EQ(Bytes(r.Dumps[0]["panel"]), Cp437(" ╔═════════╗ \n"
                                              " ║ab cd    ║ \n"
                                              " ║longer l»║ \n"
                                              " ╚═════════╝ \n"));
  EXPECT_EQ(r.Dumps[0]["field"], Json::array({16, 25}));
  EXPECT_EQ(r.Dumps[1]["field"], Json::array({30, 39}));
  EXPECT_EQ(r.Dumps[2]["field"], Json::array({30, 39}));  // the last row stops it
  EXPECT_EQ(r.Dumps[3]["field"], Json::array({16, 25}));  // and the first
  EXPECT_EQ(r.Dumps[4]["mode"], 12);                     // other keys are ignored
  EXPECT_EQ(Lines(r.Dumps[4]), Strings{"x"});
  EXPECT_EQ(r.Dumps[5]["mode"], 15);
  EXPECT_EQ(r.Dumps[5]["panel"], "");
  EXPECT_EQ(r.Dumps[5]["spawned"], Json::array());

  std::string lines;
  for (int i = 1; i <= 20; i++) lines += "line " + std::to_string(i) + "\r\n";
  Tool("nmake.exe", Print(lines) + Print(Stop, true));
  std::string downs;
  for (int i = 0; i < 20; i++) downs += "key Down\nframe\n";
  r = RunScript({source}, "key F5\nframe\ndump\n" + downs + "dump\n");
  std::string panel = Bytes(r.Dumps[0]["panel"]);
  EXPECT_EQ(std::count(panel.begin(), panel.end(), '\n'), 18);  // 16 rows in the frame
  // The last of them says how many lines are not shown; the bar stops above it.
  EXPECT_NE(panel.find("line 15 "), std::string::npos);
  EXPECT_EQ(panel.find("line 16"), std::string::npos);
  EXPECT_NE(panel.find("\xBA... 5 more lines\xBA \n \xC8"), std::string::npos);
  const int width = 16, stride = width + 5;
  EXPECT_EQ(r.Dumps[1]["field"], Json::array({width + 7 + 14 * stride, 2 * width + 7 + 14 * stride}));
}

TEST_F(BuildRun, EnterJumpsToTheLineTheSelectedMessageNames) {
  std::vector<std::string> document;
  for (int i = 1; i <= 20; i++) document.push_back("l" + std::to_string(i));
  document[11] = "    indented  ";
  document[4] = "    ";
  std::string text;
  for (const std::string& line : document) text += line + "\r\n";
  // The same lines saved with TABs: the document keeps TAB mode.
  std::string tabbed = "\t\tint x;\r\n\t\t int y;\r\n";

  struct Case {
    const char* Name;
    std::string Body;  // what the tool prints
    const char* Keys;
    Json Cursor;
    bool Tabbed = false;
  };
  auto make = [](const std::string& out) { return Print(out) + Print(Stop, true); };
  const Case cases[] = {
      {"cl form", make("c:\\src\\a.c(12) : error C2065: 'x' : undeclared identifier\r\n"), "Enter", At(11, 4)},
      {"cl column", make("a.c(12,7): error\r\n"), "Enter", At(11, 6)},
      {"column past the text", make("a.c(12,40): error\r\n"), "Enter", At(11, 12)},
      {"column on blank line", make("a.c(5,3): error\r\n"), "Enter", At(4, 2)},
      {"line 0", make("a.c(0) : error\r\n"), "Enter", At(0, 0)},
      {"beyond the end", make("a.c(999) : error\r\n"), "Enter", At(19, 0)},
      {"no place named", make("NMAKE : fatal error U1077\r\na.c(3) : e\r\n"), "Up Enter", At(0, 0)},
      // The bar starts on the first row that names a line.
      {"first message", make("NMAKE : fatal error U1077\r\na.c(3) : e\r\n"), "KPEnter", At(2, 0)},
      {"( after the colon", make("x: see a.c(3)\r\n"), "Enter", At(0, 0)},
      {"error text", Print("a.c:7: error\r\nStop.\r\n", true), "Enter", At(6, 0)},
      {"javac", Print("C:\\src\\A.java:12: error: ';' expected\r\n1 error\r\n", true) + "exit 1", "Enter", At(11, 4)},
      {"TAB mode second TAB", make("a.c(1,2): e\r\n"), "Enter", At(0, 8), true},
      {"TAB mode past TABs", make("a.c(1,3): e\r\n"), "Enter", At(0, 16), true},
      {"TAB mode odd spaces", make("a.c(2,4): e\r\n"), "Enter", At(1, 17), true},
      {"TAB mode no column", make("a.c(2): e\r\n"), "Enter", At(1, 17), true},
  };
  for (const Case& c : cases) {
    bool java = std::string(c.Name) == "javac";
    Tool(java ? "javac.exe" : "nmake.exe", c.Body);
    std::string source = File(java ? "A.java" : "a.c", c.Tabbed ? tabbed : text);
    RunResult r = RunScript({source}, std::string("key F5\nframe\ndump\nkey ") + c.Keys + "\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Dumps[0]["mode"], java ? 14 : std::string(c.Name) == "error text" ? 13 : 12) << c.Name;
    EXPECT_EQ(r.Dumps[1]["mode"], 15) << c.Name;
    EXPECT_EQ(r.Dumps[1]["cursor"], c.Cursor) << c.Name;
  }
}

TEST_F(BuildRun, FloodedPipesZeroBytesAndAFullErrorBuffer) {
  std::string source = File("a.c", "x\r\n");
  // 300 KB on each pipe, the error pipe first: the error buffer fills, which
  // alone means failure, and the output text is shown.
  Tool("nmake.exe",
       Print(std::string("o\0k", 3)) +
           "head -c 300000 /dev/zero | tr '\\0' e >&2\nhead -c 300000 /dev/zero | tr '\\0' o\n");
  RunResult r = RunScript({source}, "key F5\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["mode"], 12);
  std::string panel = Bytes(r.Last()["panel"]);
  EXPECT_EQ(panel.substr(panel.find('\n') + 1, 6), " \xBAokoo");
  EXPECT_NE(panel.find("\xAF\xBA \n"), std::string::npos);  // cut at the window's width

  // Errors without "Stop." and below the buffer's size: a success.
  Tool("nmake.exe", Print("warning: x\r\n", true));
  r = RunScript({source}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["spawned"].size(), 1u);
  // A failure whose text has nothing to show gives the makefile panel.
  Tool("nmake.exe", Print(std::string("\x01\0\n", 3)) + Print(Stop, true));
  r = RunScript({source}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["mode"], 11);
  EXPECT_EQ(Bytes(r.Last()["panel"]), Cp437(MakefilePanel));
}

TEST_F(BuildRun, TheToolsExitCodeAndAnyLineEndDecide) {
  std::string source = File("t.c", "x\r\n"), hello = File("Hello.java", "class Hello {}\r\n");
  struct Case {
    const char* Name;
    const char* Tool;
    std::string Body;
    int Mode;          // 15: built, the program started
    std::string Note = "";  // the line above a fixed panel, if any
  };
  const std::string error = "t.c(3,5): error C2065: 'x': undeclared identifier\r\n";
  const Case cases[] = {
      {"exit 2 without Stop.", "nmake.exe", Print(error) + "exit 2", 12},
      {"exit 2, errors only", "nmake.exe", Print(error, true) + "exit 2", 13},
      {"Stop. with exit 0", "nmake.exe", Print(error) + Print(Stop, true), 12},
      {"exit 0", "nmake.exe", Print("warning\r\n"), 15},
      {"exit 2 and silent", "nmake.exe", "exit 2", 11, " nmake.exe ended with exit code 2 \n and printed nothing. \n"},
      {"javac exit 1, one line", "javac.exe", Print("error: x", true) + "exit 1", 14},
      {"javac exit 1, silent", "javac.exe", "exit 1", 11, " javac.exe ended with exit code 1 and printed nothing. \n"},
      // javac's exit code 0 is a success whatever it printed.
      {"javac LF lines, exit 0", "javac.exe", Print("Note: x\nNote: y\n", true), 15},
      {"javac lone CR, exit 0", "javac.exe", Print("Note: x\rNote: y", true), 15},
      {"javac one LF line, exit 0", "javac.exe", Print("Note: x\n", true), 15},
      {"javac one line, exit 0", "javac.exe", Print("Note: x", true), 15},
      {"javac LF lines, exit 1", "javac.exe", Print("Hello.java:1: error: x\n1 error\n", true) + "exit 1", 14},
  };
  for (const Case& c : cases) {
    bool java = std::string(c.Tool) == "javac.exe";
    Tool(c.Tool, c.Body);
    RunResult r = RunScript({java ? hello : source}, "key F5\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["mode"], c.Mode) << c.Name;
    EXPECT_EQ(r.Last()["spawned"].size(), c.Mode == 15 ? 1u : 0u) << c.Name;
    if (c.Mode == 11) {
      std::string panel = Bytes(r.Last()["panel"]);
      EXPECT_EQ(panel.substr(0, c.Note.size()), c.Note) << c.Name;
      EXPECT_EQ(panel.substr(c.Note.size()), Cp437(java ? JavaPanel : MakefilePanel)) << c.Name;
    }
  }
  // LF-only lines are rows of their own, as CR LF ones are.
  Tool("javac.exe", Print("Hello.java:1: error: x\n  y;\n1 error\n", true) + "exit 1");
  RunResult r = RunScript({hello}, "key F5\nframe\ndump\n");
  EXPECT_EQ(Bytes(r.Last()["panel"]), Cp437(" ╔══════════════════════╗ \n"
                                            " ║Hello.java:1: error: x║ \n"
                                            " ║  y;                  ║ \n"
                                            " ║1 error               ║ \n"
                                            " ╚══════════════════════╝ \n"));
}

TEST_F(BuildRun, AFoldersMakefileIsBuiltWithNmakeThereAndItsMessagesOpenTheFilesTheyName) {
  // No in-line makefile, a makefile beside the file: nmake runs in that
  // folder without -f, and its message names the header.
  std::string source = File("proj/a.c", "#include \"b.h\"\r\nint main() { return f(); }\r\n");
  std::string header = File("proj/b.h", "int f()\r\n{ return x; }\r\n");
  File("proj/makefile", "a.exe: a.c b.h\r\n\tcl a.c\r\n");
  Tool("nmake.exe", "pwd >'" + dir + "nmake.pwd'\n" + Print("b.h(2,10) : error C2065: 'x': undeclared identifier\r\n") +
                        Print(Stop, true));
  RunResult r = RunScript({source}, "key F5\nframe\ndump\nkey Enter\nframe\ndump\nkey F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Args("nmake.exe"), "/s\n/nologo\n");
  EXPECT_EQ(ReadFile(dir + "nmake.pwd"), dir + "proj\n");
  EXPECT_EQ(r.Dumps[0]["mode_name"], "output_panel");
  EXPECT_EQ(r.Dumps[0]["build_messages"], Json::array({Json::array({header, 2, 10})}));
  EXPECT_EQ(Bytes(r.Dumps[1]["file"]), header);
  EXPECT_EQ(r.Dumps[1]["cursor"], At(1, 9));
  EXPECT_EQ(Bytes(r.Dumps[2]["file"]), source);  // F2: back
  EXPECT_EQ(r.Dumps[2]["spawned"], Json::array());

  // A good project build starts nothing and says what it built.
  Tool("nmake.exe", "");
  r = RunScript({source}, "key F5\nframe\ndump\n");
  EXPECT_EQ(r.Last()["spawned"], Json::array());
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Built a.c with makefile ", 0), 0u) << r.Last()["status"];
  // The in-line makefile goes first: a file that has one is built as before.
  std::string inline_ = File("proj/c.c", "#if 0\r\nx\r\n");
  r = RunScript({inline_}, "key F5\nframe\ndump\n");
  EXPECT_EQ(Args("nmake.exe"), "-f\n" + inline_ + "\n/s\n/nologo\n");
  EXPECT_EQ(r.Last()["spawned"], Json::array({Json::array({dir + "proj/c.exe"})}));
}

TEST_F(BuildRun, AFileNameReachesTheToolAsOneArgument) {
  for (const char* name : {"a\" -x \"b.c", "q\\\"x.c", "back\\\\\"slash.c", "two  spaces.c"}) {
    // Opened through the file menu: the editor's own command line has no
    // way to carry a quote.
    auto open = [](const std::string& path) {
      return "key Alt+f\nframe\nanswer " + path + "\nkey o\nframe\nkey F5\nframe\ndump\n";
    };
    std::string source = File(name, "x\r\n");
    Tool("nmake.exe", "");
    RunResult r = RunScript({}, open(source));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(r.Last()["file"]), source);
    EXPECT_EQ(Args("nmake.exe"), "-f\n" + source + "\n/s\n/nologo\n") << name;
    Tool("javac.exe", "");
    std::string java = File(std::string(name) + ".java", "x\r\n");
    r = RunScript({}, open(java));
    EXPECT_EQ(Args("javac.exe"), java + "\n") << name;
  }
}

TEST_F(BuildRun, F8AndShiftF8StepThroughTheMessagesAndF7ShowsThemAgain) {
  std::string text;
  for (int i = 1; i <= 12; i++) text += "    l" + std::to_string(i) + "\r\n";
  std::string source = File("t.c", text);
  // Five messages among rows that name no line, the tool's echo first.
  Tool("nmake.exe", Print("t.c\r\nt.c(3) : error C2065: 'x'\r\nt.c(5,6): error C2143\r\n"
                          "NMAKE : fatal error U1077\r\nt.c(7) : warning\r\n  see declaration of 'y'\r\n"
                          "t.c(9) : error\r\nt.c(2) : note\r\n") +
                        Print(Stop, true));
  std::string steps = "key F5\nframe\ndump\nkey Esc\nframe\n";
  for (const char* key : {"F8", "F8", "F8", "F8", "F8", "F8", "Shift+F8", "F7", "Up Up Up Up", "Enter", "F8"})
    steps += std::string("key ") + key + "\nframe\ndump\n";
  RunResult r = RunScript({source}, steps);
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 12u);
  std::string panel = Bytes(r.Dumps[0]["panel"]);
  const int stride = static_cast<int>(panel.find('\n')) + 1, width = stride - 5;
  auto barOnRow = [&](int row) { return Json::array({width + 7 + row * stride, 2 * width + 7 + row * stride}); };
  EXPECT_EQ(r.Dumps[0]["field"], barOnRow(1));  // the echo of the file's name is no message
  struct Step {
    Json Cursor;
    std::string Status;
  };
  const Step steps_[] = {
      {At(2, 4), "message 1 of 5"}, {At(4, 5), "message 2 of 5"}, {At(6, 4), "message 3 of 5"},
      {At(8, 4), "message 4 of 5"}, {At(1, 4), "message 5 of 5"}, {At(1, 4), "message 5 of 5"},  // the last stays
      {At(8, 4), "message 4 of 5"},
  };
  for (size_t i = 0; i < std::size(steps_); i++) {
    const Json& dump = r.Dumps[i + 1];
    EXPECT_EQ(dump["mode"], 15) << i;  // no panel opens
    EXPECT_EQ(dump["cursor"], steps_[i].Cursor) << i;
    EXPECT_EQ(Bytes(dump["status"]).rfind(steps_[i].Status + " ", 0), 0u) << i << ": " << dump["status"];
  }
  // F7: the same panel, the bar on the message last followed.
  EXPECT_EQ(r.Dumps[8]["mode"], 12);
  EXPECT_EQ(Bytes(r.Dumps[8]["panel"]), panel);
  EXPECT_EQ(r.Dumps[8]["field"], barOnRow(6));
  // Enter on another row follows it, and F8 goes on from there.
  EXPECT_EQ(r.Dumps[10]["cursor"], At(4, 5));
  EXPECT_EQ(r.Dumps[11]["cursor"], At(6, 4));
  EXPECT_EQ(Bytes(r.Dumps[11]["status"]).rfind("message 3 of 5 ", 0), 0u);

  // A new build replaces the list: one that succeeds leaves none.
  Tool("nmake.exe", "");
  r = RunScript({source}, "key F5\nframe\nkey F8\nframe\ndump\nkey F7\nframe\ndump\n");
  EXPECT_EQ(r.Dumps[0]["cursor"], At(0, 0));
  EXPECT_EQ(Bytes(r.Dumps[0]["status"]).rfind("No build messages ", 0), 0u);
  EXPECT_EQ(r.Dumps[1]["mode"], 15);
}

// Whether the process `pid` has ended (a zombie nobody reaped counts).
bool Gone(const std::string& pidText) {
  int pid = std::stoi(pidText);
  for (int i = 0; i < 100; i++, usleep(10000)) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty() || stat.substr(stat.rfind(')') + 2, 1) == "Z") return true;
  }
  return false;
}

TEST_F(BuildRun, EscStopsAToolThatDoesNotEndAndTheKeysTypedMeanwhileWait) {
  std::string source = File("t.c", "x\r\n");
  // The tool starts a grandchild that holds the pipes too; then both sleep.
  Tool("nmake.exe", "sleep 1000 & echo $! >'" + dir + "grandchild'; echo $$ >'" + dir +
                        "child'; printf 't.c(1) : error\\r\\n'; sleep 1000");
  RunResult r =
      RunScript({source}, "key F5\nframe\nframe 2\ndump\nkey y Esc z\nframe\ndump\nframe\ndump\nkey Home\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 4u);
  EXPECT_EQ(Bytes(r.Dumps[0]["status"]).rfind("Building t.c... Esc stops ", 0), 0u);
  EXPECT_EQ(Lines(r.Dumps[0]), Strings{"x"});  // keys wait for the build
  EXPECT_EQ(Bytes(r.Dumps[1]["status"]).rfind("Build stopped ", 0), 0u);
  EXPECT_EQ(r.Dumps[1]["mode"], 15);
  EXPECT_EQ(r.Dumps[1]["spawned"], Json::array());
  EXPECT_EQ(r.Dumps[1]["panel"], "");
  EXPECT_TRUE(Gone(ReadFile(dir + "child")));
  EXPECT_TRUE(Gone(ReadFile(dir + "grandchild")));
  EXPECT_EQ(Lines(r.Dumps[2]), Strings{"yzx"});  // typed around the Esc, handled after the build
  // The keys typed during the build leave its outcome in the status line;
  // the first key after it takes it away.
  EXPECT_EQ(Bytes(r.Dumps[2]["status"]).rfind("Build stopped ", 0), 0u);
  EXPECT_EQ(Bytes(r.Dumps[3]["status"]).find("Build stopped"), std::string::npos);
  EXPECT_FALSE(Headless.ThreadIdle);

  // A script that ends while the tool runs closes the window: the tool is
  // stopped, nothing is started.
  Tool("nmake.exe", "echo $$ >'" + dir + "child'; sleep 1000");
  r = RunScript({source}, "key F5\nframe\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(Gone(ReadFile(dir + "child")));
}

TEST_F(BuildRun, AToolThatWaitsForInputEndsTheBuildAndOneThatRunsOnWithoutItsPipesIsJudgedByItsEnd) {
  std::string source = File("t.c", "x\r\n");
  // Standard input is the null device: the read ends at once.
  Tool("nmake.exe", "read answer || exit 0; exit 3");
  RunResult r = RunScript({source}, "key F5\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["spawned"].size(), 1u);
  // A tool that closes its pipes and goes on is waited for, the status line
  // saying so, and its exit code decides: nothing is started.
  Tool("nmake.exe", "echo hi; exec >&- 2>&-; sleep 3; exit 1");
  r = RunScript({source}, "key F5\nframe\nframe 2\ndump\nframe 100\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Dumps[0]["status"]).rfind("Building t.c... Esc stops ", 0), 0u);
  EXPECT_EQ(r.Last()["mode"], 12);
  EXPECT_EQ(r.Last()["spawned"], Json::array());
  EXPECT_EQ(Bytes(r.Last()["status"]).find("Building"), std::string::npos);

  // A slow success: the status line says so the moment the build ends, and
  // a key typed during the build leaves it there; the next key takes it.
  Tool("nmake.exe", "sleep 1.5");
  r = RunScript({source}, "key F5\nframe\nframe 2\nkey y\nframe 100\ndump\nkey z\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Dumps[0]), Strings{"yx"});
  EXPECT_EQ(Bytes(r.Dumps[0]["status"]).rfind("Built t.c, started t.exe ", 0), 0u);
  EXPECT_EQ(Bytes(r.Dumps[1]["status"]).find("Built"), std::string::npos);
}

}  // namespace
