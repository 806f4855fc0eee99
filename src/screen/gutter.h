// The line-number column at the left of the text area (Alt+N): its width,
// and the cells of one of its rows.
#pragma once

#include <cstdint>

struct GutterValues {
  uint8_t Shown = 0;  // the `numbers` setting
};
extern GutterValues Gutter;

// The most cells the column takes: the number of the last line a document
// can have (a line count is 32 bits: at most ten digits), and a space.
constexpr int32_t MaxGutterCells = 11;
constexpr uint8_t GutterColour = 0x08, GutterCursorColour = 0x07;

// The column's width in cells: as wide as the last line's number and one
// space; 0 while it is hidden.
int32_t GutterCells();
// Writes the cells (character low, attribute high) of the column's row for
// document line `line`: its number from 1, right-aligned, in the Cursor's
// line colour there; blanks for a line past the document's end.
void FillGutterRow(uint16_t* cells, int64_t line, int64_t cursorLine);

// Alt+N: the column shown or hidden, said in the status line.
void ToggleNumbersKey(uint32_t event);

void ResetGutter();
