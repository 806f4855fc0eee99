// The command line: wide text to UTF-8, split into arguments in place.
#pragma once

#include <cstddef>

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
