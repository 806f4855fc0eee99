#include "document/utf8.h"

#include <cstring>

#include "platform/cp437_unicode.h"

// The one decoder and encoder of the program (the platform's) with the
// document's view of validity.
Utf8Char DecodeUtf8(const uint8_t* bytes, int64_t length) {
  size_t at = 0;
  char32_t code = ReadUtf8(bytes, static_cast<size_t>(length), &at);
  if (code == InvalidUtf8) return {bytes[0], 1, false};
  return {static_cast<uint32_t>(code), static_cast<int32_t>(at), true};
}

int32_t EncodeUtf8(uint32_t code, uint8_t* out) {
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return static_cast<int32_t>(WriteUtf8(code, out));
}

// Eight bytes at a time while they are all ASCII: most text is.
static int64_t AsciiPrefix(const uint8_t* bytes, int64_t length) {
  int64_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (i < length && bytes[i] < 0x80) i++;
  return i;
}

bool HasNonAscii(const uint8_t* bytes, int64_t length) { return AsciiPrefix(bytes, length) < length; }

bool IsValidUtf8(const uint8_t* bytes, int64_t length) {
  int64_t i = 0;
  while (i < length) {
    i += AsciiPrefix(bytes + i, length - i);
    if (i == length) break;
    Utf8Char c = DecodeUtf8(bytes + i, length - i);
    if (!c.Valid) return false;
    i += c.Length;
  }
  return true;
}
