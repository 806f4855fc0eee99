// CP437 and Unicode at the Linux program's boundary (typed text and the
// clipboard).
#pragma once

#include <cstdint>

// The character a CP437 byte shows, as a Unicode code point.
uint32_t UnicodeFromCp437(uint8_t byte);
// The CP437 byte that shows `point`, or -1 when there is none.
int Cp437FromUnicode(uint32_t point);
