#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

std::vector<std::string> Split(std::string text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  char* args[MaxArguments];
  int count = SplitArguments(buffer.data(), args, MaxArguments);
  std::vector<std::string> out;
  for (int i = 0; i < count && i < MaxArguments; i++) out.push_back(args[i]);
  return out;
}

TEST(CommandLine, SplitsArgumentsByTheQuoteRules) {
  struct Case {
    const char* Line;
    std::vector<std::string> Expected;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a.c", {"a.c"}},
      {"a.c b.c", {"a.c", "b.c"}},
      {"\"C:\\My Files\\a.c\"", {"C:\\My Files\\a.c"}},
      {"  \"x y\"  z", {"x y", "z"}},
      {"\"ab\"cd", {"ab\"cd"}},          // the closing quote stands before the end: kept
      {"\"ab\"cd e", {"ab\"cd", "e"}},
      {"a\"b c\"d", {"a\"b c\"d"}},       // quotes inside a plain argument stay
      {"\"\"", {""}},
      {"\"open", {"open"}},
      {"x\t\"y z\"", {"x", "y z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.Line), c.Expected) << "line: " << c.Line;
}

TEST(CommandLine, CountsArgumentsBeyondTheTable) {
  std::string line;
  for (int i = 0; i < 300; i++) line += "x ";
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back(0);
  char* args[MaxArguments];
  EXPECT_EQ(SplitArguments(buffer.data(), args, MaxArguments), 300);
  EXPECT_STREQ(args[0], "x");
}

TEST(CommandLine, ConvertsUtf16ToUtf8) {
  char out[CommandLineBytes];
  const char16_t text[] = u"a\u00e9\u20ac\U0001F600";
  EXPECT_EQ(ConvertCommandLine(text, out, sizeof out), 10u);
  EXPECT_STREQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // A lone surrogate is encoded as its own code point.
  const char16_t lone[] = {0xD800, u'x', 0};
  ConvertCommandLine(lone, out, sizeof out);
  EXPECT_STREQ(out, "\xED\xA0\x80x");
}

TEST(CommandLine, CutsBeforeTheFirstCodePointThatDoesNotFit) {
  // 2046 ASCII bytes leave one byte before byte 2047: a two-byte letter
  // does not fit, and the text ends there.
  std::u16string text(2046, u'a');
  text += u"\u00e9b";
  char out[CommandLineBytes];
  EXPECT_EQ(ConvertCommandLine(text.c_str(), out, sizeof out), 2046u);
  text = std::u16string(2045, u'a') + u"\u00e9b";
  EXPECT_EQ(ConvertCommandLine(text.c_str(), out, sizeof out), 2047u);
  EXPECT_EQ(out[2047], 0);
}

}  // namespace
