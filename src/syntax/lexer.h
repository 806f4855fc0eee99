// The per-line lexer: a line's classes from the state at its start, and
// the state at the start of the next line.
#pragma once

#include <cstdint>

#include "syntax/languages.h"

// What a line inherits from the lines above it, packed in 32 bits:
// bits 0-1 the mode, bits 2-3 the open literal's delimiter, bits 16-31 the
// depth of an `#if 0` block (0: none).
using LineState = uint32_t;
enum LexMode : uint32_t { InCode = 0, InBlockComment = 1, InString = 2 };
constexpr LineState StartState = 0;
constexpr uint32_t MaxIfZeroDepth = 0xFFFF;

inline uint32_t ModeOf(LineState s) { return s & 3; }
inline uint32_t DelimiterOf(LineState s) { return (s >> 2) & 3; }
inline uint32_t IfZeroDepthOf(LineState s) { return s >> 16; }
inline LineState MakeState(uint32_t mode, uint32_t delimiter, uint32_t depth) {
  return mode | delimiter << 2 | depth << 16;
}
// A state the lexer can produce for `language`.
bool IsValidState(int32_t language, LineState state);

// Where classes go: the cells [From, To) of a line, as attributes into
// Cells[0 .. To - From).
struct ClassWindow {
  uint8_t* Cells;
  int64_t From, To;
};

// Lexes `length` bytes of a line of `language` that starts in `state`.
// With a window, writes the attribute of every byte inside it (cells past
// the line's end are left alone). Returns the state at the next line's
// start.
LineState LexLine(int32_t language, const uint8_t* line, int32_t length, LineState state, const ClassWindow* window);
