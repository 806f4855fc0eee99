#include "editing/highlight_text.h"

#include <algorithm>
#include <cstring>

#include "document/cell_layout.h"
#include "document/text_store.h"

HighlightShape ShapeOf(const HighlightValues& h) {
  // A Highlight left behind by an edit that shortened the document still
  // names lines inside it.
  int32_t last = LineCount - 1;
  int32_t a = std::min(h.Anchor.Line, last), e = std::min(h.End.Line, last);
  int32_t lo = std::min(h.Anchor.Column, h.End.Column), hi = std::max(h.Anchor.Column, h.End.Column);
  HighlightShape shape{ShapeKind::Span, std::min(a, e), std::max(a, e), lo, hi};
  if (h.ColumnBlock) {
    shape.Kind = ShapeKind::ColumnBlock;
  } else if (shape.Top != shape.Bottom) {
    shape.Kind = ShapeKind::LineBlock;
    shape.Left = shape.Right = 0;
  }
  return shape;
}

// The byte of `cell` in `line`, no further than its end.
static int32_t ByteInLine(int32_t line, int32_t cell) { return std::min(LineByteOfCell(line, cell), LineLength(line)); }

HighlightRow HighlightedRow(const HighlightShape& shape, int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line);
  switch (shape.Kind) {
    case ShapeKind::LineBlock: return {bytes, length};
    case ShapeKind::Span: {
      int32_t start = ByteInLine(line, shape.Left), stop = ByteInLine(line, shape.Right);
      return {bytes + start, std::max(0, stop - start)};
    }
    case ShapeKind::ColumnBlock: break;
  }
  LaidChar last = LineCharAtCell(line, shape.Right);
  int32_t start = ByteInLine(line, shape.Left), stop = std::min(last.Byte + last.Bytes, length);
  return {bytes + start, std::max(0, stop - start)};
}

int64_t ColumnRow(const HighlightShape& shape, int32_t line, uint8_t* out) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line);
  int64_t width = ColumnBlockWidth(shape), written = 0;
  if (IsDirectRun(bytes, length)) {
    int32_t start = std::min(shape.Left, length);
    int32_t stop = static_cast<int32_t>(std::min<int64_t>(int64_t{shape.Right} + 1, length));
    if (out) {
      memcpy(out, bytes + start, static_cast<size_t>(stop - start));
      memset(out + (stop - start), ' ', static_cast<size_t>(width - (stop - start)));
    }
    return width;
  }
  int64_t cell = shape.Left, end = int64_t{shape.Right} + 1;
  while (cell < end) {
    LaidChar c = LineCharAtCell(line, static_cast<int32_t>(cell));
    if (c.Bytes == 0) break;
    int64_t inside = std::min<int64_t>(c.Cell + c.Cells, end) - cell;
    bool whole = c.Cell == cell && c.Cell + c.Cells <= end && c.Code != '\t';
    if (whole) {
      if (out) memcpy(out + written, bytes + c.Byte, static_cast<size_t>(c.Bytes));
      written += c.Bytes;
    } else {
      if (out) memset(out + written, ' ', static_cast<size_t>(inside));
      written += inside;
    }
    cell += inside;
  }
  if (out) memset(out + written, ' ', static_cast<size_t>(end - cell));
  return written + (end - cell);
}

int64_t HighlightedBytes(const HighlightShape& shape) {
  switch (shape.Kind) {
    case ShapeKind::ColumnBlock: {
      int64_t total = 0;
      for (int32_t line = shape.Top; line <= shape.Bottom; line++) total += ColumnRow(shape, line, nullptr);
      return total;
    }
    case ShapeKind::LineBlock: return int64_t{LineStart(shape.Bottom + 1)} - LineStart(shape.Top);
    case ShapeKind::Span: return HighlightedRow(shape, shape.Top).Length;
  }
  return 0;
}
