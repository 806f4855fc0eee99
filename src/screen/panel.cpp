#include "screen/panel.h"

#include <algorithm>
#include <climits>
#include <cstring>

PanelValues Panel;

EditorMode CurrentEditorMode() { return Panel.Buffer[0] ? Panel.Mode : EditorMode::Normal; }

void ShowPanel(const char* text, EditorMode mode) {
  size_t length = strnlen(text, PanelBufferBytes - 1);
  Panel = {};
  memcpy(Panel.Buffer, text, length);
  Panel.Mode = mode;
}

void ShowInfoPanel(const char* text) { ShowPanel(text, EditorMode::InfoPanel); }

void ClosePanel() { Panel.Buffer[0] = 0; }

// The size of a panel text in cells and where its caret falls.
struct PanelMeasure {
  int32_t Rows, Columns;
  int32_t End;  // just past the last line feed: later text is not drawn
  int32_t NarrowestRow;  // cells of the shortest drawn row
  bool CaretFound;
  int32_t CaretRow, CaretColumn;
};

// Counts the rows ended by a line feed and the widest of them (carriage
// returns take no cell), and finds the caret's cell in those rows.
static PanelMeasure MeasurePanel() {
  PanelMeasure m{0, 0, 0, INT32_MAX, false, 0, 0};
  int32_t cells = 0, caretColumn = -1;
  for (int32_t i = 0; i < PanelBufferBytes && Panel.Buffer[i]; i++) {
    if (i == Panel.Caret) caretColumn = cells;
    if (Panel.Buffer[i] == '\n') {
      if (caretColumn >= 0) {
        m.CaretFound = true;
        m.CaretRow = m.Rows;
        m.CaretColumn = caretColumn;
      }
      m.Columns = std::max(m.Columns, cells);
      m.NarrowestRow = std::min(m.NarrowestRow, cells);
      m.Rows++;
      m.End = i + 1;
      cells = 0;
      caretColumn = -1;
    } else if (Panel.Buffer[i] != '\r') {
      cells++;
    }
  }
  return m;
}

// Paints the rows of the panel from (x0, y0), a row of cells at a time:
// the first cell of a row in PanelColour, a character after a carriage
// return in HotKeyColour, others white on black inside FieldRange. A
// recording canvas takes each row as one call, its digest made from the
// row's text and what colours it.
static void PaintPanel(const Canvas& canvas, int32_t x0, int32_t y0, int32_t end) {
  const uint64_t looks[] = {Panel.Colour, Panel.HotKeyColour, static_cast<uint64_t>(Panel.FieldRange.Start),
                            static_cast<uint64_t>(Panel.FieldRange.End), static_cast<uint64_t>(x0)};
  uint64_t seed = DigestBytes(5, looks, sizeof looks);
  uint16_t cells[PanelBufferBytes];
  int32_t row = 0;
  for (int32_t start = 0; start < end; row++) {
    int32_t stop = start;
    while (stop < end && Panel.Buffer[stop] != '\n') stop++;
    int32_t y = y0 + CellHeight * row;
    if (!RecordCall(canvas, x0, y, static_cast<int64_t>(CellWidth) * (stop - start), CellHeight, DigestBytes(seed + static_cast<uint64_t>(start), Panel.Buffer + start,
                                                        static_cast<size_t>(stop - start))) &&
        !RowsSkipped(canvas, y, CellHeight)) {
      int32_t column = 0;
      bool hot = false;
      for (int32_t i = start; i < stop; i++) {
        uint8_t b = static_cast<uint8_t>(Panel.Buffer[i]);
        if (b == '\r') {
          hot = true;
          continue;
        }
        uint8_t attribute = Panel.Colour;
        if (column > 0 && hot)
          attribute = Panel.HotKeyColour;
        else if (column > 0 && i >= Panel.FieldRange.Start && i < Panel.FieldRange.End)
          attribute = 0x0F;
        hot = false;
        cells[column++] = static_cast<uint16_t>(attribute << 8 | b);
      }
      DrawCells(canvas, x0, y, cells, column);
    }
    start = stop + 1;
  }
}

// Centred to the pixel; the shift rounds down for negative values too.
static int32_t PanelLeft(int32_t width, const PanelMeasure& m) { return (width - CellWidth * m.Columns) >> 1; }
static int32_t PanelTop(int32_t height, const PanelMeasure& m) { return (height - CellHeight * m.Rows) >> 1; }

PixelRect PanelCover(int32_t width, int32_t height) {
  if (!Panel.Buffer[0]) return {0, 0, 0, 0};
  PanelMeasure m = MeasurePanel();
  if (m.Rows == 0) return {0, 0, 0, 0};
  int32_t x0 = PanelLeft(width, m), y0 = PanelTop(height, m);
  return {x0, y0, x0 + CellWidth * m.NarrowestRow, y0 + CellHeight * m.Rows};
}

bool DrawPanel(const Canvas& canvas, int32_t* caretX, int32_t* caretY) {
  if (!Panel.Buffer[0]) return false;
  PanelMeasure m = MeasurePanel();
  int32_t x0 = PanelLeft(canvas.Width, m), y0 = PanelTop(canvas.Height, m);
  PaintPanel(canvas, x0, y0, m.End);
  if (!m.CaretFound) return false;
  *caretX = x0 + CellWidth * m.CaretColumn;
  *caretY = y0 + CellHeight * m.CaretRow;
  return true;
}

void ResetPanels() { Panel = {}; }
