// Boxed panels: the one panel shown at a time, its field and caret, and the
// EditorMode that follows from it.
#pragma once

#include <cstdint>

#include "screen/canvas.h"

// Which KeyHandler takes the keys. Every mode but normal editing belongs to
// a panel; the numbers are those the state dump shows.
enum class EditorMode : int32_t {
  LineDrawPicker = 0,
  SearchMenu = 1,
  FileMenu = 2,
  ChangeQuestion = 3,
  GotoField = 4,
  FindField = 5,
  ChangeFindField = 6,
  ChangeToField = 7,
  FilePanel = 8,     // the editor's own Open and Save dialog
  MessagePanel = 9,  // the editor's own message box or question
  InfoPanel = 11,
  MakeOutput = 12,   // the make tool's standard output
  MakeErrors = 13,   // the make tool's standard error
  JavaOutput = 14,
  Normal = 15,
  RecentFiles = 16,  // the file menu's list of the files loaded last
};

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
