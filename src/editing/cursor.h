// The Cursor, the Highlight and the editing modes of normal editing.
#pragma once

#include <cstdint>

struct TextPosition {
  int32_t Line;
  int32_t Column;
};
extern TextPosition Cursor;

enum HighlightStates : int32_t { HighlightNone = 0, HighlightExtending = 1, HighlightFixed = 2 };
struct HighlightValues {
  TextPosition Anchor;
  TextPosition End;
  int32_t State;        // HighlightStates
  int32_t ColumnBlock;  // 0 or 1
};
extern HighlightValues Highlight;

extern uint8_t OvertypeMode;
extern uint8_t LineDrawMode;
extern int32_t PendingCharCode;

void ResetEditingState();
