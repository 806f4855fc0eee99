#include "screen/panel.h"

#include <cstring>

#include "app/frame.h"
#include "app/input.h"
#include "screen/panel_modes.h"

char PanelBuffer[PanelBufferBytes];
uint8_t PanelColour = 0x30, HotKeyColour = 0x3E;
FieldRangeValues FieldRange;
int32_t PanelCaret = -1;
int32_t FreshMark;

void ShowPanel(const char* text, int32_t mode) {
  size_t length = strnlen(text, PanelBufferBytes - 1);
  memcpy(PanelBuffer, text, length);
  PanelBuffer[length] = 0;
  PanelColour = 0x30;
  HotKeyColour = 0x3E;
  EditorMode = mode;
  FreshMark = 1;
  FieldRange = {0, 0};
  PanelCaret = -1;
}

void ShowInfoPanel(const char* text) { ShowPanel(text, 11); }

void ClosePanel() {
  PanelBuffer[0] = 0;
  EditorMode = 15;
}

void InfoPanelKeys() {
  uint32_t event;
  bool closed = false;
  while (TakeKeyEvent(&event)) {
    if (!closed) ClosePanel();
    closed = true;
  }
}

void ResetPanels() {
  PanelBuffer[0] = 0;
  PanelColour = 0x30;
  HotKeyColour = 0x3E;
  FieldRange = {0, 0};
  PanelCaret = -1;
  FreshMark = 0;
}
