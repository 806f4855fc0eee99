// Colouring through the user's keys: the language a file is coloured in,
// Alt+C and what the status line says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "harness.h"

namespace {

TEST(Colours, TheDumpNamesTheLanguageAndAltCTurnsItOffAndOn) {
  std::string folder = FreshFolder();
  struct Case {
    const char* name;
    const char* text;
    const char* language;
  } cases[] = {
      {"main.c", "int main;\n", "C"},
      {"Makefile", "all:\n", "Makefile"},
      {"run", "#!/bin/sh\necho\n", "Shell"},
      {"notes.txt", "int x;\n", ""},
  };
  for (const Case& c : cases) {
    WriteFile(folder + c.name, c.text);
    RunResult run = RunScript({folder + c.name}, "frame\ndump\nkey Alt+c\nframe\ndump\nkey Alt+c\nframe\ndump\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Dumps.size(), 3u);
    EXPECT_EQ(run.Dumps[0]["syntax"], c.language) << c.name;
    EXPECT_EQ(run.Dumps[1]["syntax"], "") << c.name;
    EXPECT_EQ(run.Dumps[1]["status"].get<std::string>().substr(0, 11), "Colours off") << c.name;
    EXPECT_EQ(run.Dumps[2]["syntax"], c.language) << c.name;
    std::string on = c.language[0] ? std::string("Colours on (") + c.language + ")"
                                   : std::string("Colours on (no language for this file)");
    EXPECT_EQ(run.Dumps[2]["status"].get<std::string>().substr(0, on.size()), on) << c.name;
    // The text is not touched.
    EXPECT_EQ(run.Dumps[2]["modified"], false) << c.name;
  }
}

TEST(Colours, SavingUnderANewNameColoursInItsLanguage) {
  std::string folder = FreshFolder();
  WriteFile(folder + "a.txt", "x = 1\n");
  RunResult run = RunScript({folder + "a.txt"}, "frame\ndump\nkey Alt+f\nframe\nanswer " + folder + "a.py\nkey a\nframe\ndump\n");
  ASSERT_EQ(run.Status, 0) << run.Err;
  ASSERT_EQ(run.Dumps.size(), 2u);
  EXPECT_EQ(run.Dumps[0]["syntax"], "");
  EXPECT_EQ(run.Dumps[1]["file"], folder + "a.py");
  EXPECT_EQ(run.Dumps[1]["syntax"], "Python");
}

}  // namespace

namespace {

// Alt+C and Alt+N write `syntax` and `numbers` into yoz.ini as they flip
// (its other lines kept), and the next start begins with them.
TEST(Colours, ColoursAndNumbersLastFromRunToRun) {
  std::string program = FreshFolder();
  mkdir((program + "portable").c_str(), 0777);
  std::string settings = program + "portable/yoz.ini";
  WriteFile(settings, "; kept\n[yoz]\nother=640\n");
  WriteFile(program + "a.c", "int x;\n");
  std::vector<std::string> args = {"--program-dir", program, program + "a.c"};
  RunResult first = RunScript(args, "frame\ndump\nkey Alt+c\nframe\nkey Alt+n\nframe\n");
  ASSERT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Dumps[0]["syntax"], "C");
  EXPECT_EQ(first.Dumps[0]["gutter"], 0);
  std::string ini = ReadFile(settings);
  EXPECT_NE(ini.find("; kept\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("other=640\n"), std::string::npos) << ini;
  // The pretend window's placement is written at shutdown, as the Linux
  // program writes its window's.
  EXPECT_NE(ini.find("wndw=800\nwndh=600\nmaxi=1\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("syntax=0\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("numbers=1\n"), std::string::npos) << ini;
  RunResult second = RunScript(args, "frame\ndump\nkey Alt+c\nframe\nkey Alt+n\nframe\n");
  ASSERT_EQ(second.Status, 0) << second.Err;
  EXPECT_EQ(second.Dumps[0]["syntax"], "");
  EXPECT_EQ(second.Dumps[0]["gutter"], 2);
  ini = ReadFile(settings);
  EXPECT_NE(ini.find("syntax=1\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("numbers=0\n"), std::string::npos) << ini;
}

}  // namespace
