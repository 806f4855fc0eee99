// The quoting rules of a Windows command line, both ways: the headless
// runner splits a command line by them, and the Windows SpawnProgram quotes
// its arguments by them so that the child's start-up code splits them back.
#pragma once

#include <string>
#include <vector>

// Splits `text` into arguments: blanks (space, TAB) separate, double quotes
// group, 2n backslashes before a quote give n backslashes (and the quote
// groups), 2n + 1 give n and a literal quote; other backslashes are literal.
inline std::vector<std::string> SplitWindowsCommandLine(const char* text) {
  std::vector<std::string> arguments;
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

// Appends `argument` to `line`, after a space when the line is not empty,
// quoted when it is empty or holds a blank or a quote (or `always`), so
// that SplitWindowsCommandLine gives it back unchanged.
inline void AppendQuotedArgument(std::string& line, const std::string& argument, bool always = false) {
  if (!line.empty()) line += ' ';
  if (!always && !argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
    line += argument;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');  // before the closing quote
  line += '"';
}
