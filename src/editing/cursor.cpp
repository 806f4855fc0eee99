#include "editing/cursor.h"

TextPosition Cursor;
HighlightValues Highlight;
uint8_t OvertypeMode;
uint8_t LineDrawMode;
int32_t PendingCharCode = -1;

void ResetEditingState() {
  Cursor = {0, 0};
  Highlight = {};
  OvertypeMode = 0;
  LineDrawMode = 0;
  PendingCharCode = -1;
}
