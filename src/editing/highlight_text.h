// What a Highlight covers, and its text row by row. Copying, cutting,
// find and evaluation all take the highlighted text from here.
#pragma once

#include <cstdint>

#include "editing/cursor.h"

enum class ShapeKind : int32_t {
  Span,         // part of one line
  LineBlock,    // whole lines
  ColumnBlock,  // a rectangle of cells, blanks beyond a line's end included
};

struct HighlightShape {
  ShapeKind Kind;
  int32_t Top, Bottom;  // the first and last line covered
  // Column block: the first and last column, both inside the block. Span:
  // the first column and the one just after it (not limited to the line).
  // Line block: unused (0).
  int32_t Left, Right;
};

// The shape of `highlight` (its state is not looked at). Lines past the
// document's end are taken as its last line.
HighlightShape ShapeOf(const HighlightValues& highlight);

// Whether a Highlight exists at all.
inline bool HighlightExists() { return Highlight.State != HighlightNone; }

// The highlighted bytes of one line of a shape (Top <= line <= Bottom),
// inside the line's text: for a column block, those of the characters that
// lie in its cells or reach into them.
struct HighlightRow {
  const uint8_t* Bytes;
  int32_t Length;
};
HighlightRow HighlightedRow(const HighlightShape& shape, int32_t line);

// The width in cells of a column block's rows (can be far more than any
// line holds).
inline int64_t ColumnBlockWidth(const HighlightShape& shape) {
  return int64_t{shape.Right} - shape.Left + 1;
}
// A column block's row of `line` as the block shows it: the characters
// inside its cells, the spaces a TAB shows (and those of a character an
// edge cuts), blanks beyond the line's end, as wide as the block. Writes
// it to `out` unless that is nullptr; returns its bytes.
int64_t ColumnRow(const HighlightShape& shape, int32_t line, uint8_t* out);
// The bytes of all rows of a shape, a column block's blanks included.
int64_t HighlightedBytes(const HighlightShape& shape);
