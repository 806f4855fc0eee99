#include "screen/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "document/cell_layout.h"
#include "document/file_io.h"
#include "document/portability.h"
#include "document/status_message.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/utf8.h"
#include "editing/cursor.h"
#include "editing/line_chars.h"
#include "platform/cp437_unicode.h"
#include "screen/colouring.h"
#include "screen/gutter.h"
#include "screen/panel.h"
#include "screen/viewport.h"

DisplayValues Display;

// Attribute bytes in use.
constexpr uint8_t TextColour = 0x07, LineLengthColour = 0x17, HighlightColour = 0x70, PointerColour = 0x40,
                  StatusColour = 0x08, MessageColour = 0x07;
constexpr uint16_t BlankCell = TextColour << 8 | ' ';

// What a letter shows as while Spooky is on, by (letter & 0x1F) - 1.
constexpr uint8_t SpookyMap[26] = {
    0x92, 0xE1, 0x9B, 0xEB, 0xEE, 0x9F, 0x67, 0xD7, 0xAD, 0xF5, 0x6B, 0x9C, 0x6D,
    0xEF, 0xE9, 0xD5, 0x14, 0xE2, 0x24, 0xC2, 0xE6, 0xFB, 0x77, 0x2A, 0x9D, 0x32,
};

// Which rows a frame redraws: the pixel columns [Left, Right) that changed
// in a flagged grid row.
struct ColumnSpan {
  int32_t Left, Right;
};


// The last frame drawn into a canvas while remembering: the canvas still
// shows it, so the next frame there redraws only the rows that differ.
struct DrawnFrameValues {
  bool Valid;
  const uint32_t* Pixels;
  int32_t Width, Height, Stride;
  int32_t ShiftX, ShiftY;  // the grid's size follows from Width and Height
};

constexpr int32_t MaxOverlayCalls = 8192;

// Everything the renderer keeps between frames. All its memory is owned
// here and given back by ReleaseCellGrid, which leaves the values as new.
struct RendererValues {
  // The cell grid: (rows + 1) rows of GridColumns cells, low byte the
  // character, high byte the attribute, for the canvas of the frame. Two
  // are kept: the frame being drawn builds one while the other holds the
  // last frame drawn, to compare with.
  uint16_t* Grids[2];
  int64_t GridCells;  // of each
  uint16_t* CellGrid;  // the one being built
  int32_t GridColumns;
  int Building;  // the index of CellGrid in Grids

  // What the overlays drew, call by call, for the same two frames
  // (MaxOverlayCalls each).
  OverlayCall* OverlayCalls[2];
  OverlayLog OverlayLogs[2];

  // Which rows a frame redraws: a flag for each grid row with the columns
  // that changed in it, and for the pixel rows the count of those redrawn
  // above each (one entry more than rows).
  uint8_t* DirtyRows;
  ColumnSpan* DirtyColumns;
  int32_t* DirtyPixelRowsBefore;
  int64_t DirtyRowsCapacity, DirtyColumnsCapacity, DirtyPixelRowsCapacity;

  DrawnFrameValues Drawn;
  // The grid built last, and its view's rows and line-number cells.
  const uint16_t* BuiltGrid;
  int32_t BuiltRows, BuiltGutter;
};
static RendererValues R;

// ============================================================================
// The grid's memory
// ============================================================================

// Makes a buffer hold at least `count` entries; false when there is no
// memory for it.
template <typename T>
static bool EnsureEntries(T*& entries, int64_t& capacity, int64_t count) {
  if (count <= capacity) return true;
  delete[] entries;
  entries = new (std::nothrow) T[static_cast<size_t>(count)];
  capacity = entries ? count : 0;
  return entries != nullptr;
}

// Makes the cell grids, the overlay logs and the row flags large enough
// for a canvas `width` x `height`; false when there is no memory for them.
static bool EnsureCellGrid(int32_t width, int32_t height) {
  int64_t rows = static_cast<int64_t>(height) / CellHeight + 2;
  int64_t cells = rows * (MaxGutterCells + width / CellWidth + 3);
  if (cells > R.GridCells) {
    R.Drawn.Valid = false;  // the last frame's grid goes with the old memory
    for (uint16_t*& grid : R.Grids) {
      delete[] grid;
      grid = new (std::nothrow) uint16_t[static_cast<size_t>(cells)];
    }
    R.GridCells = R.Grids[0] && R.Grids[1] ? cells : 0;
    if (!R.GridCells) return false;
  }
  for (OverlayCall*& calls : R.OverlayCalls)
    if (!calls && !(calls = new (std::nothrow) OverlayCall[MaxOverlayCalls])) return false;
  return EnsureEntries(R.DirtyRows, R.DirtyRowsCapacity, rows) &&
         EnsureEntries(R.DirtyColumns, R.DirtyColumnsCapacity, rows) &&
         EnsureEntries(R.DirtyPixelRowsBefore, R.DirtyPixelRowsCapacity, static_cast<int64_t>(height) + 1);
}

void ReleaseCellGrid() {
  for (uint16_t* grid : R.Grids) delete[] grid;
  for (OverlayCall* calls : R.OverlayCalls) delete[] calls;
  delete[] R.DirtyRows;
  delete[] R.DirtyColumns;
  delete[] R.DirtyPixelRowsBefore;
  R = {};
}

void ForgetDrawnFrame() { R.Drawn.Valid = false; }

// ============================================================================
// Building the grid
// ============================================================================

// The view's whole cells and fractions, and the cell rows of the canvas
// (the partly visible last one included), for one frame.
struct ViewValues {
  int64_t Top, Left;  // first document line and column in grid row and text column 0
  int32_t FracY, FracX;  // 1/256 of a cell
  int32_t Rows;
  int32_t Gutter;  // the line-number column's cells, before the text's in each grid row
};

static uint16_t* GridRow(int64_t row) { return R.CellGrid + row * R.GridColumns; }
// The text's cells of a grid row: after the line-number column's.
static uint16_t* TextRow(const ViewValues& v, int64_t row) { return GridRow(row) + v.Gutter; }
static int32_t TextColumns(const ViewValues& v) { return R.GridColumns - v.Gutter; }

// Cells of one character and attribute, eight at a time where vectors are
// built.
static void FillCells(uint16_t* out, int64_t count, uint16_t cell) {
  int64_t i = 0;
#ifdef YOZ_VECTOR_SSE2
  __m128i cells = _mm_set1_epi16(static_cast<short>(cell));
  for (; i + 8 <= count; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), cells);
#endif
  for (; i < count; i++) out[i] = cell;
}

// Text bytes as cells of one attribute, sixteen at a time where vectors are
// built.
static void WidenBytes(uint16_t* out, const uint8_t* bytes, int64_t count, uint16_t attribute) {
  int64_t i = 0;
#ifdef YOZ_VECTOR_SSE2
  __m128i high = _mm_set1_epi16(static_cast<short>(attribute)), zero = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_unpacklo_epi8(b, zero), high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_or_si128(_mm_unpackhi_epi8(b, zero), high));
  }
#endif
  for (; i < count; i++) out[i] = static_cast<uint16_t>(attribute | bytes[i]);
}

static void SetAttribute(uint16_t* cell, uint8_t attribute) {
  *cell = static_cast<uint16_t>((*cell & 0xFF) | attribute << 8);
}

static uint8_t SpookyShown(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ? SpookyMap[(b & 0x1F) - 1] : b;
}

// The bytes of a laid-out row that take colours: from the character at
// the row's first cell on, as many as the colours' room holds.
struct ColouredBytes {
  int64_t First, Count;
};

// The cells of an 8-bit line with TABs from column `left` on: each byte one
// cell, a TAB the blanks up to its stop. One pass over the bytes, straight
// into the cells: most rows of TAB-indented text come this way.
static void FillTabbedRow(uint16_t* cells, int64_t count, const uint8_t* bytes, int32_t length, int64_t left,
                          uint16_t attribute, const uint8_t* colours, ColouredBytes coloured) {
  int64_t end = left + count, cell = 0;
  int32_t tabWidth = TextFormat.TabWidth, i = 0;
  // Up to the first byte that reaches into the row.
  for (; i < length; i++) {
    int64_t width = bytes[i] == '\t' ? tabWidth - cell % tabWidth : 1;
    if (cell + width > left) break;
    cell += width;
  }
  int64_t filled = std::clamp<int64_t>(-left, 0, count);  // cells before column 0 stay blank
  FillCells(cells, filled, BlankCell);
  for (; i < length && cell < end; i++) {
    uint8_t b = bytes[i];
    uint16_t shade = attribute;
    if (colours && i >= coloured.First && i < coloured.First + coloured.Count)
      shade = static_cast<uint16_t>(colours[i - coloured.First] << 8);
    if (b != '\t') {
      if (cell >= left) cells[cell - left] = static_cast<uint16_t>(shade | (Display.Spooky ? SpookyShown(b) : b));
      cell++;
      continue;
    }
    int64_t stop = std::min((cell / tabWidth + 1) * tabWidth, end), from = std::max(cell, left);
    FillCells(cells + (from - left), stop - from, static_cast<uint16_t>(shade | ' '));
    cell = stop;
  }
  int64_t done = std::clamp<int64_t>(cell - left, 0, count);
  FillCells(cells + done, count - done, BlankCell);
}

// The glyph and the cells of the characters below U+0800 (the Latin,
// Greek, Cyrillic, Hebrew and Arabic letters and the combining marks),
// looked up once: a UTF-8 row then costs little more than an ASCII one.
struct ShortCodeLook {
  uint8_t Glyph[0x800];
  uint8_t Cells[0x800];
};
static const ShortCodeLook& ShortCodes() {
  static const ShortCodeLook look = [] {
    ShortCodeLook l{};
    for (uint32_t code = 0; code < 0x800; code++) {
      l.Glyph[code] = UnicodeToCp437(code);
      l.Cells[code] = static_cast<uint8_t>(CharacterCells(code));
    }
    return l;
  }();
  return look;
}
static const ShortCodeLook& Short = ShortCodes();
static uint8_t GlyphOfCode(uint32_t code) { return code < 0x800 ? Short.Glyph[code] : UnicodeToCp437(code); }
static int32_t CellsOfCode(uint32_t code) { return code < 0x800 ? Short.Cells[code] : CharacterCells(code); }

// The character at `at` (a byte of 0x80 or more): a two-byte one read
// here, the rest by the decoder.
static YOZ_FORCE_INLINE Utf8Char DecodeAt(const uint8_t* bytes, int32_t length, int32_t at) {
  uint8_t b = bytes[at];
  if (b >= 0xC2 && b < 0xE0 && at + 1 < length && (bytes[at + 1] & 0xC0) == 0x80)
    return {static_cast<uint32_t>((b & 0x1F) << 6 | (bytes[at + 1] & 0x3F)), 2, true};
  return DecodeUtf8(bytes + at, length - at);
}

// The marks that draw over the character before `at`: the bytes of the
// valid characters of no cells from there on.
static int32_t MarksAt(const uint8_t* bytes, int32_t length, int32_t at) {
  int32_t from = at;
  while (at < length && bytes[at] >= 0x80) {
    Utf8Char mark = DecodeAt(bytes, length, at);
    if (!mark.Valid || CellsOfCode(mark.Code) != 0) break;
    at += mark.Length;
  }
  return at - from;
}

// The cells of a UTF-8 line from column `left` on, in one pass over its
// characters as the layout lays them: a TAB to its stop, a wide character
// two cells (the second blank), marks on the cell before them.
static void FillUtf8Row(uint16_t* cells, int64_t count, const uint8_t* bytes, int32_t length, int64_t left,
                        uint16_t attribute, const uint8_t* colours, ColouredBytes coloured) {
  int64_t end = left + count, cell = 0;
  int32_t tabWidth = TextFormat.TabWidth, i = 0;
  int64_t filled = std::clamp<int64_t>(-left, 0, count);  // cells before column 0 stay blank
  FillCells(cells, filled, BlankCell);
  while (i < length && cell < end) {
    int32_t start = i;
    uint8_t b = bytes[i];
    uint32_t code = b;
    int64_t width = 1;
    if (b < 0x80) {
      i++;
      if (b == '\t') width = tabWidth - cell % tabWidth;
    } else {
      Utf8Char u = DecodeAt(bytes, length, i);
      i += u.Length;
      code = u.Valid ? u.Code : 0xFFFD;
      if (u.Valid && CellsOfCode(code) == 2) width = 2;
    }
    // Marks draw over the character before them, never over a TAB.
    if (b != '\t' && i < length && bytes[i] >= 0x80) i += MarksAt(bytes, length, i);
    if (cell + width <= left) {
      cell += width;
      continue;
    }
    uint16_t shade = attribute;
    if (colours && start >= coloured.First && start < coloured.First + coloured.Count)
      shade = static_cast<uint16_t>(colours[start - coloured.First] << 8);
    uint8_t glyph = b == '\t' ? ' ' : GlyphOfCode(code);
    for (int64_t k = 0; k < width && cell + k < end; k++) {
      if (cell + k < left) continue;
      uint8_t shown = k == 0 ? glyph : ' ';
      cells[cell + k - left] = static_cast<uint16_t>(shade | (Display.Spooky ? SpookyShown(shown) : shown));
    }
    cell += width;
  }
  int64_t done = std::clamp<int64_t>(cell - left, 0, count);
  FillCells(cells + done, count - done, BlankCell);
}

// Fills the cells of a line that is not one byte a cell (TABs, UTF-8)
// through its layout, from column `left` on; `colours`, when given, holds
// the attributes of the bytes `coloured` names.
static void FillLaidRow(uint16_t* cells, int32_t count, const uint8_t* bytes, int32_t length, int64_t left,
                        uint16_t attribute, const uint8_t* colours, ColouredBytes coloured) {
  if (TextFormat.Encoding == TextEncoding::Cp437)
    return FillTabbedRow(cells, count, bytes, length, left, attribute, colours, coloured);
  FillUtf8Row(cells, count, bytes, length, left, attribute, colours, coloured);
}

// Fills grid row j with document line `line` from column `left` on; with
// `colours`, the row's text cells take their attributes from it. A line of
// one byte a cell is widened straight from its bytes; any other goes
// through its layout, its colours given by `coloured` bytes.
static void FillTextRow(uint16_t* cells, int32_t count, int64_t line, int64_t left, const uint8_t* colours,
                        ColouredBytes coloured = {}) {
  if (line < 0 || line >= LineCount) {
    FillCells(cells, count, BlankCell);
    return;
  }
  const uint8_t* bytes = LineBytes(static_cast<int32_t>(line));
  int64_t length = LineLength(static_cast<int32_t>(line));
  if (!IsDirectRun(bytes, static_cast<int32_t>(length))) {
    uint16_t attribute = (Display.ShowLineLength ? LineLengthColour : TextColour) << 8;
    return FillLaidRow(cells, count, bytes, static_cast<int32_t>(length), left, attribute, colours, coloured);
  }
  int64_t first = std::clamp<int64_t>(-left, 0, count);  // cells before column 0 stay blank
  int64_t shown = std::clamp<int64_t>(length - (left + first), 0, count - first);
  bytes += left + first;
  uint16_t attribute = (Display.ShowLineLength ? LineLengthColour : TextColour) << 8;
  FillCells(cells, first, BlankCell);
  FillCells(cells + first + shown, count - first - shown, BlankCell);
  uint16_t* out = cells + first;
  if (!Display.Spooky) {
    if (!colours) return WidenBytes(out, bytes, shown, attribute);
    for (int64_t i = 0; i < shown; i++) out[i] = static_cast<uint16_t>(colours[first + i] << 8 | bytes[i]);
    return;
  }
  for (int64_t i = 0; i < shown; i++) out[i] = static_cast<uint16_t>(attribute | SpookyShown(bytes[i]));
}

// Marks the Highlight's cells in the grid: a column block, whole lines, or
// a span within one line.
static void MarkHighlight(const ViewValues& v) {
  if (Highlight.State == HighlightNone) return;
  const TextPosition &a = Highlight.Anchor, &e = Highlight.End;
  int64_t colLo = std::max<int64_t>(std::min(a.Column, e.Column) - v.Left, 0);
  int64_t colHi = std::min<int64_t>(std::max(a.Column, e.Column) - v.Left, TextColumns(v) - 1);
  int64_t rowLo = std::max<int64_t>(std::min(a.Line, e.Line) - v.Top, 0);
  int64_t rowHi = std::min<int64_t>(std::max(a.Line, e.Line) - v.Top, v.Rows);
  if (!Highlight.ColumnBlock && a.Line == e.Line) {
    // A span: the cells from the smaller column up to, not including, the
    // larger one, and never past the line's end.
    if (rowLo != rowHi) return;  // the line is outside the grid
    int64_t length = a.Line >= 0 && a.Line < LineCount ? LineCells(a.Line) : 0;
    colHi = std::min<int64_t>(colHi, length - v.Left);
    --colHi;
  } else if (!Highlight.ColumnBlock) {
    colLo = 0;
    colHi = TextColumns(v) - 1;
  }
  for (int64_t row = rowLo; row <= rowHi; row++)
    for (int64_t column = colLo; column <= colHi; column++) SetAttribute(TextRow(v, row) + column, HighlightColour);
}

// The keys a new user looks for first, dimmed on the first row of a new
// document (empty, no file named yet); it is not part of the text.
const char FirstHintText[] = "F1 help   Alt+F file   Alt+S search   F5 build   Ctrl+F1 about";

bool FirstHintShown() { return Display.FirstHint && TextLength() == 0 && !CurrentFileName[0]; }

static void FillFirstHint(const ViewValues& v) {
  int64_t row = -v.Top;
  if (!FirstHintShown() || row < 0 || row > v.Rows) return;
  uint16_t* cells = TextRow(v, row);
  for (int64_t i = 0; i < static_cast<int64_t>(sizeof FirstHintText - 1); i++) {
    int64_t column = i - v.Left;
    if (column >= 0 && column < TextColumns(v))
      cells[column] = static_cast<uint16_t>(StatusColour << 8 | static_cast<uint8_t>(FirstHintText[i]));
  }
}

// Marks the cell under the mouse pointer: the text's, shifted by the view's
// fraction, or the line-number column's, which is not.
static void MarkPointer(const ViewValues& v) {
  int64_t row = (static_cast<int64_t>(PointerPos.Line) + v.FracY) >> 8;
  int64_t gutter = static_cast<int64_t>(v.Gutter) << 8;
  int64_t column = PointerPos.Column < gutter ? PointerPos.Column >> 8
                                              : v.Gutter + ((PointerPos.Column - gutter + v.FracX) >> 8);
  if (row >= 0 && row <= v.Rows && column >= 0 && column < R.GridColumns)
    SetAttribute(GridRow(row) + column, PointerColour);
}

// ============================================================================
// Rasterising
// ============================================================================

// The pixel shift of the grid: up and left by the view's fractions.
static int32_t ShiftY(const ViewValues& v) { return (v.FracY * CellHeight) >> 8; }
static int32_t ShiftX(const ViewValues& v) { return (v.FracX * CellWidth) >> 8; }

// The grid rows the canvas shows (from 0).
static int32_t ShownRows(const Canvas& canvas, const ViewValues& v) {
  return std::min((canvas.Height - 1 + ShiftY(v)) / CellHeight, v.Rows) + 1;
}

// Draws pixel rows [top, bottom) and columns [left, right) of grid row j:
// the line-number column where it stands, unshifted, and the text beside it
// shifted by the view's fraction (what the shift moves left goes under the
// column).
static void RasteriseSpan(const Canvas& canvas, const ViewValues& v, int32_t j, int32_t top, int32_t bottom,
                          int32_t left, int32_t right) {
  left = std::max(left, 0);
  right = std::min(right, canvas.Width);
  if (top >= bottom || left >= right) return;
  int32_t shiftY = ShiftY(v), gutterRight = std::min(CellWidth * v.Gutter, right);
  uint32_t* pixels = canvas.Pixels + static_cast<int64_t>(top) * canvas.Stride;
  int32_t rowTop = top + shiftY - CellHeight * j, rowBottom = bottom + shiftY - CellHeight * j;
  if (left < gutterRight) {
    DrawCellBand(pixels + left, canvas.Stride, GridRow(j) + left / CellWidth, rowTop, rowBottom, left % CellWidth,
                 gutterRight - left);
    left = gutterRight;
  }
  if (left >= right) return;
  int32_t column = ShiftX(v) + left;
  DrawCellBand(pixels + left, canvas.Stride, GridRow(j) + column / CellWidth, rowTop, rowBottom, column % CellWidth,
               right - left);
}

// Draws the grid rows whose flag is set in `rows` (all of them without),
// shifted by the view's fractions, but not the pixels that the panel will
// cover.
static void RasteriseGrid(const Canvas& canvas, const ViewValues& v, const uint8_t* rows) {
  int32_t shiftY = ShiftY(v), shown = ShownRows(canvas, v);
  PixelRect cover = PanelCover(canvas.Width, canvas.Height);
  if (cover.Left >= cover.Right) cover.Top = cover.Bottom = 0;
  for (int32_t j = 0; j < shown; j++) {
    if (rows && !rows[j]) continue;
    int32_t top = std::max(CellHeight * j - shiftY, 0), bottom = std::min(CellHeight * (j + 1) - shiftY, canvas.Height);
    // Above, beside and below the cover.
    int32_t coverTop = std::clamp(cover.Top, top, bottom), coverBottom = std::clamp(cover.Bottom, coverTop, bottom);
    RasteriseSpan(canvas, v, j, top, coverTop, 0, canvas.Width);
    RasteriseSpan(canvas, v, j, coverTop, coverBottom, 0, cover.Left);
    RasteriseSpan(canvas, v, j, coverTop, coverBottom, cover.Right, canvas.Width);
    RasteriseSpan(canvas, v, j, coverBottom, bottom, 0, canvas.Width);
  }
}

// ============================================================================
// Overlays
// ============================================================================

void FormatStatusLine(char* out, int capacity) {
  // The modes that change what keys do stand before the position: OVR, and
  // DRAW with the line style's crossing.
  char modes[16] = "";
  if (Modes.LineDrawMode >= 1 && Modes.LineDrawMode <= 4)
    snprintf(modes, sizeof modes, "DRAW %c ", static_cast<char>(LineDrawTable[Modes.LineDrawMode][15]));
  if (Modes.OvertypeMode) snprintf(modes + strlen(modes), sizeof modes - strlen(modes), "OVR ");
  snprintf(out, static_cast<size_t>(capacity), "%s%lld:%lld:%lld %s %s%s", modes,
           static_cast<long long>(Cursor.Column) + 1, static_cast<long long>(Cursor.Line) + 1,
           static_cast<long long>(LineCount), SaveFormat.LineEndMode ? "CRLF" : "LF",
           SaveFormat.TabMode ? "SPACE" : "TAB", TextFormat.Encoding == TextEncoding::Utf8 ? " UTF-8" : "");
}

// The cells of the message that fit at the left of a status line `width`
// pixels wide whose text is `statusLength` characters: one blank cell stays
// before the status text, which is never covered.
static int32_t MessageCells(int32_t width, int32_t statusLength) {
  int32_t room = (width - CellWidth * statusLength) / CellWidth - 1;
  return std::clamp(static_cast<int32_t>(StatusMessage().size()), 0, std::max(room, 0));
}

std::string WholeStatusLine(int32_t width) {
  char text[StatusTextBytes];
  FormatStatusLine(text, sizeof text);
  int32_t length = static_cast<int32_t>(strlen(text));
  int32_t cells = MessageCells(width, length);
  if (cells == 0) return text;
  std::string line(StatusMessage().substr(0, static_cast<size_t>(cells)));
  line.append(static_cast<size_t>((width - CellWidth * length) / CellWidth - cells), ' ');
  return line + text;
}

// The status line over the text: the message from the left edge of the
// bottom cell row in light grey, so that it stands out, the status text
// right-aligned on it.
static void DrawStatusLine(const Canvas& canvas) {
  char text[StatusTextBytes];
  FormatStatusLine(text, sizeof text);
  int32_t length = static_cast<int32_t>(strlen(text));
  int32_t x = canvas.Width - CellWidth * length, y = canvas.Height - CellHeight;
  for (int32_t i = 0; i < length; i++)
    DrawCell(canvas, x + CellWidth * i, y, static_cast<uint8_t>(text[i]), StatusColour);
  std::string_view message = StatusMessage();
  int32_t cells = MessageCells(canvas.Width, length);
  for (int32_t i = 0; i < cells; i++)
    DrawCell(canvas, CellWidth * i, y, static_cast<uint8_t>(message[static_cast<size_t>(i)]), MessageColour);
}

// The text cursor (or the panel caret) and the pointer dot.
static void DrawCursorAndPointer(const Canvas& canvas, const ViewValues& v, int32_t milliseconds, bool panelShown,
                                 bool caretFound, int32_t caretX, int32_t caretY) {
  uint32_t colour = caretFound ? Palette[15] : Palette[7];
  int64_t x = caretX, y = caretY;
  if (!caretFound) {
    x = CellWidth * (v.Gutter + Cursor.Column - v.Left) - ((CellWidth * v.FracX) >> 8);
    y = CellHeight * (Cursor.Line - v.Top) - ((CellHeight * v.FracY) >> 8);
  }
  bool visiblePhase = milliseconds & 128;
  if (visiblePhase && (caretFound || !panelShown)) {
    int64_t rows = Modes.OvertypeMode ? CellHeight : 2;
    FillRect(canvas, x, y + CellHeight - rows, CellWidth, rows, colour);
  }
  int64_t px = (static_cast<int64_t>(PointerPos.Column) * CellWidth) >> 8;
  int64_t py = (static_cast<int64_t>(PointerPos.Line) * CellHeight) >> 8;
  FillRect(canvas, px, py, 1, 1, colour);
}

// Shows the smoothed frame rate.
static void DrawFpsCounter(const Canvas& canvas) {
  DrawOverlayText(canvas, 0, canvas.Height - 8, 0xFFFFFF, 0x000000, "%.1f FPS", 1.0 / Display.FpsAverage);
}

// Everything drawn over the grid, in order: the status line, the panel, the
// cursor and pointer dot, the FPS counter.
static void DrawOverlays(const Canvas& canvas, const ViewValues& v, const FrameTime& time) {
  DrawStatusLine(canvas);
  bool panelShown = Panel.Buffer[0] != 0;
  int32_t caretX = 0, caretY = 0;
  bool caretFound = panelShown && DrawPanel(canvas, &caretX, &caretY);
  DrawCursorAndPointer(canvas, v, time.Milliseconds, panelShown, caretFound, caretX, caretY);
  if (Display.ShowFps) DrawFpsCounter(canvas);
}

// ============================================================================
// The frame
// ============================================================================

// Builds the frame's cell grid into CellGrid.
static void BuildGrid(const ViewValues& v) {
  // The line-length band and Spooky keep their own looks.
  ColourView(!Display.ShowLineLength && !Display.Spooky, v.Top, v.Left, v.Rows + 1, TextColumns(v));
  for (int32_t j = 0; j <= v.Rows; j++) {
    int64_t line = v.Top + j;
    ViewRow colours = ViewRowColours(j);
    if (v.Gutter) FillGutterRow(GridRow(j), line, Cursor.Line);
    // A row laid out through the layout takes its colours a byte each, one
    // of bytes and cells alike a cell each.
    FillTextRow(TextRow(v, j), TextColumns(v), line, v.Left, colours.Colours, {colours.First, colours.Count});
  }
  FillFirstHint(v);
  MarkHighlight(v);
  MarkPointer(v);
}

// Flags the grid rows that pixel rows [top, bottom) fall in, and widens
// their changed columns to [left, right).
static void FlagRows(const ViewValues& v, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  int32_t shiftY = ShiftY(v);
  for (int32_t j = (top + shiftY) / CellHeight; j <= (bottom - 1 + shiftY) / CellHeight && j <= v.Rows; j++) {
    ColumnSpan& span = R.DirtyColumns[j];
    span = R.DirtyRows[j] ? ColumnSpan{std::min(span.Left, left), std::max(span.Right, right)} : ColumnSpan{left, right};
    R.DirtyRows[j] = 1;
  }
}

static bool SameCall(const OverlayCall& a, const OverlayCall& b) {
  return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right && a.Digest == b.Digest;
}

// Flags the grid rows whose cells changed since the last frame drawn, with
// the pixel columns of the cells that differ, and those an overlay call
// reached in either frame where the two frames' calls differ; then the
// pixel rows of the flagged grid rows.
static void FlagChangedRows(const Canvas& canvas, const ViewValues& v) {
  const uint16_t* last = R.Grids[R.Building ^ 1];
  size_t rowBytes = sizeof(uint16_t) * static_cast<size_t>(R.GridColumns);
  int32_t shiftX = ShiftX(v), shiftY = ShiftY(v);
  for (int32_t j = 0; j <= v.Rows; j++) {
    const uint16_t *now = GridRow(j), *before = last + static_cast<int64_t>(j) * R.GridColumns;
    R.DirtyRows[j] = memcmp(now, before, rowBytes) != 0;
    if (!R.DirtyRows[j]) continue;
    int32_t first = 0, end = R.GridColumns;
    while (now[first] == before[first]) first++;
    while (now[end - 1] == before[end - 1]) end--;
    // The line-number column's cells are not shifted.
    R.DirtyColumns[j] = {std::clamp(CellWidth * first - (first < v.Gutter ? 0 : shiftX), 0, canvas.Width),
                         std::clamp(CellWidth * end - (end <= v.Gutter ? 0 : shiftX), 0, canvas.Width)};
  }
  // The calls both frames begin and end with are the same calls in the same
  // order; the ones between (a blink's cursor that one frame has and the
  // other not) flag their rows in both frames. A row that none of those
  // reaches gets the same calls in the same order, so the same pixels.
  const OverlayLog &now = R.OverlayLogs[R.Building], &before = R.OverlayLogs[R.Building ^ 1];
  int32_t head = 0, tail = 0;
  while (head < now.Count && head < before.Count && SameCall(now.Calls[head], before.Calls[head])) head++;
  while (tail < now.Count - head && tail < before.Count - head &&
         SameCall(now.Calls[now.Count - 1 - tail], before.Calls[before.Count - 1 - tail]))
    tail++;
  for (const OverlayLog* log : {&now, &before})
    for (int32_t i = head; i < log->Count - tail; i++) {
      const OverlayCall& call = log->Calls[i];
      FlagRows(v, call.Top, call.Bottom, call.Left, call.Right);
    }
  int32_t above = 0;
  for (int32_t y = 0; y < canvas.Height; y++) {
    R.DirtyPixelRowsBefore[y] = above;
    above += R.DirtyRows[(y + shiftY) / CellHeight];
  }
  R.DirtyPixelRowsBefore[canvas.Height] = above;
}

// The flagged grid rows as bands of pixels, top to bottom, each as wide as
// the columns that changed in its rows. Where there would be more than
// MaxChangedBands, the two bands with the smallest gap between them are
// joined (the gap is presented too, unchanged).
static void CollectBands(const Canvas& canvas, const ViewValues& v, FrameChange* change) {
  PixelBand bands[MaxChangedBands + 1];
  int32_t count = 0, shiftY = ShiftY(v), shown = ShownRows(canvas, v);
  auto add = [&](const PixelBand& band) {
    // A grid row that follows the last band on joins it.
    if (count > 0 && bands[count - 1].Bottom == band.Top) {
      PixelBand& b = bands[count - 1];
      b = {b.Top, band.Bottom, std::min(b.Left, band.Left), std::max(b.Right, band.Right)};
      return;
    }
    bands[count++] = band;
    if (count <= MaxChangedBands) return;
    int32_t joint = 0;  // the band the next one joins
    for (int32_t i = 1; i < MaxChangedBands; i++)
      if (bands[i + 1].Top - bands[i].Bottom < bands[joint + 1].Top - bands[joint].Bottom) joint = i;
    PixelBand &a = bands[joint], &b = bands[joint + 1];
    a = {a.Top, b.Bottom, std::min(a.Left, b.Left), std::max(a.Right, b.Right)};
    std::copy(bands + joint + 2, bands + count, bands + joint + 1);
    count--;
  };
  for (int32_t j = 0; j < shown; j++) {
    if (!R.DirtyRows[j]) continue;
    int32_t top = std::max(CellHeight * j - shiftY, 0), bottom = std::min(CellHeight * (j + 1) - shiftY, canvas.Height);
    const ColumnSpan& span = R.DirtyColumns[j];
    if (top < bottom && span.Left < span.Right) add({top, bottom, span.Left, span.Right});
  }
  change->Count = count;
  std::copy(bands, bands + count, change->Bands);
}

// Draws a frame into `canvas`. Remembering, it compares with the last frame
// drawn and redraws only the grid rows that changed, and says which pixel
// rows those are in `change`.
static bool Draw(const Canvas& canvas, const FrameTime& time, bool remember, FrameChange* change) {
  if (!EnsureCellGrid(canvas.Width, canvas.Height)) return false;
  int32_t gutter = GutterCells();
  R.GridColumns = gutter + canvas.Width / CellWidth + 3;
  R.CellGrid = R.Grids[R.Building];
  ViewValues v{ViewOrigin.Line >> 8, ViewOrigin.Column >> 8, ViewOrigin.Line & 255, ViewOrigin.Column & 255,
               VisibleCellsOf(canvas.Width, canvas.Height).Rows, gutter};
  BuildGrid(v);
  R.BuiltGrid = R.CellGrid;
  R.BuiltRows = v.Rows;
  R.BuiltGutter = v.Gutter;
  if (Display.ShowFps) Display.FpsAverage += (static_cast<float>(time.Duration) - Display.FpsAverage) * 0.02f;

  if (!remember) {
    if (canvas.Pixels == R.Drawn.Pixels) R.Drawn.Valid = false;  // it no longer shows the remembered frame
    RasteriseGrid(canvas, v, nullptr);
    DrawOverlays(canvas, v, time);
    return true;
  }

  // The overlays first go to the log, to be compared with the last frame's.
  OverlayLog& log = R.OverlayLogs[R.Building];
  log = {R.OverlayCalls[R.Building], 0, MaxOverlayCalls, false};
  Canvas recorder = canvas;
  recorder.Log = &log;
  DrawOverlays(recorder, v, time);

  DrawnFrameValues now{true, canvas.Pixels, canvas.Width, canvas.Height, canvas.Stride,
                       ShiftX(v), ShiftY(v)};
  const DrawnFrameValues& d = R.Drawn;
  bool whole = !d.Valid || d.Pixels != now.Pixels || d.Width != now.Width || d.Height != now.Height ||
               d.Stride != now.Stride || d.ShiftX != now.ShiftX || d.ShiftY != now.ShiftY || log.Overflowed ||
               R.OverlayLogs[R.Building ^ 1].Overflowed;
  if (whole) {
    RasteriseGrid(canvas, v, nullptr);
    DrawOverlays(canvas, v, time);
    change->Count = 1;
    change->Bands[0] = {0, canvas.Height, 0, canvas.Width};
  } else {
    FlagChangedRows(canvas, v);
    RasteriseGrid(canvas, v, R.DirtyRows);
    Canvas painter = canvas;
    painter.RowsBefore = R.DirtyPixelRowsBefore;
    DrawOverlays(painter, v, time);
    CollectBands(canvas, v, change);
  }
  R.Drawn = now;
  R.Building ^= 1;
  return true;
}

bool DrawFrame(const Canvas& canvas, const FrameTime& time) { return Draw(canvas, time, false, nullptr); }

bool DrawChangedFrame(const Canvas& canvas, const FrameTime& time, FrameChange* change) {
  return Draw(canvas, time, true, change);
}

uint16_t DrawnTextCell(int32_t row, int32_t column) {
  if (!R.BuiltGrid || row < 0 || row > R.BuiltRows || column < 0 || column >= R.GridColumns - R.BuiltGutter) return 0;
  return R.BuiltGrid[int64_t{row} * R.GridColumns + R.BuiltGutter + column];
}

void ResetRenderState() {
  ReleaseCellGrid();
  Display = {};
}
