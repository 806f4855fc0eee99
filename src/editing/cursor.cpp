#include "editing/cursor.h"

#include <algorithm>

#include "document/text_store.h"
#include "editing/line_scan.h"

TextPosition Cursor;
HighlightValues Highlight;
EditingModes Modes;

void PutCursor(int32_t line, int32_t column) {
  Cursor = {std::clamp(line, 0, LineCount - 1), std::max(0, column)};
}

void RestoreCursor(TextPosition kept) { Cursor = kept; }

void SetHighlight(const HighlightValues& highlight) { Highlight = highlight; }

void ClearHighlight() { Highlight.State = HighlightNone; }

void ClampCursorToDocument() {
  if (Cursor.Line < LineCount) return;
  Cursor.Line = LineCount - 1;
  Cursor.Column = ContentEnd(Cursor.Line);
}

void ResetEditingState() {
  Cursor = {};
  Highlight = {};
  Modes = {};
}
