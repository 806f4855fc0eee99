#include "screen/render.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/frame.h"
#include "document/file_io.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "platform/platform.h"
#include "screen/display_keys.h"
#include "screen/fonts.h"
#include "screen/panel.h"
#include "screen/viewport.h"

int32_t VisibleColumns = 89, VisibleRows = 38;
uint8_t ShowLineLength, Spooky, ShowFps;
float FpsAverage;
FramebufferValues Framebuffer;
uint16_t GlyphMasks[16][256];
ColourPair ColourPairs[256];

constexpr uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Attribute bytes in use.
constexpr uint8_t TextColour = 0x07, LineLengthColour = 0x17, HighlightColour = 0x70, PointerColour = 0x40,
                  StatusColour = 0x08;
constexpr uint16_t BlankCell = TextColour << 8 | ' ';

// What a letter shows as while Spooky is on, by (letter & 0x1F) - 1.
constexpr uint8_t SpookyMap[26] = {
    0x92, 0xE1, 0x9B, 0xEB, 0xEE, 0x9F, 0x67, 0xD7, 0xAD, 0xF5, 0x6B, 0x9C, 0x6D,
    0xEF, 0xE9, 0xD5, 0x14, 0xE2, 0x24, 0xC2, 0xE6, 0xFB, 0x77, 0x2A, 0x9D, 0x32,
};

// The cell grid: (VisibleRows + 1) rows of GridColumns cells, low byte the
// character, high byte the attribute. Sized with the framebuffer.
static uint16_t* CellGrid;
static int64_t CellGridCells;
static int32_t GridColumns;

// ============================================================================
// Tables
// ============================================================================

// For every attribute, the four pixels that each nibble of a glyph mask
// stands for: the rasteriser copies whole runs instead of choosing pixel
// by pixel.
alignas(16) static uint32_t AttributeNibbles[256][16][4];

static void BuildAttributeNibbles() {
  for (int a = 0; a < 256; a++)
    for (int n = 0; n < 16; n++)
      for (int k = 0; k < 4; k++)
        AttributeNibbles[a][n][k] = (n >> k & 1) ? ColourPairs[a].Foreground : ColourPairs[a].Background;
}

void BuildFontTables() {
  memset(GlyphMasks, 0, sizeof GlyphMasks);
  for (int r = 0; r < 16; r++) {
    for (int c = 0; c < 256; c++) {
      uint8_t b = CellFont[16 * c + r];
      for (int k = 0; k < 8; k++)
        if (b & (0x80 >> k)) GlyphMasks[r][c] |= static_cast<uint16_t>(1 << k);
      // The line and block characters that reach the right edge run on
      // through the ninth column into the next cell.
      if (c >= 0xC0 && c <= 0xDF && (GlyphMasks[r][c] & 0x80)) GlyphMasks[r][c] |= 0x100;
    }
  }
  for (int a = 0; a < 256; a++) ColourPairs[a] = {Palette[a >> 4] & 0xFFFFFF, Palette[a & 15] & 0xFFFFFF};
  BuildAttributeNibbles();
}

// ============================================================================
// Framebuffer and grid
// ============================================================================

// Makes the framebuffer and the cell grid match the client area; false when
// there is no framebuffer to draw into.
static bool EnsureFramebuffer() {
  if (Framebuffer.Pixels && Framebuffer.Width == ClientWidth && Framebuffer.Height == ClientHeight) return true;
  Framebuffer = {};
  if (ClientWidth <= 0 || ClientHeight <= 0) return false;
  int64_t cells = (static_cast<int64_t>(ClientHeight) / CellHeight + 2) * (ClientWidth / CellWidth + 3);
  if (cells > CellGridCells) {
    delete[] CellGrid;
    CellGrid = new (std::nothrow) uint16_t[static_cast<size_t>(cells)];
    CellGridCells = CellGrid ? cells : 0;
    if (!CellGrid) return false;
  }
  uint32_t* pixels = PlatformCreateFramebuffer(ClientWidth, ClientHeight);
  if (!pixels) return false;
  Framebuffer = {pixels, ClientWidth, ClientHeight};
  return true;
}

void DeleteFramebuffer() {
  PlatformDeleteFramebuffer();
  Framebuffer = {};
  delete[] CellGrid;
  CellGrid = nullptr;
  CellGridCells = 0;
}

// ============================================================================
// Building the grid
// ============================================================================

// The view's whole cells and fractions, for one frame.
struct ViewValues {
  int64_t Top, Left;  // first document line and column in grid row and column 0
  int32_t FracY, FracX;  // 1/256 of a cell
};

static uint16_t* GridRow(int64_t row) { return CellGrid + row * GridColumns; }

// Fills grid row j with document line `line` from column `left` on.
static void FillTextRow(uint16_t* cells, int64_t line, int64_t left) {
  int32_t count = GridColumns;
  std::fill(cells, cells + count, BlankCell);
  if (line < 0 || line >= LineCount) return;
  const uint8_t* bytes = LineBytes(static_cast<int32_t>(line));
  int64_t length = LineLength(static_cast<int32_t>(line));
  int64_t first = std::clamp<int64_t>(-left, 0, count);  // cells before column 0 stay blank
  int64_t shown = std::clamp<int64_t>(length - (left + first), 0, count - first);
  bytes += left + first;
  uint16_t attribute = (ShowLineLength ? LineLengthColour : TextColour) << 8;
  for (int64_t i = 0; i < shown; i++) {
    uint8_t b = bytes[i];
    if (Spooky && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))) b = SpookyMap[(b & 0x1F) - 1];
    cells[first + i] = static_cast<uint16_t>(attribute | b);
  }
}

static void SetAttribute(uint16_t* cell, uint8_t attribute) {
  *cell = static_cast<uint16_t>((*cell & 0xFF) | attribute << 8);
}

// Marks the Highlight's cells in the grid: a column block, whole lines, or
// a span within one line.
static void MarkHighlight(const ViewValues& v) {
  if (Highlight.State == HighlightNone) return;
  const TextPosition &a = Highlight.Anchor, &e = Highlight.End;
  int64_t colLo = std::max<int64_t>(std::min(a.Column, e.Column) - v.Left, 0);
  int64_t colHi = std::min<int64_t>(std::max(a.Column, e.Column) - v.Left, GridColumns - 1);
  int64_t rowLo = std::max<int64_t>(std::min(a.Line, e.Line) - v.Top, 0);
  int64_t rowHi = std::min<int64_t>(std::max(a.Line, e.Line) - v.Top, VisibleRows);
  if (!Highlight.ColumnBlock && a.Line == e.Line) {
    // A span: the cells from the smaller column up to, not including, the
    // larger one, and never past the line's end.
    if (rowLo != rowHi) return;  // the line is outside the grid
    int64_t length = a.Line >= 0 && a.Line < LineCount ? LineLength(a.Line) : 0;
    colHi = std::min<int64_t>(colHi, length - v.Left);
    --colHi;
  } else if (!Highlight.ColumnBlock) {
    colLo = 0;
    colHi = GridColumns - 1;
  }
  for (int64_t row = rowLo; row <= rowHi; row++)
    for (int64_t column = colLo; column <= colHi; column++) SetAttribute(GridRow(row) + column, HighlightColour);
}

// Marks the cell under the mouse pointer.
static void MarkPointer(const ViewValues& v) {
  int64_t row = (static_cast<int64_t>(PointerPos.Line) + v.FracY) >> 8;
  int64_t column = (static_cast<int64_t>(PointerPos.Column) + v.FracX) >> 8;
  if (row >= 0 && row <= VisibleRows && column >= 0 && column < GridColumns)
    SetAttribute(GridRow(row) + column, PointerColour);
}

// ============================================================================
// Rasterising
// ============================================================================

// Writes pixels [from, to) of one glyph row: bit k of mask chooses the
// foreground for pixel k.
static inline void PaintRun(uint32_t* out, uint32_t mask, const ColourPair& pair, int from, int to) {
  uint32_t bg = pair.Background, flip = pair.Foreground ^ pair.Background;
  for (int k = from; k < to; k++) out[k - from] = bg ^ (flip & (0u - ((mask >> k) & 1u)));
}

// One whole 9-pixel cell row: two runs of four pixels copied from the
// attribute's nibble table, then the ninth pixel.
static inline void PaintCell(uint32_t* out, uint32_t mask, uint8_t attribute) {
  const uint32_t(*nibbles)[4] = AttributeNibbles[attribute];
  memcpy(out, nibbles[mask & 15], sizeof nibbles[0]);
  memcpy(out + 4, nibbles[mask >> 4 & 15], sizeof nibbles[0]);
  out[8] = nibbles[mask >> 8 & 1][0];
}

// One pixel row of the grid: the partial first cell from glyph column
// `skip`, whole cells, then the partial last cell.
static void RasteriseRow(uint32_t* out, const uint16_t* cells, int r, int skip, int width) {
  const uint16_t* masks = GlyphMasks[r];
  uint16_t cell = *cells++;
  int first = std::min(CellWidth - skip, width);
  PaintRun(out, masks[cell & 0xFF], ColourPairs[cell >> 8], skip, skip + first);
  int x = first;
  for (; x + CellWidth <= width; x += CellWidth) {
    cell = *cells++;
    PaintCell(out + x, masks[cell & 0xFF], static_cast<uint8_t>(cell >> 8));
  }
  if (x < width) {
    cell = *cells;
    PaintRun(out + x, masks[cell & 0xFF], ColourPairs[cell >> 8], 0, width - x);
  }
}

// Draws the whole grid, shifted up and left by the view's fractions.
static void RasteriseGrid(const ViewValues& v) {
  int32_t w = Framebuffer.Width, h = Framebuffer.Height;
  int shiftY = (v.FracY * CellHeight) >> 8, shiftX = (v.FracX * CellWidth) >> 8;
  for (int32_t y = 0; y < h; y++) {
    int gy = shiftY + y;
    RasteriseRow(Framebuffer.Pixels + static_cast<int64_t>(y) * w, GridRow(gy / CellHeight), gy % CellHeight, shiftX,
                 w);
  }
}

void DrawCell(int32_t x, int32_t y, uint8_t character, uint8_t attribute) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(static_cast<int64_t>(x) + CellWidth, Framebuffer.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + CellHeight, Framebuffer.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const ColourPair& pair = ColourPairs[attribute];
  bool whole = x1 - x0 == CellWidth;
  for (int64_t py = y0; py < y1; py++) {
    uint32_t* out = Framebuffer.Pixels + py * Framebuffer.Width + x0;
    if (whole)
      PaintCell(out, GlyphMasks[py - y][character], attribute);
    else
      PaintRun(out, GlyphMasks[py - y][character], pair, static_cast<int>(x0 - x), static_cast<int>(x1 - x));
  }
}

// Fills a rectangle with one colour, clipped to the framebuffer.
static void FillRect(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + width, Framebuffer.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + height, Framebuffer.Height);
  if (x0 >= x1) return;
  for (int64_t py = y0; py < y1; py++) {
    uint32_t* row = Framebuffer.Pixels + py * Framebuffer.Width;
    std::fill(row + x0, row + x1, colour);
  }
}

// ============================================================================
// Overlays
// ============================================================================

void FormatStatusLine(char* out, int capacity) {
  snprintf(out, static_cast<size_t>(capacity), "%lld:%lld:%lld %s %s", static_cast<long long>(Cursor.Column) + 1,
           static_cast<long long>(Cursor.Line) + 1, static_cast<long long>(LineCount), LineEndMode ? "CRLF" : "LF",
           TabMode ? "SPACE" : "TAB");
}

// The status line, right-aligned on the bottom cell row, over the text.
static void DrawStatusLine() {
  char text[64];
  FormatStatusLine(text, sizeof text);
  int32_t length = static_cast<int32_t>(strlen(text));
  int32_t x = Framebuffer.Width - CellWidth * length, y = Framebuffer.Height - CellHeight;
  for (int32_t i = 0; i < length; i++)
    DrawCell(x + CellWidth * i, y, static_cast<uint8_t>(text[i]), StatusColour);
}

void DrawOverlayText(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, 1023, format, arguments);  // at most 1022 characters
  va_end(arguments);
  int64_t width = Framebuffer.Width;
  int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(static_cast<int64_t>(y) + 8, Framebuffer.Height);
  for (int64_t py = top; py < bottom; py++) {
    uint32_t* row = Framebuffer.Pixels + py * width;
    int bit = static_cast<int>(py - y);
    int64_t pen = x;
    for (const char* p = text; *p; p++) {
      const uint8_t* glyph = SmallFont + 6 * static_cast<uint8_t>(*p);
      int64_t from = std::clamp<int64_t>(-pen, 0, 6), to = std::clamp<int64_t>(width - pen, 0, 6);
      for (int64_t k = from; k < to; k++) {
        if (glyph[k] >> bit & 1)
          row[pen + k] = static_cast<uint32_t>(foreground);
        else if (background >= 0)
          row[pen + k] = static_cast<uint32_t>(background);
      }
      pen += 6;
      if (*p == '\t') {
        if (background >= 0) {
          int64_t fillFrom = std::clamp<int64_t>(pen, 0, width), fillTo = std::clamp<int64_t>(pen + 12, 0, width);
          std::fill(row + fillFrom, row + fillTo, static_cast<uint32_t>(background));
        }
        pen += 12;
      }
    }
  }
}

// The text cursor (or the panel caret) and the pointer dot.
static void DrawCursorAndPointer(const ViewValues& v, bool panelShown, bool caretFound, int32_t caretX,
                                 int32_t caretY) {
  uint32_t colour = caretFound ? Palette[15] : Palette[7];
  int64_t x = caretX, y = caretY;
  if (!caretFound) {
    x = CellWidth * (Cursor.Column - v.Left) - ((CellWidth * v.FracX) >> 8);
    y = CellHeight * (Cursor.Line - v.Top) - ((CellHeight * v.FracY) >> 8);
  }
  bool visiblePhase = FrameClock.Milliseconds & 128;
  if (visiblePhase && (caretFound || !panelShown)) {
    int64_t rows = OvertypeMode ? CellHeight : 2;
    FillRect(x, y + CellHeight - rows, CellWidth, rows, colour);
  }
  int64_t px = (static_cast<int64_t>(PointerPos.Column) * CellWidth) >> 8;
  int64_t py = (static_cast<int64_t>(PointerPos.Line) * CellHeight) >> 8;
  FillRect(px, py, 1, 1, colour);
}

// Folds the last frame's duration into FpsAverage and shows its rate.
static void DrawFpsCounter() {
  FpsAverage += (static_cast<float>(FrameClock.Duration) - FpsAverage) * 0.02f;
  DrawOverlayText(0, Framebuffer.Height - 8, 0xFFFFFF, 0x000000, "%.1f FPS", 1.0 / FpsAverage);
}

// ============================================================================
// The frame
// ============================================================================

void DrawFrame() {
  if (!EnsureFramebuffer()) return;
  int32_t w = Framebuffer.Width, h = Framebuffer.Height;
  VisibleColumns = w / CellWidth + 1;
  VisibleRows = h / CellHeight + 1;
  GridColumns = w / CellWidth + 3;
  ViewValues v{ViewOrigin.Line >> 8, ViewOrigin.Column >> 8, ViewOrigin.Line & 255, ViewOrigin.Column & 255};

  for (int32_t j = 0; j <= VisibleRows; j++) FillTextRow(GridRow(j), v.Top + j, v.Left);
  MarkHighlight(v);
  MarkPointer(v);
  RasteriseGrid(v);
  DrawStatusLine();

  bool panelShown = PanelBuffer[0] != 0;
  int32_t caretX = 0, caretY = 0;
  bool caretFound = panelShown && DrawPanel(&caretX, &caretY);
  DrawCursorAndPointer(v, panelShown, caretFound, caretX, caretY);
  if (ShowFps) DrawFpsCounter();
  PlatformPresentFramebuffer(Framebuffer.Pixels, w, h);
}

void ResetRenderState() {
  Framebuffer = {};  // the platform's bitmap is reset with the platform
  VisibleColumns = 89;
  VisibleRows = 38;
  ShowLineLength = Spooky = ShowFps = 0;
  FpsAverage = 0;
  WasMaximised = 0;
}
