// Finding a short byte pattern in a run of text, with the letters a-z
// taken as A-Z when asked. A fast scan looks for the pattern's first and
// last bytes together; the whole pattern is compared only where both fit.
#pragma once

#include <cstdint>

#include "document/search_pattern.h"

// The pattern of the first `length` bytes of `text` (at most
// MaxPatternBytes are kept).
SearchPattern MakePattern(const uint8_t* text, int32_t length, bool foldCase);
// True when the pattern matches the Length bytes from p.
bool PatternMatchesAt(const SearchPattern& pattern, const uint8_t* p);
// The first p with begin <= p and p + Length <= end where the pattern
// matches, or nullptr. An empty pattern matches nowhere.
const uint8_t* FindPatternForward(const SearchPattern& pattern, const uint8_t* begin, const uint8_t* end);
// The last such p, or nullptr.
const uint8_t* FindPatternBackward(const SearchPattern& pattern, const uint8_t* begin, const uint8_t* end);
