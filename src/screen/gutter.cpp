#include "screen/gutter.h"

#include "document/status_message.h"
#include "document/text_store.h"
#include "platform/front_end.h"

GutterValues Gutter;

int32_t GutterCells() {
  if (!Gutter.Shown) return 0;
  int32_t digits = 1;
  for (int32_t n = LineCount; n >= 10; n /= 10) digits++;
  return digits + 1;
}

void FillGutterRow(uint16_t* cells, int64_t line, int64_t cursorLine) {
  int32_t width = GutterCells();
  uint16_t attribute = (line == cursorLine ? GutterCursorColour : GutterColour) << 8;
  for (int32_t i = 0; i < width; i++) cells[i] = static_cast<uint16_t>(GutterColour << 8 | ' ');
  if (line < 0 || line >= LineCount) return;
  int64_t number = line + 1;
  for (int32_t i = width - 2; i >= 0 && number > 0; i--, number /= 10)
    cells[i] = static_cast<uint16_t>(attribute | ('0' + number % 10));
}

void ToggleNumbersKey(uint32_t) {
  Gutter.Shown ^= 1;
  PlatformWriteSetting("numbers", Gutter.Shown);
  ShowStatusMessage(Gutter.Shown ? "Line numbers on" : "Line numbers off");
}

void ResetGutter() { Gutter = {}; }
