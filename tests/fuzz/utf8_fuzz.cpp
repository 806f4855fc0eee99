// Fuzz target for the UTF-8 reading (clang's libFuzzer): any bytes step
// through as characters of 1 to 4 bytes; a valid character is the shortest
// form of a scalar value and encodes back to its bytes; the whole-run check
// agrees with the steps; the boundary's reader and its CP437 conversions
// agree with the document's decoder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/utf8.h"
#include "platform/cp437_unicode.h"

#define CHECK(condition) \
  do {                   \
    if (!(condition)) abort(); \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool allValid = true;
  size_t characters = 0, unmappedExpected = 0;
  for (size_t at = 0; at < size;) {
    Utf8Char c = DecodeUtf8(data + at, static_cast<int64_t>(size - at));
    CHECK(c.Length >= 1 && c.Length <= 4 && at + static_cast<size_t>(c.Length) <= size);
    size_t boundary = at;
    char32_t read = ReadUtf8(data, size, &boundary);
    CHECK(boundary == at + static_cast<size_t>(c.Length));
    if (c.Valid) {
      CHECK(c.Code <= 0x10FFFF && (c.Code < 0xD800 || c.Code > 0xDFFF));
      uint8_t bytes[MaxUtf8Bytes];
      CHECK(EncodeUtf8(c.Code, bytes) == c.Length && memcmp(bytes, data + at, static_cast<size_t>(c.Length)) == 0);
      CHECK(read == c.Code);
      uint8_t byte = UnicodeToCp437(c.Code);
      unmappedExpected += byte == '?' && c.Code != '?';
      if (byte != '?') CHECK(Cp437ToUnicode[byte] == c.Code || c.Code < 0x20 || c.Code == 0x7F);
    } else {
      CHECK(c.Length == 1 && read == InvalidUtf8);
      allValid = false;
      unmappedExpected++;
    }
    at += static_cast<size_t>(c.Length);
    characters++;
  }
  CHECK(IsValidUtf8(data, static_cast<int64_t>(size)) == allValid);
  std::vector<uint8_t> cp437(size + 1), back(3 * size + 1);
  size_t unmapped = 0;
  CHECK(Utf8ToCp437(data, size, cp437.data(), &unmapped) == characters);
  CHECK(unmapped == unmappedExpected);
  // CP437 text goes to UTF-8 and back unchanged.
  size_t length = Cp437ToUtf8(data, size, back.data());
  CHECK(IsValidUtf8(back.data(), static_cast<int64_t>(length)));
  unmapped = 0;
  CHECK(Utf8ToCp437(back.data(), length, cp437.data(), &unmapped) == size && unmapped == 0);
  for (size_t i = 0; i < size; i++) CHECK(cp437[i] == data[i] || (data[i] == 0 && cp437[i] == 0));
  return 0;
}
