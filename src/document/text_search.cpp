#include "document/text_search.h"

#include <cstddef>
#include <cstring>

#include "document/search_pattern.h"

SearchPattern MakePattern(const uint8_t* text, int32_t length, bool foldCase) {
  SearchPattern pattern;
  pattern.Length = length < 0 ? 0 : (length > MaxPatternBytes ? MaxPatternBytes : length);
  pattern.FoldCase = foldCase;
  for (int32_t i = 0; i < pattern.Length; i++) pattern.Bytes[i] = foldCase ? FoldByte(text[i]) : text[i];
  return pattern;
}

bool PatternMatchesAt(const SearchPattern& pattern, const uint8_t* p) {
  if (!pattern.FoldCase) return memcmp(p, pattern.Bytes, static_cast<size_t>(pattern.Length)) == 0;
  for (int32_t i = 0; i < pattern.Length; i++)
    if (FoldByte(p[i]) != pattern.Bytes[i]) return false;
  return true;
}

const uint8_t* FindPatternForward(const SearchPattern& pattern, const uint8_t* begin, const uint8_t* end) {
  const int32_t n = pattern.Length;
  if (n <= 0 || end - begin < n) return nullptr;
  const uint8_t* last = end - n;  // the last start that fits
  const uint8_t* p = begin;
#ifdef YOZ_VECTOR_SSE2
  const PatternEnds ends = EndsOf(pattern);
  for (; last - p >= 15; p += 16) {
    while (last - p >= 63 && !AnyCandidate64(ends, p)) p += 64;
    if (last - p < 15) break;
    unsigned mask = CandidateMask(ends, p);
    for (; mask; mask &= mask - 1) {
      const uint8_t* q = p + LowestBit(mask);
      if (PatternMatchesAt(pattern, q)) return q;
    }
  }
#endif
  for (; p <= last; p++)
    if (PatternMatchesAt(pattern, p)) return p;
  return nullptr;
}

const uint8_t* FindPatternBackward(const SearchPattern& pattern, const uint8_t* begin, const uint8_t* end) {
  const int32_t n = pattern.Length;
  if (n <= 0 || end - begin < n) return nullptr;
  ptrdiff_t i = (end - n) - begin;  // the next start to try, going down
#ifdef YOZ_VECTOR_SSE2
  const PatternEnds ends = EndsOf(pattern);
  for (; i >= 15; i -= 16) {
    while (i >= 63 && !AnyCandidate64(ends, begin + i - 63)) i -= 64;
    if (i < 15) break;
    const uint8_t* block = begin + i - 15;
    unsigned mask = CandidateMask(ends, block);
    while (mask) {
      int bit = HighestBit(mask);
      if (PatternMatchesAt(pattern, block + bit)) return block + bit;
      mask &= ~(1u << bit);
    }
  }
#endif
  for (; i >= 0; i--)
    if (PatternMatchesAt(pattern, begin + i)) return begin + i;
  return nullptr;
}
