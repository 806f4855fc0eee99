// Reading the shape of a line: its leading and trailing spaces.
#pragma once

#include <cstdint>

// The number of spaces at the start of `line`; a line of only spaces
// gives its whole length.
int32_t LeadingSpaces(int32_t line);
// The number of spaces at the end of `line`; a line of only spaces gives
// its whole length.
int32_t TrailingSpaces(int32_t line);
// The indentation of `line`: its leading spaces, or 0 for a line that
// holds only spaces or nothing.
int32_t Indentation(int32_t line);
// The column just after the last non-space byte of `line`; a line of only
// spaces gives its whole length (an empty line 0).
int32_t ContentEnd(int32_t line);
// The byte of `line` at `column`; a cell at or beyond the end is a space.
uint8_t CellAt(int32_t line, int32_t column);
