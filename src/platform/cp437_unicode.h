// The editor's bytes are CP437 characters; other programs exchange Unicode.
// This table and its inverse turn one into the other at the boundary (the
// clipboard, and any front end or tool output that speaks Unicode). Header
// only, so every platform can use it without a library of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The character each byte shows as. Bytes 9, 10 and 13 stay TAB, LF and CR
// (line structure in exchanged text) and 0 stays 0 (the end of a C text);
// the other control bytes are the symbols the font draws for them.
inline constexpr char16_t Cp437ToUnicode[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x0009, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace cp437_detail {
struct Pair {
  char32_t Code;
  uint8_t Byte;
};
// Every code point with a CP437 form, sorted: the table's 256, plus the C0
// controls and DEL, which come in as the bytes of the same value.
inline constexpr std::array<Pair, 256 + 30> SortedCodes = [] {
  std::array<Pair, 256 + 30> pairs{};
  size_t n = 0;
  for (int b = 0; b < 256; b++) pairs[n++] = {Cp437ToUnicode[b], static_cast<uint8_t>(b)};
  for (int c = 1; c < 0x20; c++)
    if (c != 9 && c != 10 && c != 13) pairs[n++] = {static_cast<char32_t>(c), static_cast<uint8_t>(c)};
  pairs[n++] = {0x7F, 0x7F};
  std::sort(pairs.begin(), pairs.end(), [](Pair a, Pair b) { return a.Code < b.Code; });
  return pairs;
}();
}  // namespace cp437_detail

// The byte that shows `code`, or '?' when CP437 has no such character.
inline uint8_t UnicodeToCp437(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<uint8_t>(code);
  const auto& codes = cp437_detail::SortedCodes;
  auto at = std::lower_bound(codes.begin(), codes.end(), code,
                             [](cp437_detail::Pair p, char32_t c) { return p.Code < c; });
  return at != codes.end() && at->Code == code ? at->Byte : '?';
}

// Writes the `n` bytes as `n` UTF-16 units at `out` (every CP437 character
// lies in the Basic Multilingual Plane).
inline void Cp437ToUtf16(const uint8_t* bytes, size_t n, char16_t* out) {
  for (size_t i = 0; i < n; i++) out[i] = Cp437ToUnicode[bytes[i]];
}

// Writes `n` UTF-16 units as CP437 bytes at `out` (room for n bytes) and
// returns how many it wrote: one per character, a surrogate pair being one
// character, and '?' for each character with no CP437 form (a lone
// surrogate included), counted in *unmapped when given.
inline size_t Utf16ToCp437(const char16_t* text, size_t n, uint8_t* out, size_t* unmapped = nullptr) {
  size_t written = 0;
  for (size_t i = 0; i < n; i++) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      i++;  // outside the plane: no CP437 form
      c = '?';
    } else if (c >= 0xD800 && c < 0xE000) {
      c = '?';
    }
    out[written] = UnicodeToCp437(c);
    if (unmapped && out[written] == '?' && text[i] != '?') ++*unmapped;
    written++;
  }
  return written;
}

// ---- UTF-8 at the boundary -------------------------------------------------

// The character of UTF-8 `text` at *at (advanced past it); InvalidUtf8 (one
// byte taken) where no valid sequence starts.
inline constexpr char32_t InvalidUtf8 = 0xFFFFFFFF;
inline char32_t ReadUtf8(const uint8_t* text, size_t n, size_t* at) {
  uint8_t b = text[*at];
  int extra = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
  if (extra < 0 || n - *at <= static_cast<size_t>(extra)) {
    ++*at;
    return extra == 0 ? b : InvalidUtf8;
  }
  char32_t code = extra == 0 ? b : b & (0x3F >> extra);
  for (int i = 1; i <= extra; i++) {
    uint8_t next = text[*at + i];
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return InvalidUtf8;
    }
    code = code << 6 | (next & 0x3F);
  }
  static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < Smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++*at;
    return InvalidUtf8;
  }
  *at += static_cast<size_t>(extra) + 1;
  return code;
}

// Writes the UTF-8 form of `code` (a scalar value) and returns its length.
inline size_t WriteUtf8(char32_t code, uint8_t* out) {
  if (code < 0x80) {
    out[0] = static_cast<uint8_t>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | code >> 6);
    out[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | code >> 12);
    out[1] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<uint8_t>(0xF0 | code >> 18);
  out[1] = static_cast<uint8_t>(0x80 | (code >> 12 & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
  return 4;
}

// Writes the `n` CP437 bytes as UTF-8 at `out` (room for 3 n bytes) and
// returns its length.
inline size_t Cp437ToUtf8(const uint8_t* bytes, size_t n, uint8_t* out) {
  size_t written = 0;
  for (size_t i = 0; i < n; i++) written += WriteUtf8(Cp437ToUnicode[bytes[i]], out + written);
  return written;
}

// Writes UTF-8 `text` as CP437 bytes at `out` (room for n bytes) and returns
// how many it wrote. Each character CP437 lacks (an invalid byte included)
// becomes '?' and is counted in *unmapped.
inline size_t Utf8ToCp437(const uint8_t* text, size_t n, uint8_t* out, size_t* unmapped) {
  size_t written = 0;
  for (size_t at = 0; at < n;) {
    char32_t code = ReadUtf8(text, n, &at);
    uint8_t byte = code == InvalidUtf8 ? '?' : UnicodeToCp437(code);
    if (byte == '?' && code != '?') ++*unmapped;
    out[written++] = byte;
  }
  return written;
}
