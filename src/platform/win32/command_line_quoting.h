// The quoting rules of a Windows command line: CreateProcess takes one line,
// which the child's start-up code splits back into its arguments, so each
// argument is quoted so that it comes back whole.
#pragma once

#include <string>

// Appends `argument` to `line`, after a space when the line is not empty,
// quoted when it is empty or holds a blank or a quote, so
// that the child's start-up code gives it back unchanged: blanks separate,
// double quotes group, 2n backslashes before a quote give n backslashes,
// 2n + 1 give n and a literal quote, other backslashes are literal.
inline void AppendQuotedArgument(std::string& line, const std::string& argument) {
  if (!line.empty()) line += ' ';
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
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

// The command line of `arguments` (argument 0 first, ending in nullptr).
inline std::string QuotedCommandLine(const char* const* arguments) {
  std::string line;
  for (const char* const* argument = arguments; *argument; ++argument) AppendQuotedArgument(line, *argument);
  return line;
}
