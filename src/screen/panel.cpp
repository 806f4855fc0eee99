#include "screen/panel.h"

#include <algorithm>
#include <cstring>

#include "app/frame.h"
#include "app/input.h"
#include "screen/panel_modes.h"
#include "screen/render.h"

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

// The size of a panel text in cells and where its caret falls.
struct PanelMeasure {
  int32_t Rows, Columns;
  int32_t End;  // just past the last line feed: later text is not drawn
  bool CaretFound;
  int32_t CaretRow, CaretColumn;
};

// Counts the rows ended by a line feed and the widest of them (carriage
// returns take no cell), and finds the caret's cell in those rows.
static PanelMeasure MeasurePanel() {
  PanelMeasure m{0, 0, 0, false, 0, 0};
  int32_t cells = 0, caretColumn = -1;
  for (int32_t i = 0; i < PanelBufferBytes && PanelBuffer[i]; i++) {
    if (i == PanelCaret) caretColumn = cells;
    if (PanelBuffer[i] == '\n') {
      if (caretColumn >= 0) {
        m.CaretFound = true;
        m.CaretRow = m.Rows;
        m.CaretColumn = caretColumn;
      }
      m.Columns = std::max(m.Columns, cells);
      m.Rows++;
      m.End = i + 1;
      cells = 0;
      caretColumn = -1;
    } else if (PanelBuffer[i] != '\r') {
      cells++;
    }
  }
  return m;
}

// Paints the rows of the panel from (x0, y0): the first cell of a row in
// PanelColour, a character after a carriage return in HotKeyColour, others
// white on black inside FieldRange.
static void PaintPanel(int32_t x0, int32_t y0, int32_t end) {
  int32_t row = 0, column = 0;
  bool hot = false;
  for (int32_t i = 0; i < end; i++) {
    uint8_t b = static_cast<uint8_t>(PanelBuffer[i]);
    if (b == '\n') {
      row++;
      column = 0;
      hot = false;
      continue;
    }
    if (b == '\r') {
      hot = true;
      continue;
    }
    uint8_t attribute = PanelColour;
    if (column > 0 && hot)
      attribute = HotKeyColour;
    else if (column > 0 && i >= FieldRange.Start && i < FieldRange.End)
      attribute = 0x0F;
    hot = false;
    DrawCell(x0 + CellWidth * column, y0 + CellHeight * row, b, attribute);
    column++;
  }
}

bool DrawPanel(int32_t* caretX, int32_t* caretY) {
  if (!PanelBuffer[0]) return false;
  PanelMeasure m = MeasurePanel();
  // Centred to the pixel; the shift rounds down for negative values too.
  int32_t x0 = (Framebuffer.Width - CellWidth * m.Columns) >> 1;
  int32_t y0 = (Framebuffer.Height - CellHeight * m.Rows) >> 1;
  PaintPanel(x0, y0, m.End);
  if (!m.CaretFound) return false;
  *caretX = x0 + CellWidth * m.CaretColumn;
  *caretY = y0 + CellHeight * m.CaretRow;
  return true;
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
