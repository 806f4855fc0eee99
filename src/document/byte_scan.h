// A fast search for control bytes, 16 bytes at a time where SSE2 exists.
#pragma once

#include <cstdint>
#include <cstring>

#include "document/portability.h"

// The first byte below 0x20 in [p, end), or end.
inline const uint8_t* FindControlByte(const uint8_t* p, const uint8_t* end) {
#ifdef YOZ_VECTOR_SSE2
  const __m128i space = _mm_set1_epi8(0x20);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // max(v, 0x20) == v exactly where v >= 0x20 (unsigned).
    unsigned printable = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, space), v)));
    if (printable != 0xFFFF) return p + LowestBit(~printable & 0xFFFF);
  }
#endif
  while (p < end && *p >= 0x20) p++;
  return p;
}
