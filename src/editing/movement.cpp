#include "editing/movement.h"

#include <algorithm>
#include <cstdint>

#include "document/cell_layout.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/line_draw.h"
#include "editing/line_scan.h"
#include "input/keys.h"

// ---- The Shift rule ------------------------------------------------------

// Ends a movement key: with Shift the Highlight grows from the old position
// to the new one (a new Highlight unless one is being extended), without
// Shift it goes; then the Cursor takes the new position.
static void MoveTo(TextPosition to, uint32_t event) {
  if (!(event & ShiftMask)) {
    Highlight.State = HighlightNone;
  } else {
    if (Highlight.State != HighlightExtending) {
      if (Highlight.State == HighlightNone) Highlight.ColumnBlock = 0;
      Highlight.Anchor = Cursor;
    }
    Highlight.End = to;
    Highlight.State = HighlightExtending;
  }
  Cursor = to;
}

// The same line, or another one at the same column: a column inside a
// character or a TAB lands at its start.
static TextPosition OnLine(int32_t line, int32_t column) { return {line, SnapToCharacter(line, column)}; }

// A move that may be blocked: when the position stays, nothing changes,
// not even the Highlight.
static void MoveIfMoved(TextPosition to, uint32_t event) {
  if (to.Line != Cursor.Line || to.Column != Cursor.Column) MoveTo(to, event);
}

// ---- Plain movement ------------------------------------------------------

void LeftKey(uint32_t event) {
  if (Modes.LineDrawMode) return LineDrawStep(DirLeft);
  if (Cursor.Column > 0) MoveTo({Cursor.Line, LineCharBeforeCell(Cursor.Line, Cursor.Column).Cell}, event);
}

void RightKey(uint32_t event) {
  if (Modes.LineDrawMode) return LineDrawStep(DirRight);
  LaidChar here = LineCharAtCell(Cursor.Line, Cursor.Column);
  if (int64_t{here.Cell} + here.Cells <= INT32_MAX) MoveTo({Cursor.Line, here.Cell + here.Cells}, event);
}

void UpKey(uint32_t event) {
  if (Modes.LineDrawMode) return LineDrawStep(DirUp);
  if (Cursor.Line > 0) MoveTo(OnLine(Cursor.Line - 1, Cursor.Column), event);
}

void DownKey(uint32_t event) {
  if (Modes.LineDrawMode) return LineDrawStep(DirDown);
  if (Cursor.Line < LineCount - 1) MoveTo(OnLine(Cursor.Line + 1, Cursor.Column), event);
}

void PageUp(uint32_t event, int32_t pageRows) {
  MoveTo(OnLine(std::max(0, Cursor.Line - pageRows), Cursor.Column), event);
}

void PageDown(uint32_t event, int32_t pageRows) {
  int64_t line = std::min<int64_t>(int64_t{Cursor.Line} + pageRows, LineCount - 1);
  MoveTo(OnLine(static_cast<int32_t>(line), Cursor.Column), event);
}

// Home toggles between the line's indentation and column 0.
void HomeKey(uint32_t event) {
  int32_t indentation = Indentation(Cursor.Line);
  MoveTo({Cursor.Line, Cursor.Column == indentation ? 0 : indentation}, event);
}

void EndKey(uint32_t event) { MoveTo({Cursor.Line, ContentEnd(Cursor.Line)}, event); }

void DocumentStartKey(uint32_t event) { MoveTo({0, 0}, event); }

void DocumentEndKey(uint32_t event) { MoveTo({LineCount - 1, LineCells(LineCount - 1)}, event); }

// ---- Word movement -------------------------------------------------------
// The text is one byte sequence, the lines end to end with nothing between
// them; the end of the text counts as a byte that is not a word character.

static bool IsWordByte(int32_t offset) {
  if (offset >= TextLength()) return false;
  int32_t line = LineOfOffset(offset);  // a line that holds a byte is not empty
  uint8_t b = LineBytes(line)[offset - LineStart(line)];
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

// The Cursor's offset in the byte sequence: a column at or beyond the end of
// the line stands for the first byte of the following line.
static int32_t CursorOffset() {
  return LineStart(Cursor.Line) + std::min(LineByteOfCell(Cursor.Line, Cursor.Column), LineLength(Cursor.Line));
}

// The position of a byte of the sequence: the line that holds it (empty
// lines are passed over); the end of the text is the end of the last line.
static TextPosition PositionOf(int32_t offset) {
  offset = std::min(offset, TextLength());
  int32_t line = LineOfOffset(offset);
  return {line, LineCellOfByte(line, offset - LineStart(line))};
}

// To the first character of the word before the one the Cursor is in.
void WordLeftKey(uint32_t event) {
  int32_t offset = CursorOffset();
  while (offset > 0 && IsWordByte(offset)) offset--;
  while (offset > 0 && !IsWordByte(offset)) offset--;
  while (offset > 0 && IsWordByte(offset)) offset--;
  if (!IsWordByte(offset)) offset++;
  MoveIfMoved(PositionOf(offset), event);
}

// To the first character of the next word; nothing when none follows.
void WordRightKey(uint32_t event) {
  int32_t offset = CursorOffset(), end = TextLength();
  while (offset < end && IsWordByte(offset)) offset++;
  while (offset < end && !IsWordByte(offset)) offset++;
  if (offset < end) MoveIfMoved(PositionOf(offset), event);
}
