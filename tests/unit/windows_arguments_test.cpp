// The quoting of a CreateProcess command line, checked against a model of
// how a child's start-up code splits it.
#include "platform/win32/command_line_quoting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Splits `text` as the C start-up code of a Windows program does: blanks
// (space, TAB) separate, double quotes group, 2n backslashes before a quote
// give n backslashes (and the quote groups), 2n + 1 give n and a literal
// quote; other backslashes are literal.
Arguments SplitWindowsCommandLine(const char* text) {
  Arguments arguments;
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return arguments;
    std::string argument;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      size_t backslashes = 0;
      while (*p == '\\') ++backslashes, ++p;
      if (*p == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++p;
      } else {
        argument.append(backslashes, '\\');
        if (*p && (quoted || (*p != ' ' && *p != '\t'))) argument += *p++;
      }
    }
    arguments.push_back(std::move(argument));
  }
}

TEST(WindowsArguments, SplitsByTheQuotingRules) {
  struct Case {
    const char* Line;
    Arguments Expected;
  };
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"nmake -f \"C:\\my dir\\a.c\" /s /nologo", {"nmake", "-f", "C:\\my dir\\a.c", "/s", "/nologo"}},
      {"a\tb  c", {"a", "b", "c"}},
      {"\"\"", {""}},
      {"x \"\" y", {"x", "", "y"}},
      {"C:\\dir\\ tail\\\\", {"C:\\dir\\", "tail\\\\"}},        // backslashes alone are literal
      {"a\\\\\"b c\"", {"a\\b c"}},                              // 2n before a quote: n, and it groups
      {"a\\\\\\\"b c", {"a\\\"b", "c"}},                         // 2n+1: n and a literal quote
      {"\"a b\"c\" d\"", {"a bc d"}},                           // quotes toggle inside one argument
      {"\"open", {"open"}},                                      // an unclosed quote runs to the end
      {"\"\\\\\" x", {"\\", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.Line), c.Expected) << c.Line;
}

TEST(WindowsArguments, QuotingSurvivesTheSplitter) {
  const Arguments arguments = {
      "plain", "", "with space", "tab\there", "C:\\Program Files\\", "say \"hi\"", "\\\"", "end\\\\", "a\\b",
      "\"", "\\", "x\\\\\"y"};
  std::vector<const char*> list;
  for (const std::string& argument : arguments) list.push_back(argument.c_str());
  list.push_back(nullptr);
  std::string line = QuotedCommandLine(list.data());
  EXPECT_EQ(SplitWindowsCommandLine(line.c_str()), arguments) << line;
  std::string plain;
  AppendQuotedArgument(plain, "java.exe");
  AppendQuotedArgument(plain, "-cp");
  EXPECT_EQ(plain, "java.exe -cp");  // nothing quoted that needs no quotes
}

}  // namespace
