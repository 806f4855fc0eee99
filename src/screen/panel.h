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

// Copies a panel text (rows ended by line feeds; a carriage return marks
// the next character as a hot key) and gives the keys to EditorMode `mode`.
void ShowPanel(const char* text, int32_t mode);
void ShowInfoPanel(const char* text);
void ClosePanel();
// Draws PanelBuffer centred in the framebuffer. Returns true with the pixel
// position of the PanelCaret's cell when the caret lies in a drawn row.
bool DrawPanel(int32_t* caretX, int32_t* caretY);
void ResetPanels();
