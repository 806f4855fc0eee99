// Fuzz target for the colourer (clang's libFuzzer): any bytes, in any
// language, lex without a fault into states the language can have and
// attributes of the class table; a window of cells gets exactly the cells
// of the whole line, and the states come out the same with classes and
// without.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "syntax/languages.h"
#include "syntax/lexer.h"

static bool IsClassAttribute(uint8_t attribute) {
  for (uint8_t a : SyntaxAttributes)
    if (a == attribute) return true;
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int32_t language = data[0] % LanguageCount;
  uint8_t windowSeed = data[1];
  data += 2;
  size -= 2;
  LineState state = StartState;
  std::vector<uint8_t> whole, part;
  size_t start = 0;
  while (start <= size) {
    const uint8_t* end = static_cast<const uint8_t*>(memchr(data + start, '\n', size - start));
    size_t stop = end ? static_cast<size_t>(end - data) : size;
    const uint8_t* line = data + start;
    int32_t length = static_cast<int32_t>(stop - start);

    whole.assign(static_cast<size_t>(length) + 1, 0xEE);
    ClassWindow all{whole.data(), 0, length};
    LineState next = LexLine(language, line, length, state, &all);
    if (next != LexLine(language, line, length, state, nullptr)) abort();
    if (!IsValidState(language, next)) abort();
    if (whole[static_cast<size_t>(length)] != 0xEE) abort();
    for (int32_t i = 0; i < length; i++)
      if (!IsClassAttribute(whole[static_cast<size_t>(i)])) abort();

    // A window that may start before the line and end past it.
    int64_t from = static_cast<int64_t>(windowSeed % 7) - 3, to = from + windowSeed % 23 + length / 2;
    part.assign(static_cast<size_t>(to - from), 0xEE);
    ClassWindow window{part.data(), from, to};
    if (LexLine(language, line, length, state, &window) != next) abort();
    for (int64_t c = from; c < to; c++) {
      uint8_t got = part[static_cast<size_t>(c - from)];
      if (got != (c >= 0 && c < length ? whole[static_cast<size_t>(c)] : 0xEE)) abort();
    }
    state = next;
    windowSeed = static_cast<uint8_t>(windowSeed * 31 + 7);
    if (!end) break;
    start = stop + 1;
  }
  return 0;
}
