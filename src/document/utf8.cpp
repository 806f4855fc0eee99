#include "document/utf8.h"

#include <cstring>

Utf8Char DecodeUtf8(const uint8_t* bytes, int64_t length) {
  uint8_t b = bytes[0];
  if (b < 0x80) return {b, 1, true};
  int32_t need;
  uint32_t code, least;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1, code = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2, code = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3, code = b & 0x07, least = 0x10000;
  } else {
    return {b, 1, false};
  }
  if (length <= need) return {b, 1, false};
  for (int32_t i = 1; i <= need; i++) {
    if ((bytes[i] & 0xC0) != 0x80) return {b, 1, false};
    code = code << 6 | (bytes[i] & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {b, 1, false};
  return {code, need + 1, true};
}

int32_t EncodeUtf8(uint32_t code, uint8_t* out) {
  if (code < 0x80) {
    out[0] = static_cast<uint8_t>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | code >> 6);
    out[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | code >> 12);
    out[1] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 3;
  }
  if (code > 0x10FFFF) return 0;
  out[0] = static_cast<uint8_t>(0xF0 | code >> 18);
  out[1] = static_cast<uint8_t>(0x80 | (code >> 12 & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
  return 4;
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
