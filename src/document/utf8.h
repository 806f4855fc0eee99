// UTF-8: one character decoded with its validity, a code point encoded, a
// whole run checked. Valid means the shortest form of a scalar value
// (no surrogates, nothing past U+10FFFF).
#pragma once

#include <cstdint>

struct Utf8Char {
  uint32_t Code;   // the code point; for an invalid byte, that byte
  int32_t Length;  // bytes taken: 1 for an invalid byte
  bool Valid;
};

// The character at the start of `bytes` (length at least 1). A byte that
// does not start a valid sequence of at most `length` bytes is one invalid
// character of its own.
Utf8Char DecodeUtf8(const uint8_t* bytes, int64_t length);

constexpr int32_t MaxUtf8Bytes = 4;
// Writes the UTF-8 form of `code` to `out` and returns its length; 0 (and
// nothing written) for a surrogate or a value past U+10FFFF.
int32_t EncodeUtf8(uint32_t code, uint8_t* out);

// Whether the whole run is valid UTF-8.
bool IsValidUtf8(const uint8_t* bytes, int64_t length);
// Whether the run holds a byte of 0x80 or above.
bool HasNonAscii(const uint8_t* bytes, int64_t length);
