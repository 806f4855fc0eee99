#include "editing/highlight_text.h"

#include <algorithm>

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

HighlightRow HighlightedRow(const HighlightShape& shape, int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line);
  switch (shape.Kind) {
    case ShapeKind::LineBlock: return {bytes, length, 0};
    case ShapeKind::Span: {
      int32_t start = std::min(shape.Left, length), stop = std::min(shape.Right, length);
      return {bytes + start, stop - start, 0};
    }
    case ShapeKind::ColumnBlock: break;
  }
  int32_t start = std::min(shape.Left, length);
  int32_t stop = static_cast<int32_t>(std::min<int64_t>(int64_t{shape.Right} + 1, length));
  return {bytes + start, stop - start, ColumnBlockWidth(shape) - (stop - start)};
}

int64_t HighlightedBytes(const HighlightShape& shape) {
  int64_t rows = int64_t{shape.Bottom} - shape.Top + 1;
  switch (shape.Kind) {
    case ShapeKind::ColumnBlock: return rows * ColumnBlockWidth(shape);
    case ShapeKind::LineBlock: return int64_t{LineStart(shape.Bottom + 1)} - LineStart(shape.Top);
    case ShapeKind::Span: return HighlightedRow(shape, shape.Top).Length;
  }
  return 0;
}
