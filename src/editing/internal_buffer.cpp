#include "editing/internal_buffer.h"

#include <cstdio>
#include <cstring>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/refusals.h"
#include "document/text_change.h"
#include "document/text_store.h"

// The row starts live in the store's ScratchOffsets, which has room for one
// more entry than the document has lines: a copy has at most one row per
// line, so its offsets always fit.
InternalBufferValues InternalBuffer = {-1, 0, nullptr};

void ResetInternalBuffer() {
  InternalBuffer = {-1, 0, ScratchOffsets};
  ScratchOffsets[0] = 0;
}

void EmptyInternalBuffer() {
  InternalBuffer = {1, 0, ScratchOffsets};
  ScratchOffsets[0] = ScratchOffsets[1] = 0;
}

// ---- Copy ------------------------------------------------------------------

static bool ScratchAreaHolds(int64_t bytes, const char* outcome) {
  if (bytes <= TextCapacity) return true;
  char text[200];
  snprintf(text, sizeof text,
           "The highlighted block is too big: it is %lld bytes and the copy buffer holds at most %ld. %s",
           static_cast<long long>(bytes), static_cast<long>(TextCapacity), outcome);
  Refuse(text);
  return false;
}

// Each row is the line's cells from the left column on as the block shows
// them, blanks after the line's end, all of the block's width.
static void CopyColumnBlock(const HighlightShape& shape) {
  int32_t at = 0;
  for (int32_t line = shape.Top; line <= shape.Bottom; line++) {
    ScratchOffsets[line - shape.Top] = at;
    at += static_cast<int32_t>(ColumnRow(shape, line, ScratchArea + at));
  }
  ScratchOffsets[shape.Bottom - shape.Top + 1] = at;
}

// The lines are one run in the document already: one copy, and the line
// starts made relative to the first.
static void CopyLineBlock(const HighlightShape& shape) {
  FlattenStore();
  int32_t first = LineStart(shape.Top), rows = shape.Bottom - shape.Top + 1;
  memcpy(ScratchArea, LineBytes(shape.Top), static_cast<size_t>(LineStart(shape.Bottom + 1) - first));
  for (int32_t i = 0; i <= rows; i++) ScratchOffsets[i] = LineStart(shape.Top + i) - first;
}

bool CopyShapeToInternal(const HighlightShape& shape, const char* outcome) {
  if (!ScratchAreaHolds(HighlightedBytes(shape), outcome)) return false;
  int32_t rows = shape.Bottom - shape.Top + 1;
  switch (shape.Kind) {
    case ShapeKind::ColumnBlock: CopyColumnBlock(shape); break;
    case ShapeKind::LineBlock: CopyLineBlock(shape); break;
    case ShapeKind::Span: {
      HighlightRow row = HighlightedRow(shape, shape.Top);
      if (row.Length) memcpy(ScratchArea, row.Bytes, static_cast<size_t>(row.Length));
      ScratchOffsets[0] = 0;
      ScratchOffsets[1] = row.Length;
      rows = 1;
      break;
    }
  }
  InternalBuffer = {rows, shape.Kind == ShapeKind::ColumnBlock ? 1 : 0, ScratchOffsets};
  return true;
}

// ---- Paste -----------------------------------------------------------------

static void WriteRows(uint8_t* text, int32_t* starts, const void*) {
  int32_t rows = InternalBuffer.Rows;
  memcpy(text, ScratchArea, static_cast<size_t>(ScratchOffsets[rows]));
  memcpy(starts, ScratchOffsets, static_cast<size_t>(rows) * sizeof(int32_t));
}

bool PasteInternal() {
  int32_t rows = InternalBuffer.Rows, c = Cursor.Column, line = Cursor.Line;
  if (rows < 1) {
    CountAsEdit();
    return true;
  }
  if (InternalBuffer.Column) return InsertColumn(line, c, ScratchArea, ScratchOffsets, rows);
  if (rows == 1) {
    uint8_t* gap = OpenInLine(line, LineByteOfCell(line, c), ScratchOffsets[1]);
    if (gap && ScratchOffsets[1]) memcpy(gap, ScratchArea, static_cast<size_t>(ScratchOffsets[1]));
    return gap != nullptr;
  }
  return InsertLineRun(line, ScratchOffsets[rows], rows, WriteRows, nullptr);
}
