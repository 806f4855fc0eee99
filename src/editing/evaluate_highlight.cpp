#include "editing/evaluate_highlight.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/refusals.h"
#include "document/text_change.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/highlight_text.h"
#include "eval/expression.h"

// Room for any "%.20g" value with its terminator.
constexpr size_t ResultSize = 256;

// A column block keeps each row's value between measuring and inserting:
// a length byte (NoValue for none) and at most RowValueSize - 1 characters,
// which is more than "%.20g" ever writes.
constexpr size_t RowValueSize = 32;
constexpr uint8_t NoValue = 255;

static void SayStopped() {
  Refuse("The expression was stopped: its loops ran too long. Nothing was typed for it.");
}

// Evaluates "x=" followed by `length` bytes in a machine of its own and
// writes the value of x into `result`. Returns the value's length, or -1
// when nothing is to be inserted: the expression text or the machine could
// not be had, or the run was stopped (then *stopped is set). A text that
// does not compile leaves x at 0.
static int32_t EvaluateText(const uint8_t* bytes, size_t length, char* result, bool* stopped) {
  auto* text = static_cast<char*>(malloc(length + 3));
  if (!text) return -1;
  text[0] = 'x';
  text[1] = '=';
  if (length) memcpy(text + 2, bytes, length);
  text[length + 2] = 0;
  int32_t n = -1;
  if (ExprMachine* machine = ExprCreateMachine()) {
    if (double* x = ExprRegisterVariable(machine, "x")) {
      ExprCode* code = ExprCompile(machine, text);
      if (ExprExecute(code)) {
        n = FormatValue(*x, result, ResultSize);
      } else {
        *stopped = true;
      }
      ExprFreeCode(code);
    }
    ExprFreeMachine(machine);
  }
  free(text);
  return n;
}

// Where a value goes into `line`: the byte of the Cursor's column (the
// start of a TAB that covers it), and the spaces that fill a short line up
// to it.
static int32_t ByteAtCursor(int32_t line) { return LineByteOfCell(line, Cursor.Column); }
static int64_t PaddingAtCursor(int32_t line) { return std::max<int64_t>(0, int64_t{ByteAtCursor(line)} - LineLength(line)); }

// The taken text of a span is what it covers of its line; of a line block,
// its whole lines joined, which the document already holds back to back.
static bool EvaluateLines(const HighlightShape& shape) {
  HighlightRow text = shape.Kind == ShapeKind::Span
                          ? HighlightedRow(shape, shape.Top)
                          : HighlightRow{LineBytes(shape.Top), static_cast<int32_t>(HighlightedBytes(shape))};
  char result[ResultSize];
  bool stopped = false;
  int32_t n = EvaluateText(text.Bytes, static_cast<size_t>(text.Length), result, &stopped);
  if (stopped) SayStopped();
  if (n < 0) return true;
  int32_t at = ByteAtCursor(Cursor.Line);
  if (!ReplaceInLine(Cursor.Line, at, 0, {reinterpret_cast<const uint8_t*>(result), n})) return false;
  Cursor.Column = LineCellOfByte(Cursor.Line, at + n);
  return true;
}

// Each row is evaluated on its own, once, from the bottom line up, and its
// value goes into its line at the Cursor's column. All values are made
// and measured first, so that the room for all of them is checked before
// any goes in and what goes in is what was measured (rand() would give
// another value a second time).
static bool EvaluateColumns(const HighlightShape& shape) {
  size_t rows = static_cast<size_t>(shape.Bottom - shape.Top + 1);
  auto* values = static_cast<uint8_t*>(malloc(rows * RowValueSize));
  if (!values) {
    Refuse("There is not enough memory to evaluate the block. Nothing was typed.");
    return false;
  }
  char result[ResultSize];
  bool stopped = false;
  int64_t room = 0;
  for (int32_t line = shape.Bottom; line >= shape.Top; line--) {
    HighlightRow row = HighlightedRow(shape, line);
    int32_t n = EvaluateText(row.Bytes, static_cast<size_t>(row.Length), result, &stopped);
    uint8_t* value = values + static_cast<size_t>(line - shape.Top) * RowValueSize;
    if (n < 0 || static_cast<size_t>(n) >= RowValueSize) {
      value[0] = NoValue;
      continue;
    }
    value[0] = static_cast<uint8_t>(n);
    memcpy(value + 1, result, static_cast<size_t>(n));
    room += PaddingAtCursor(line) + n;
  }
  if (stopped) SayStopped();
  if (!RoomForEdit(room, 0)) {
    free(values);
    return false;
  }
  CountAsEdit();  // also when no row had a value
  for (int32_t line = shape.Bottom; line >= shape.Top; line--) {
    const uint8_t* value = values + static_cast<size_t>(line - shape.Top) * RowValueSize;
    if (value[0] != NoValue) ReplaceInLine(line, ByteAtCursor(line), 0, {value + 1, value[0]});
  }
  free(values);
  return true;
}

bool EvaluateHighlight() {
  HighlightShape shape = ShapeOf(Highlight);
  return shape.Kind == ShapeKind::ColumnBlock ? EvaluateColumns(shape) : EvaluateLines(shape);
}

// The Highlight goes; a refused edit leaves everything as it was.
void EvaluateKey(uint32_t) {
  if (!HighlightExists() || !EvaluateHighlight()) return;
  Highlight.State = HighlightNone;
}
