#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "syntax/languages.h"
#include "syntax/line_states.h"

namespace {

std::vector<std::string> Lines;

LineText ReadLine(int32_t line) {
  const std::string& s = Lines[static_cast<size_t>(line)];
  return {reinterpret_cast<const uint8_t*>(s.data()), static_cast<int32_t>(s.size())};
}

// The state at a line's start, lexed from line 0.
LineState StateFromTop(int32_t language, int32_t line) {
  LineState state = StartState;
  for (int32_t i = 0; i < line; i++) {
    LineText t = ReadLine(i);
    state = LexLine(language, t.Bytes, t.Length, state, nullptr);
  }
  return state;
}

TEST(SyntaxStates, FollowRandomEditsAsALexFromTheTopDoes) {
  const char* pieces[] = {"/*", "*/", "\"", "'", "`", "\"\"\"", "'''", "#if 0", "#if 1", "#ifdef X",
                          "#endif", "#else", "#elif 1", "int x;", "// c", "# c", "\\", "@\"", " ", "x"};
  const char* files[] = {"a.c", "a.py", "a.sh", "a.cs", "a.js", "a.rs", "CMakeLists.txt"};
  std::mt19937 random(37);
  for (const char* file : files) {
    int32_t language = DetectLanguage(file, "");
    Lines.assign(1000, "int a;");
    SetStatesLanguage(language);
    for (int step = 0; step < 400; step++) {
      auto any = [&](size_t n) { return static_cast<int32_t>(random() % n); };
      std::string text;
      for (int k = any(4); k >= 0; k--) text += pieces[any(std::size(pieces))];
      int32_t at = any(Lines.size());
      switch (any(3)) {
        case 0: Lines[static_cast<size_t>(at)] = text; break;
        case 1: Lines.insert(Lines.begin() + at, static_cast<size_t>(any(300) + 1), text); break;
        default:
          if (Lines.size() > 1)
            Lines.erase(Lines.begin() + at, Lines.begin() + std::min<size_t>(Lines.size() - 1, at + any(300) + 1));
      }
      ForgetStatesFrom(at);
      // A view's lines in turn, and a line far off.
      int32_t top = any(Lines.size());
      for (int32_t line = top; line < std::min<int32_t>(top + 5, static_cast<int32_t>(Lines.size())); line++)
        ASSERT_EQ(StateAtLine(line, ReadLine), StateFromTop(language, line)) << file << " step " << step;
      int32_t far = any(Lines.size());
      ASSERT_EQ(StateAtLine(far, ReadLine), StateFromTop(language, far)) << file << " step " << step;
    }
  }
}

TEST(SyntaxStates, AnOpenedCommentReachesFarDownAndClosingItEndsThere) {
  int32_t c = DetectLanguage("a.c", "");
  Lines.assign(20000, "int x;");
  SetStatesLanguage(c);
  constexpr int32_t Far = 10000;
  EXPECT_EQ(ModeOf(StateAtLine(Far, ReadLine)), InCode);
  struct Step {
    int32_t line;
    const char* text;
    uint32_t mode;  // at the far line afterwards
  } steps[] = {
      {0, "/* open", InBlockComment}, {5, "x */", InCode}, {5, "int x;", InBlockComment}, {0, "int x;", InCode},
  };
  for (const Step& s : steps) {
    Lines[static_cast<size_t>(s.line)] = s.text;
    ForgetStatesFrom(s.line);
    EXPECT_EQ(ModeOf(StateAtLine(Far, ReadLine)), s.mode) << s.text;
  }
  // An `#if 0` keeps its depth across the lines it covers.
  Lines[1] = "#if 0";
  Lines[2] = "#if X";
  ForgetStatesFrom(1);
  EXPECT_EQ(IfZeroDepthOf(StateAtLine(Far, ReadLine)), 2u);
}

}  // namespace
