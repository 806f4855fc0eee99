// F5 with the Linux tools (YOZ_TOOL_RULES=linux) through the driver, with
// the machine's own GNU make, gcc and javac, and a stand-in terminal on
// the PATH that records what it was asked to run and runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "buildrun/linux_tools.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "platform/services.h"

namespace {

// The source of a C program with its in-line makefile for GNU make; `body`
// is what main holds. Line 7 is the body's first line.
std::string CProgram(const std::string& name, const std::string& body, const std::string& first = "#if 0 //$ make") {
  return first + "\n" + name + ": " + name + ".c; cc " + name + ".c -o " + name +
         "\nifeq (0,1)\n#endif\n#include <stdio.h>\nint main(void) {\n" + body +
         "}\n#if 0\nendif\n#endif\n";
}

class LinuxTools : public ::testing::Test {
 protected:
  char folder[PATH_MAX] = {};
  std::string path, dir;
  std::map<std::string, std::string> saved;

  void Set(const char* name, const char* value) {
    if (!saved.count(name)) saved[name] = getenv(name) ? std::string("=") + getenv(name) : "";
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // The tools' world: a fresh folder with a space in its name as the
  // current one, its bin/ first on the PATH, the Linux rules and a UTF-8
  // locale (gcc then quotes names with curly quotes).
  void SetUp() override {
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    path = getenv("PATH");
    dir = FreshFolder() + "my dir/";
    std::filesystem::create_directories(dir + "bin");
    Set("PATH", (dir + "bin:" + path).c_str());
    Set("YOZ_TOOL_RULES", "linux");
    Set("LC_ALL", "C.UTF-8");
    Set("TERMINAL", nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Script("bin/x-terminal-emulator",
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + dir + "terminal.args'\n"
           "[ \"$1\" = -e ] && shift\nprintf '\\n' | \"$@\" >'" + dir + "terminal.out' 2>&1\n");
  }
  void TearDown() override {
    EXPECT_EQ(chdir(folder), 0);
    for (const auto& [name, value] : saved)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str() + 1, 1);
  }
  std::string File(const std::string& name, const std::string& text) {
    WriteFile(dir + name, text);
    return dir + name;
  }
  void Script(const std::string& name, const std::string& body) {
    File(name, "#!/bin/sh\n" + body);
    ASSERT_EQ(chmod((dir + name).c_str(), 0755), 0);
  }
  bool Have(const char* tool) {
    char found[ToolPathBytes];
    FindOnPath(tool, found, false);
    return found[0] != 0;
  }
  // Runs a program the editor started (the driver only records it), as the
  // system would: the stand-in terminal runs what it was given.
  std::string RunStarted(const Json& arguments) {
    std::vector<std::string> strings = arguments.get<std::vector<std::string>>();
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return ReadFile(dir + "terminal.out");
  }
};

// What the stand-in terminal is asked to run, before the program's own
// arguments.
Json TerminalStart(const std::string& terminal) {
  return Json::array({terminal, "-e", "sh", "-c",
                      "\"$0\" \"$@\"; printf '\\n(exit code %d) Press Enter to close this window.' \"$?\"; "
                      "read -r line"});
}

TEST_F(LinuxTools, GccsErrorsAreShownAndFollowedThenTheFixedProgramRunsInATerminal) {
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  // Two errors on indented lines, one after spaces and one after a TAB,
  // which gcc counts to the next multiple of 8 as the editor's cells do.
  std::string source = File("a.c", CProgram("a", "  int y = 1 +;\n\tint z = x;\n  return 3;\n"));
  RunResult r = RunScript({"--size", "1900x600", source}, "key F5\nframe 200\ndump\nkey Enter\nframe\ndump\n"
                                    "key F8\nframe\ndump\nkey F8 F8\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["mode"], 13);
  EXPECT_EQ(r.Dumps[0]["mode_name"], "output_panel_stderr");
  std::string panel = Bytes(r.Dumps[0]["panel"]);
  EXPECT_NE(panel.find("a.c: In function 'main':"), std::string::npos) << panel;
  EXPECT_NE(panel.find("a.c:7:14: error: expected expression before ';' token"), std::string::npos) << panel;
  EXPECT_NE(panel.find("make: *** [" + source + ":2: a] Error 1"), std::string::npos) << panel;
  for (char c : panel) {
    uint8_t byte = static_cast<uint8_t>(c);
    EXPECT_TRUE(byte < 0x80 || byte == 0xBA || byte == 0xBB || byte == 0xBC || byte == 0xC8 || byte == 0xC9 ||
                byte == 0xCD || byte == 0xAF)
        << "byte " << int(byte) << " in " << panel;
  }
  EXPECT_EQ(r.Dumps[1]["tab_mode"], "TAB");
  EXPECT_EQ(r.Dumps[1]["cursor"], At(6, 13));  // Enter on the first message
  EXPECT_EQ(r.Dumps[2]["cursor"], At(7, 16));  // column 17 after a TAB
  EXPECT_EQ(Bytes(r.Dumps[2]["status"]).substr(0, 15), "message 2 of 4 ");
  EXPECT_EQ(r.Dumps[3]["cursor"], At(1, 0));  // make's line names the rule's line
  EXPECT_EQ(r.Dumps[3]["spawned"], Json::array());

  // Fixed where Enter landed: built, and started in the terminal, which
  // runs it by its full path (spaces and all) and waits for Enter.
  r = RunScript({source}, "key F5\nframe 200\nkey Enter\nframe\nkey 2 F8\nframe\nkey Delete 1\n"
                           "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(ReadFile(source).find("\n  int y = 1 +2;\n\tint z = 1;\n"), std::string::npos);
  EXPECT_EQ(r.Last()["mode"], 15);
  Json start = TerminalStart(dir + "bin/x-terminal-emulator");
  start.push_back(dir + "a");
  ASSERT_EQ(r.Last()["spawned"], Json::array({start}));
  EXPECT_EQ(RunStarted(r.Last()["spawned"][0]), "\n(exit code 3) Press Enter to close this window.");
}

TEST_F(LinuxTools, WhatASuccessfulBuildStarts) {
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  struct Case {
    std::string Name, Text;
    bool Started;
    std::string Status;
  };
  const Case cases[] = {
      {"hi.c", CProgram("hi", "  puts(\"hi \\xe2\\x80\\x98there\\xe2\\x80\\x99\");\n"), true, ""},
      {"norun.c", CProgram("norun", "", "#if 0 //F5NORUN"), false, ""},
      {"lower.c", CProgram("lower", "", "#if 0 //f5norun"), true, ""},
      // An in-line makefile in a file without an extension.
      {"plain", "#if 0\nplain:\n\t@true\n", false,
       "Built; the file's name has no extension, so no program is named after it"},
  };
  for (const Case& c : cases) {
    // Few frames after the build, so that a status message is still shown.
    RunResult r = RunScript({File(c.Name, c.Text)}, "key F5\nframe 3\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["mode"], 15) << c.Name << Bytes(r.Last()["panel"]);
    EXPECT_EQ(r.Last()["spawned"].size(), c.Started ? 1u : 0u) << c.Name;
    if (!c.Status.empty()) {
      EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, c.Status.size()), c.Status) << c.Name;
    }
  }
  // The program's own output is its business: UTF-8 in the terminal.
  RunResult r = RunScript({dir + "hi.c"}, "key F5\nframe 200\ndump\n");
  EXPECT_EQ(RunStarted(r.Last()["spawned"][0]), "hi \xe2\x80\x98there\xe2\x80\x99\n\n(exit code 0) Press Enter to close this window.");
}

TEST_F(LinuxTools, MissingToolsAreNamedAndThePanelsExampleBuilds) {
  // Only bin/ on the PATH; a make in the current folder is not taken.
  std::string tools = path;
  Set("PATH", (dir + "bin").c_str());
  Script("make", "exit 0");
  std::string source = File("a.c", "x\n");
  RunResult r = RunScript({source}, "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["mode"], 11);
  std::string panel = Bytes(r.Last()["panel"]);
  const std::string note = " make was not found on the PATH. \n";
  ASSERT_EQ(panel.substr(0, note.size()), note);
  // The panel's rows, without their frame, are the example.
  std::string example;
  for (int32_t i = 3; i < GnuMakefileRowCount; ++i) example += std::string(GnuMakefileRows[i]) + "\n";
  EXPECT_NE(panel.find(" \xBA #if 0 //$ make -f a.c "), std::string::npos);
  EXPECT_NE(panel.find(" \xBA ifeq (0,1) "), std::string::npos);

  r = RunScript({File("A.java", "class A {}\n")}, "key F5\nframe 200\ndump\n");
  panel = Bytes(r.Last()["panel"]);
  EXPECT_EQ(r.Last()["mode"], 11);
  EXPECT_EQ(panel.substr(0, panel.find('\n') + 1), " javac was not found on the PATH. \n");
  EXPECT_NE(panel.find("$ java -cp [THIS path] THIS"), std::string::npos);

  // The example as it stands builds and runs with the real tools.
  Set("PATH", (dir + "bin:" + tools).c_str());
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  std::filesystem::remove(dir + "make");
  r = RunScript({File("a.c", example)}, "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Last()["spawned"].size(), 1u) << Bytes(r.Last()["panel"]);
  EXPECT_EQ(RunStarted(r.Last()["spawned"][0]), "hi\n\n(exit code 0) Press Enter to close this window.");
}

TEST_F(LinuxTools, JavaCompilesThenRunsInATerminal) {
  if (!Have("javac") || !Have("java")) GTEST_SKIP() << "no JDK (javac, java) on the PATH: the Java rules were not run";
  std::string source = File("Hello.java", "class Hello {\n  public static void main(String[] a) {\n"
                                          "    System.out.println(\"hi\")\n  }\n}\n");
  // Wide enough for javac's full path and the line number after it.
  RunResult r = RunScript({"--size", "1900x600", source}, "key F5\nframe 200\ndump\nkey Enter\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps[0]["mode"], 14) << Bytes(r.Dumps[0]["panel"]);
  EXPECT_EQ(r.Dumps[1]["cursor"], At(2, 4));
  r = RunScript({source}, "key Down Down End ;\nkey F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Last()["spawned"].size(), 1u) << Bytes(r.Last()["panel"]);
  Json start = TerminalStart(dir + "bin/x-terminal-emulator");
  std::string folder = dir.substr(0, dir.size() - 1);
  for (const std::string& argument : {std::string("java"), std::string("-cp"), folder, std::string("Hello")})
    start.push_back(argument);
  EXPECT_EQ(r.Last()["spawned"][0], start);
  EXPECT_EQ(RunStarted(start), "hi\n\n(exit code 0) Press Enter to close this window.");
}

// The row of the panel's text that holds `text` (rows counted from the
// frame's top edge, which is row 0).
int RowOf(const std::string& panel, const std::string& text) {
  size_t at = panel.find(text);
  return at == std::string::npos ? -1 : static_cast<int>(std::count(panel.begin(), panel.begin() + at, '\n'));
}

// Whether the dump's build messages hold `file`, `line`, `column`.
bool Lists(const Json& messages, const std::string& file, int line, int column) {
  return std::find(messages.begin(), messages.end(), Json::array({file, line, column})) != messages.end();
}

TEST_F(LinuxTools, AProjectsMakefileBuildsAndItsMessagesOpenTheFilesTheyName) {
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  // Two files, the error in the header; no in-line makefile.
  File("Makefile", "prog: main.c b.h\n\tcc -Wall -o prog main.c\n");
  std::string header = File("b.h", "static int f(void) {\n  return x;\n}\n");
  std::string main = File("main.c", "#include \"b.h\"\nint main(void) {\n  return f() + y;\n}\n");
  RunResult r = RunScript({"--size", "1900x600", main}, "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Last()["mode_name"], "output_panel_stderr") << Bytes(r.Last()["panel"]);
  std::string panel = Bytes(r.Last()["panel"]);
  // The bar starts on the first message ("In file included from main.c:1:").
  int down = RowOf(panel, "b.h:2:10: error") - RowOf(panel, "main.c:1:");
  ASSERT_GT(down, 0) << panel;
  Json messages = r.Last()["build_messages"];
  EXPECT_TRUE(Lists(messages, header, 2, 10)) << messages;
  EXPECT_TRUE(Lists(messages, main, 3, 16)) << messages;
  // make's own "*** [Makefile:2: prog] Error 1" names the recipe's line in
  // the Makefile, not a line of the document.
  EXPECT_TRUE(Lists(messages, dir + "Makefile", 2, 0)) << messages;

  // Enter lands in the header at gcc's line and column, F8 steps on to the
  // next message in main.c (past the header's note, when gcc gives one),
  // and F2 goes back to the header.
  auto headerAt = std::find(messages.begin(), messages.end(), Json::array({header, 2, 10}));
  auto mainAt = std::find(headerAt, messages.end(), Json::array({main, 3, 16}));
  ASSERT_NE(mainAt, messages.end()) << messages;
  std::string downs, steps;
  for (int i = 0; i < down; ++i) downs += "key Down\n";
  for (auto m = headerAt; m != mainAt; ++m) steps += "key F8\n";
  r = RunScript({"--size", "1900x600", main},
                "key F5\nframe 200\n" + downs + "key Enter\nframe\ndump\n" + steps + "frame\ndump\nkey F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 3u);
  EXPECT_EQ(Bytes(r.Dumps[0]["file"]), header) << Bytes(r.Dumps[0]["status"]);
  EXPECT_EQ(r.Dumps[0]["cursor"], At(1, 9));
  EXPECT_EQ(Bytes(r.Dumps[1]["file"]), main);
  EXPECT_EQ(r.Dumps[1]["cursor"], At(2, 15));
  EXPECT_EQ(Bytes(r.Last()["file"]), header);
}

TEST_F(LinuxTools, ADocumentIsSavedBeforeAMessageOpensAnotherFileOrTheJumpIsRefused) {
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  File("Makefile", "prog: main.c b.h\n\tcc -Wall -o prog main.c\n");
  std::string header = File("b.h", "static int f(void) {\n  return x;\n}\n");
  const std::string code = "#include \"b.h\"\nint main(void) {\n  return f();\n}\n";
  // Changed after the build: saved, then the header opens.
  std::string main = File("main.c", code);
  RunResult r = RunScript({"--size", "1900x600", main}, "key F5\nframe 200\nkey Esc\nframe\nkey End\ntype //\nkey F8 F8\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), header) << Bytes(r.Last()["status"]);
  EXPECT_EQ(ReadFile(main).substr(0, 16), "#include \"b.h\"//");

  // Not loaded whole: not saved over, so the jump is refused and says so.
  std::string big = code + "/*" + std::string(200000, 'z') + "*/\n";
  main = File("main.c", big);
  r = RunScript({"--store", "262144", "--size", "1900x600", main},
                "key F5\nframe 200\nkey Esc\nframe\ntype q\nkey F8 F8\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), main);
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Not opened b.h: this file was not loaded whole, so it is not saved over", 0),
            0u)
      << Bytes(r.Last()["status"]);
  EXPECT_EQ(ReadFile(main), big);
}

TEST_F(LinuxTools, TheMakefileUpTheTreeAndMakesBuiltInRule) {
  if (!Have("make") || !Have("cc")) GTEST_SKIP() << "GNU make or cc is not installed";
  // The Makefile two folders up runs make again in the source's folder,
  // which says "Entering directory": gcc's relative names resolve there.
  std::filesystem::create_directories(dir + "proj/src/deep");
  File("proj/Makefile", "all:\n\t$(MAKE) -C src/deep -f \"$(CURDIR)/rules.mk\"\n");
  File("proj/rules.mk", "x.o: x.c y.h\n\tcc -c x.c -o x.o\n");
  std::string header = File("proj/src/deep/y.h", "int g(void) { return z; }\n");
  std::string source = File("proj/src/deep/x.c", "#include \"y.h\"\nint h(void) { return g(); }\n");
  RunResult r = RunScript({"--size", "1900x600", source}, "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Last()["mode_name"], "output_panel_stderr") << Bytes(r.Last()["panel"]);
  Json messages = r.Last()["build_messages"];
  EXPECT_TRUE(Lists(messages, header, 1, 22)) << messages;
  EXPECT_TRUE(Lists(messages, source, 1, 0)) << messages;

  // A C file alone in its folder: make's built-in rule, with the flags of
  // a debug build, then the program in the terminal.
  std::filesystem::create_directories(dir + "alone");
  std::string hello = File("alone/hello.c", "#include <stdio.h>\nint main(void) { puts(\"hi\"); return 0; }\n");
  r = RunScript({hello}, "key F5\nframe 200\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Last()["spawned"].size(), 1u) << Bytes(r.Last()["panel"]);
  Json start = TerminalStart(dir + "bin/x-terminal-emulator");
  start.push_back(dir + "alone/hello");
  EXPECT_EQ(r.Last()["spawned"][0], start);
  EXPECT_EQ(RunStarted(start), "hi\n\n(exit code 0) Press Enter to close this window.");
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Built hello.c, started hello ", 0), 0u);

  // Neither a makefile nor a C file: the panel says what was looked for.
  std::string notes = File("alone/notes.txt", "x\n");
  r = RunScript({notes}, "key F5\nframe 200\ndump\n");
  EXPECT_EQ(r.Last()["mode"], 11);
  std::string panel = Bytes(r.Last()["panel"]);
  EXPECT_EQ(panel.rfind(" Looked for: an in-line makefile, ", 0), 0u) << panel;
  EXPECT_NE(panel.find(" \xBA #if 0 //$ make -f a.c "), std::string::npos) << panel;
}

TEST_F(LinuxTools, TheTerminalIsFoundInItsOrder) {
  struct Case {
    const char* Name;
    bool Emulator, Xterm;
    const char* Terminal;
    std::string Chosen;  // empty: none
  };
  const Case cases[] = {
      {"x-terminal-emulator first", true, true, "myterm", dir + "bin/x-terminal-emulator"},
      {"then TERMINAL", false, true, "myterm", "myterm"},
      {"empty TERMINAL", false, true, "", dir + "bin/xterm"},
      {"then xterm", false, true, nullptr, dir + "bin/xterm"},
      {"none", false, false, nullptr, ""},
  };
  Set("PATH", (dir + "bin").c_str());
  for (const Case& c : cases) {
    std::filesystem::remove(dir + "bin/x-terminal-emulator");
    std::filesystem::remove(dir + "bin/xterm");
    if (c.Emulator) Script("bin/x-terminal-emulator", "");
    if (c.Xterm) Script("bin/xterm", "");
    Set("TERMINAL", c.Terminal);
    Headless.Spawned.clear();
    const char* arguments[] = {"/p q/prog", "a b", nullptr};
    EXPECT_EQ(StartInTerminal(arguments), !c.Chosen.empty()) << c.Name;
    if (c.Chosen.empty()) {
      EXPECT_TRUE(Headless.Spawned.empty()) << c.Name;
      continue;
    }
    ASSERT_EQ(Headless.Spawned.size(), 1u) << c.Name;
    Json start = TerminalStart(c.Chosen);
    start.push_back("/p q/prog");
    start.push_back("a b");
    EXPECT_EQ(Json(Headless.Spawned[0]), start) << c.Name;
  }
}

TEST(ToolOutput, Utf8IsShownAsCp437) {
  struct Case {
    const char* Name;
    std::string In, Out;
  };
  const Case cases[] = {
      {"ASCII and line ends", "a.c:1:2: x\r\n\ty", "a.c:1:2: x\r\n\ty"},
      {"curly quotes", "\xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x9Cy\xE2\x80\x9D", "'x' \"y\""},
      {"CP437 letters and box", "caf\xC3\xA9 \xE2\x95\x90 \xC2\xB5", "caf\x82 \xCD \xE6"},
      {"no CP437 form", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x98\xBA", "? ? ?"},  // euro, emoji, a control symbol
      {"stray continuation", "a\x80" "b", "a?b"},
      {"bad lead bytes", "\xC0\x80\xC1\xBF\xF5\x80", "??????"},
      {"surrogate and beyond", "\xED\xA0\x80|\xF4\x90\x80\x80", "???|????"},
      {"cut short", "x\xE2\x80", "x??"},
      {"cut by ASCII", "\xE2\x80" "a", "??a"},
  };
  for (const Case& c : cases) {
    std::string text = c.In;
    int32_t length = Utf8ToCp437InPlace(text.data());
    EXPECT_EQ(std::string(text.c_str(), static_cast<size_t>(length)), c.Out) << c.Name;
    EXPECT_EQ(text.c_str()[length], 0) << c.Name;
  }
}

}  // namespace
