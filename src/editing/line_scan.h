// Reading the shape of a line: its leading and trailing blanks, in bytes
// and in the cells the line takes on the screen.
#pragma once

#include <cstdint>

// The number of spaces at the start of `line`; a line of only spaces
// gives its whole length.
int32_t LeadingSpaces(int32_t line);
// The bytes of spaces and TABs at the start of `line`.
int32_t LeadingBlanks(int32_t line);
// The number of spaces at the end of `line`; a line of only spaces gives
// its whole length.
int32_t TrailingSpaces(int32_t line);
// The cell where the text of `line` begins after its spaces and TABs, or
// 0 for a line that holds only blanks or nothing.
int32_t Indentation(int32_t line);
// The cell just after the last character of `line` that is no space or
// TAB; a line of only blanks gives its whole width (an empty line 0).
int32_t ContentEnd(int32_t line);
// What the cell at `column` of `line` shows: the character that starts
// there, a space for a TAB's cells and beyond the end, 0 for the second
// cell of a wide character.
uint32_t CellAt(int32_t line, int32_t column);
