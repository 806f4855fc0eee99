// The Cursor, the Highlight and the editing modes of normal editing.
#pragma once

#include <cstdint>

struct TextPosition {
  int32_t Line = 0;
  int32_t Column = 0;
};
extern TextPosition Cursor;

enum HighlightStates : int32_t { HighlightNone = 0, HighlightExtending = 1, HighlightFixed = 2 };
struct HighlightValues {
  TextPosition Anchor;
  TextPosition End;
  int32_t State = HighlightNone;  // HighlightStates
  int32_t ColumnBlock = 0;        // 0 or 1
};
extern HighlightValues Highlight;

struct EditingModes {
  uint8_t OvertypeMode = 0;
  uint8_t LineDrawMode = 0;      // 0 off, 1 to 4 the line style
  int32_t PendingCharCode = -1;  // Alt + keypad digits so far; -1 for none
};
extern EditingModes Modes;

// The Cursor, the Highlight and the modes belong to editing: the other
// folders change them only through these.

// Puts the Cursor at `line`, `column`, kept inside the document's lines and
// at column 0 or right of it; it may stand past its line's end, never
// inside a character or a TAB (it goes to the start of the one there).
void PutCursor(int32_t line, int32_t column);
// Puts back a Cursor kept earlier, exactly as it was: the document it
// belongs to may not be loaded yet (ClampCursorToDocument follows a load).
void RestoreCursor(TextPosition kept);
// Keeps the Cursor inside the document's lines after the document was
// replaced: past the last line it goes to the last line's end; it never
// stays inside a character or a TAB.
void ClampCursorToDocument();

// Sets the whole Highlight (a found occurrence, a kept state put back).
void SetHighlight(const HighlightValues& highlight);
// No Highlight; its ends stay as they were.
void ClearHighlight();

void ResetEditingState();
