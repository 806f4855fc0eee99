#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "syntax/languages.h"
#include "syntax/lexer.h"

namespace {

// One letter per class, in the order of SyntaxClass.
constexpr char ClassLetters[] = ".KCSND";

char LetterOf(uint8_t attribute) {
  for (int c = 0; c < SyntaxClassCount; c++)
    if (SyntaxAttributes[c] == attribute) return ClassLetters[c];
  return '?';
}

// Lexes the lines in turn from the start state and spells each line's
// classes, one letter a byte.
std::vector<std::string> Classes(int32_t language, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  LineState state = StartState;
  for (const std::string& line : lines) {
    std::vector<uint8_t> cells(line.size() + 1, 0xFF);
    ClassWindow window{cells.data(), 0, static_cast<int64_t>(line.size())};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(line.data());
    LineState next = LexLine(language, bytes, static_cast<int32_t>(line.size()), state, &window);
    // The states alone come out the same without classes.
    EXPECT_EQ(next, LexLine(language, bytes, static_cast<int32_t>(line.size()), state, nullptr)) << line;
    EXPECT_TRUE(IsValidState(language, next)) << line;
    EXPECT_EQ(cells[line.size()], 0xFF) << "wrote past the window: " << line;
    std::string letters;
    for (size_t i = 0; i < line.size(); i++) letters += LetterOf(cells[i]);
    out.push_back(letters);
    state = next;
  }
  return out;
}

struct LexCase {
  const char* file;  // names the language
  std::vector<std::string> lines;
  std::vector<std::string> expected;  // . keyword comment string number directive
};

void RunCases(const std::vector<LexCase>& cases) {
  for (const LexCase& c : cases) {
    int32_t language = DetectLanguage(c.file, "");
    ASSERT_GE(language, 0) << c.file;
    EXPECT_EQ(Classes(language, c.lines), c.expected) << c.file << ": " << c.lines[0];
  }
}

TEST(SyntaxLexer, CAndCpp) {
  RunCases({
      {"a.c", {"int x = 0x1Fu;"}, {"KKK.....NNNNN."}},
      {"a.c", {"return"}, {"KKKKKK"}},
      {"a.c", {"interior int_x;"}, {"..............."}},
      {"a.cpp", {"x = 1.5e-3f + .5;"}, {"....NNNNNNN...NN."}},
      {"a.c", {"float h = 0x1p4;"}, {"KKKKK.....NNNNN."}},
      {"a.c", {"char c = '\\'';"}, {"KKKK.....SSSS."}},
      {"a.c", {"s = \"a\\\"b\";"}, {"....SSSSSS."}},
      {"a.c", {"s = \"abc", "int"}, {"....SSSS", "KKK"}},
      {"a.c", {"/* a /* b */ x"}, {"CCCCCCCCCCCC.."}},
      {"a.h", {"a /* b", "c */ d"}, {"..CCCC", "CCCC.."}},
      {"a.c", {"x; // int"}, {"...CCCCCC"}},
      {"a.c", {"#include <a.h> // x"}, {"DDDDDDDDDDDDDDDCCCC"}},
      {"a.c", {"  # define N 1"}, {"DDDDDDDDDDDDDD"}},
      {"a.c",
       {"#if 0", "#if X", "int a;", "#endif", "int b;", "#else", "int c;", "#endif"},
       {"CCCCC", "CCCCC", "CCCCCC", "CCCCCC", "CCCCCC", "DDDDD", "KKK...", "DDDDDD"}},
      {"a.c", {"#if 0 // off", "all: x", "#endif", "int"}, {"CCCCCCCCCCCC", "CCCCCC", "CCCCCC", "KKK"}},
      {"a.c", {"#if 01", "int"}, {"DDDDDD", "KKK"}},
  });
}

TEST(SyntaxLexer, JavaAndCSharp) {
  RunCases({
      {"A.java", {"long n = 0b101 + 1_000L;"}, {"KKKK.....NNNNN...NNNNNN."}},
      {"A.java", {"char c = '\\n';"}, {"KKKK.....SSSS."}},
      {"A.java", {"/** doc", " * int */ int"}, {"CCCCCCC", "CCCCCCCCC.KKK"}},
      {"a.cs", {"var s = @\"a\\\"; // x"}, {"KKK.....SSSSS..CCCC"}},
      {"a.cs", {"s = @\"a", "b\" + 1;"}, {"....SSS", "SS...N."}},
      {"a.cs", {"#region Main"}, {"DDDDDDDDDDDD"}},
  });
}

TEST(SyntaxLexer, JavaScriptAndTypeScript) {
  RunCases({
      {"a.js", {"let t = `a${x}", "b` + 1;"}, {"KKK.....SSSSSS", "SS...N."}},
      {"a.tsx", {"const interface_ = typeof x;"}, {"KKKKK..............KKKKKK..."}},
      {"a.mjs", {"s = 'it\\'s' // c"}, {"....SSSSSSS.CCCC"}},
  });
}

TEST(SyntaxLexer, GoAndRust) {
  RunCases({
      {"a.go", {"func f() { s := `raw\\` }"}, {"KKKK............SSSSSS.."}},
      {"a.go", {"x := 1e9 // int"}, {".....NNN.CCCCCC"}},
      {"a.rs", {"fn f<'a>(c: char) -> u8 { 'x' }"}, {"KK..........KKKK.....KK...SSS.."}},
      {"a.rs", {"'\\u{1F600}'"}, {"SSSSSSSSSSS"}},
      {"a.rs", {"let s = \"a", "b\";"}, {"KKK.....SS", "SS."}},
  });
}

TEST(SyntaxLexer, Python) {
  RunCases({
      {"a.py", {"def f(x): # hi"}, {"KKK.......CCCC"}},
      {"a.py", {"s = \"\"\"a", "b\"\"\"  # c"}, {"....SSSS", "SSSS..CCC"}},
      {"a.py", {"x = 'it\\'s'"}, {"....SSSSSSS"}},
      {"a.py", {"classes = None"}, {"..........KKKK"}},
      {"a.py", {"0xFF 1_000 3.14j"}, {"NNNN.NNNNN.NNNNN"}},
      {"a.py", {"s = 'open", "x"}, {"....SSSSS", "."}},
  });
}

TEST(SyntaxLexer, Shell) {
  RunCases({
      {"a.sh", {"echo \"$HOME\" $1 # c"}, {"KKKK.SSSSSSS.DD.CCC"}},
      {"a.bash", {"a=${x#y}"}, {"..DDDDDD"}},
      {"a.sh", {"x=a#b"}, {"....."}},
      {"a.sh", {"echo 'a", "b' fi"}, {"KKKK.SS", "SS.KK"}},
      {"a.sh", {"if [ $# -gt 0 ]; then"}, {"KK...DD.....N....KKKK"}},
  });
}

TEST(SyntaxLexer, MakefilesAndCMake) {
  RunCases({
      {"Makefile", {"all: main.o # x"}, {"DDDD........CCC"}},
      {"x.mk", {"CC := gcc"}, {"........."}},
      {"GNUmakefile", {"ifeq ($(A),1)"}, {"KKKK.......N."}},
      {"makefile", {"%.o: %.c", "\tcc -c $< # x"}, {"DDDD....", "..........CCC"}},
      {"CMakeLists.txt", {"SET(x \"a${y}b\") # c"}, {"KKK...SSSSSSSS..CCC"}},
      {"a.cmake", {"if(${A})"}, {"KK.DDDD."}},
      {"a.cmake", {"message(\"a", "b\")"}, {"KKKKKKK.SS", "SS."}},
  });
}

TEST(SyntaxLexer, IniAndJson) {
  RunCases({
      {"yoz.ini", {"[main]", "; c", "key=1 ; x", "a=b;c", "flag=on"},
       {"DDDDDD", "CCC", "....N.CCC", ".....", ".....KK"}},
      {"a.cfg", {"  [x] # y"}, {"..DDD.CCC"}},
      {"a.json", {"{\"a\": [1.5e3, true, null]}"}, {".SSS...NNNNN..KKKK..KKKK.."}},
      {"a.json", {"\"a\\\"b\": -1"}, {"SSSSSS...N"}},
  });
}

TEST(SyntaxLexer, WindowWritesOnlyItsCells) {
  int32_t c = DetectLanguage("a.c", "");
  std::string line = "int x; // note";
  uint8_t cells[6];
  memset(cells, 0xFF, sizeof cells);
  ClassWindow window{cells + 1, 2, 6};  // cells 2..5 of the line
  LexLine(c, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size()), StartState, &window);
  EXPECT_EQ(cells[0], 0xFF);
  EXPECT_EQ(cells[1], 0x0F);  // the t of int
  EXPECT_EQ(cells[2], 0x07);
  EXPECT_EQ(cells[5], 0xFF);
  // A window past the line's end is left alone.
  memset(cells, 0xFF, sizeof cells);
  ClassWindow beyond{cells, 20, 26};
  LexLine(c, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size()), StartState, &beyond);
  for (uint8_t b : cells) EXPECT_EQ(b, 0xFF);
}

TEST(SyntaxLanguages, DetectsByNameExtensionOrFirstLine) {
  struct Case {
    const char* path;
    const char* firstLine;
    const char* language;  // nullptr: none
  } cases[] = {
      {"src/a.c", "", "C"},         {"C:\\x\\b.hpp", "", "C"},     {"a.inl", "", "C"},
      {"A.java", "", "Java"},           {"p.cs", "", "C#"},                {"w.cjs", "", "JavaScript/TypeScript"},
      {"m.go", "", "Go"},               {"lib.rs", "", "Rust"},            {"t.py", "", "Python"},
      {"x/Makefile", "", "Makefile"},   {"GNUmakefile", "", "Makefile"},   {"rules.mak", "", "Makefile"},
      {"CMakeLists.txt", "", "CMake"},  {"a.cmake", "", "CMake"},          {"yoz.ini", "", "INI"},
      {"setup.cfg", "", "INI"},         {"a.json", "", "JSON"},            {"run", "#!/bin/sh", "Shell"},
      {"run", "#! /usr/bin/bash -e", "Shell"}, {"run", "#!/usr/bin/env dash", "Shell"},
      {"tool", "#!/usr/bin/env python3", "Python"}, {"run", "#!/bin/zsh", nullptr},
      {"notes.txt", "", nullptr},       {"Makefile.txt", "", nullptr},     {"", "", nullptr},
      {"makefile.c", "#!/bin/sh", "C"},
  };
  for (const Case& c : cases) {
    int32_t language = DetectLanguage(c.path, c.firstLine);
    if (!c.language) {
      EXPECT_EQ(language, -1) << c.path;
    } else {
      ASSERT_GE(language, 0) << c.path;
      EXPECT_STREQ(Languages[language].Name, c.language) << c.path;
    }
  }
}

}  // namespace
