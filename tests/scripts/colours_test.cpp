// Colouring through the user's keys: the language a file is coloured in,
// Alt+C and what the status line says.
#include <gtest/gtest.h>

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
