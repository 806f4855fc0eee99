#include "app/command_line.h"

#include <cstdint>

// Encodes one code point; returns the byte count (1 to 4).
static size_t EncodeUtf8(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

size_t ConvertCommandLine(const char16_t* text, char* out, size_t capacity) {
  size_t length = 0;
  if (capacity == 0) return 0;
  for (size_t i = 0; text && text[i] != 0; i++) {
    uint32_t cp = text[i];
    // A surrogate pair is one code point; a lone surrogate stands for itself.
    if (cp >= 0xD800 && cp < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      i++;
    }
    char bytes[4];
    size_t n = EncodeUtf8(cp, bytes);
    if (length + n > capacity - 1) break;
    for (size_t k = 0; k < n; k++) out[length++] = bytes[k];
  }
  out[length] = 0;
  return length;
}

int SplitArguments(char* text, char** args, int maxArgs) {
  int count = 0;
  bool inside = false, quoted = false, quoteToggle = false;
  char* start = nullptr;
  // Closes the open argument at `end` (the separator or the terminator).
  auto close = [&](char* end) {
    if (quoted && end > start && end[-1] == '"') end[-1] = 0;
  };
  char* p = text;
  for (; *p; p++) {
    bool separator = (*p == ' ' || *p == '\t') && !quoteToggle;
    if (*p == '"') quoteToggle = !quoteToggle;
    if (!inside) {
      if (separator) continue;
      inside = true;
      quoted = (*p == '"');
      start = quoted ? p + 1 : p;
      if (count < maxArgs) args[count] = start;
      count++;
    } else if (separator) {
      close(p);
      *p = 0;
      inside = false;
    }
  }
  if (inside) close(p);
  return count;
}

// The decimal number that ends at `end` (exclusive), after a colon; its
// start in *start. False when there is none or it is too large.
static bool NumberBefore(const char* text, size_t end, size_t* start, int32_t* value) {
  size_t begin = end;
  while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') begin--;
  if (begin == end || end - begin > 9 || begin == 0 || text[begin - 1] != ':') return false;
  int32_t number = 0;
  for (size_t i = begin; i < end; i++) number = number * 10 + (text[i] - '0');
  *value = number;
  *start = begin - 1;
  return true;
}

bool SplitFilePosition(const char* argument, FilePosition* position) {
  size_t length = 0;
  while (argument[length]) length++;
  size_t colon = 0;
  int32_t last = 0;
  if (!NumberBefore(argument, length, &colon, &last)) return false;
  FilePosition found;
  found.Line = last;
  size_t earlier = 0;
  int32_t first = 0;
  if (NumberBefore(argument, colon, &earlier, &first)) {
    found.Line = first;
    found.Column = last;
    colon = earlier;
  }
  if (colon == 0) return false;
  found.NameLength = colon;
  *position = found;
  return true;
}
