// A search pattern and the tests the scans make with it: the whole pattern
// at one place, and the vector building blocks that tell which of 16 or 64
// starts can hold it, judged by its first and last bytes. Shared by the
// finds and by the replace-everything pass, which copies the text in the
// same sweep.
#pragma once

#include <cstdint>

#include "document/portability.h"

constexpr int32_t MaxPatternBytes = 260;

struct SearchPattern {
  uint8_t Bytes[MaxPatternBytes] = {};  // already folded when FoldCase
  int32_t Length = 0;
  bool FoldCase = false;
};

// a-z become A-Z; no other byte changes.
inline uint8_t FoldByte(uint8_t b) { return static_cast<uint8_t>(b - 'a') < 26 ? static_cast<uint8_t>(b - 32) : b; }


// Whether the bytes between the pattern's first and last match at p, for a
// start whose first and last bytes a candidate test has already matched.
inline bool MatchesBetweenEnds(const SearchPattern& pattern, const uint8_t* p) {
  for (int32_t i = 1; i < pattern.Length - 1; i++) {
    uint8_t b = pattern.FoldCase ? FoldByte(p[i]) : p[i];
    if (b != pattern.Bytes[i]) return false;
  }
  return true;
}

#ifdef YOZ_VECTOR_SSE2
// A pattern byte as a test on 16 bytes: a folded letter matches both cases
// when 0x20 is ORed in first; any other byte must be equal.
struct ByteTest {
  __m128i Or, Value;
};

YOZ_FORCE_INLINE ByteTest TestFor(const SearchPattern& pattern, int32_t index) {
  uint8_t b = pattern.Bytes[index];
  bool letter = pattern.FoldCase && b >= 'A' && b <= 'Z';
  return {_mm_set1_epi8(letter ? 0x20 : 0), _mm_set1_epi8(static_cast<char>(letter ? b | 0x20 : b))};
}

// The two tests a scan makes: the pattern's first and last byte.
struct PatternEnds {
  ByteTest First, Last;
  int32_t Length;
};

YOZ_FORCE_INLINE PatternEnds EndsOf(const SearchPattern& pattern) {
  return {TestFor(pattern, 0), TestFor(pattern, pattern.Length - 1), pattern.Length};
}

// Bytes (0xFF) where the pattern's first byte can stand at p + i and its
// last byte at p + i + length - 1. Reads p .. p + 15 + length - 1.
YOZ_FORCE_INLINE __m128i Candidates(const PatternEnds& ends, const uint8_t* p) {
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + ends.Length - 1));
  return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, ends.First.Or), ends.First.Value),
                       _mm_cmpeq_epi8(_mm_or_si128(z, ends.Last.Or), ends.Last.Value));
}

YOZ_FORCE_INLINE unsigned CandidateMask(const PatternEnds& ends, const uint8_t* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(Candidates(ends, p)));
}

// Whether any of the 64 starts from p is a candidate: one test for four
// blocks keeps the scan at the speed of the memory.
YOZ_FORCE_INLINE bool AnyCandidate64(const PatternEnds& ends, const uint8_t* p) {
  __m128i any = _mm_or_si128(_mm_or_si128(Candidates(ends, p), Candidates(ends, p + 16)),
                             _mm_or_si128(Candidates(ends, p + 32), Candidates(ends, p + 48)));
  return _mm_movemask_epi8(any) != 0;
}

// The candidates among the 64 starts from p, bit i for p + i.
YOZ_FORCE_INLINE uint64_t CandidateMask64(const PatternEnds& ends, const uint8_t* p) {
  return uint64_t{CandidateMask(ends, p)} | uint64_t{CandidateMask(ends, p + 16)} << 16 |
         uint64_t{CandidateMask(ends, p + 32)} << 32 | uint64_t{CandidateMask(ends, p + 48)} << 48;
}
#endif
