#include "editing/cursor.h"

#include <algorithm>

#include "document/cell_layout.h"
#include "document/text_store.h"
#include "editing/line_scan.h"

TextPosition Cursor;
HighlightValues Highlight;
EditingModes Modes;

void PutCursor(int32_t line, int32_t column) {
  line = std::clamp(line, 0, LineCount - 1);
  Cursor = {line, SnapToCharacter(line, std::max(0, column))};
}

void RestoreCursor(TextPosition kept) { Cursor = kept; }

void SetHighlight(const HighlightValues& highlight) { Highlight = highlight; }

void ClearHighlight() { Highlight.State = HighlightNone; }

void ClampCursorToDocument() {
  if (Cursor.Line < LineCount) {
    Cursor.Column = SnapToCharacter(Cursor.Line, Cursor.Column);
    return;
  }
  Cursor.Line = LineCount - 1;
  Cursor.Column = ContentEnd(Cursor.Line);
}

void ResetEditingState() {
  Cursor = {};
  Highlight = {};
  Modes = {};
}
