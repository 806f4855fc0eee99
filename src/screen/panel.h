// Boxed panels: the one panel shown at a time, its field and caret, and the
// EditorMode whose keys it takes.
#pragma once

#include <cstdint>

#include "input/editor_mode.h"
#include "screen/canvas.h"

constexpr int PanelBufferBytes = 4096;
struct FieldRangeValues {
  int32_t Start, End;
};

struct PanelValues {
  // Rows ended by line feeds; a carriage return marks the next character
  // as a hot key. Empty when no panel is shown.
  char Buffer[PanelBufferBytes] = {};
  EditorMode Mode = EditorMode::Normal;
  uint8_t Colour = 0x30, HotKeyColour = 0x3E;
  FieldRangeValues FieldRange = {0, 0};  // bytes drawn as the text field
  int32_t Caret = -1;                    // byte whose cell shows the caret
};
extern PanelValues Panel;

// The mode whose KeyHandler takes the keys: the shown panel's, else normal.
EditorMode CurrentEditorMode();

// Copies a panel text and gives the keys to `mode`.
void ShowPanel(const char* text, EditorMode mode);
void ShowInfoPanel(const char* text);
// Closes the panel: the keys go back to normal editing.
void ClosePanel();
// Pixels [Left, Right) x [Top, Bottom); empty when Left >= Right.
struct PixelRect {
  int32_t Left, Top, Right, Bottom;
};
// The part of a canvas width x height that the shown panel paints over
// whole (its rows cut to the shortest): what lies beneath is never seen.
PixelRect PanelCover(int32_t width, int32_t height);
// Draws the panel centred on the canvas. Returns true with the pixel
// position of the caret's cell when the caret lies in a drawn row.
bool DrawPanel(const Canvas& canvas, int32_t* caretX, int32_t* caretY);
void ResetPanels();
