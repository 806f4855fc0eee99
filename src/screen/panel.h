// Boxed panels: the one panel shown at a time, and its field and caret.
#pragma once

#include <cstdint>

constexpr int PanelBufferBytes = 4096;
extern char PanelBuffer[PanelBufferBytes];
extern uint8_t PanelColour, HotKeyColour;
struct FieldRangeValues {
  int32_t Start, End;
};
extern FieldRangeValues FieldRange;
extern int32_t PanelCaret;
extern int32_t FreshMark;

void ShowPanel(const char* text, int32_t mode);
void ShowInfoPanel(const char* text);
void ClosePanel();
void ResetPanels();
