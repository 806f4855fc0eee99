// The command line: wide text to UTF-8, split into arguments in place.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t CommandLineBytes = 2048;
constexpr int MaxArguments = 254;

// Converts the zero-terminated UTF-16 text to UTF-8 in `out` (capacity
// bytes, zero-terminated), stopping before a code point that does not fit.
// Returns the length written.
size_t ConvertCommandLine(const char16_t* text, char* out, size_t capacity);

// Splits `text` in place into at most `maxArgs` arguments following the
// quote rules of the command line. Returns the number of arguments found
// (which may exceed maxArgs; only the first maxArgs are stored).
int SplitArguments(char* text, char** args, int maxArgs);

// The place a compiler or a search tool writes after a file name:
// "FILE:LINE" or "FILE:LINE:COLUMN", decimal. Sets the file part and the
// numbers as written (column 0 when there is none); false for any other
// form, and when a number is out of range.
struct FilePosition {
  size_t NameLength = 0;  // bytes of the argument that name the file
  int32_t Line = 0, Column = 0;
};
bool SplitFilePosition(const char* argument, FilePosition* position);
