#include "screen/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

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
#include "screen/unifont.h"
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

  // A laid-out row's cells: what each shows and the byte of its character.
  uint32_t* CellCodes;
  int32_t* CellBytes;
  int64_t CellCodesCapacity, CellBytesCapacity;

  // Beside each grid, the characters CP437 lacks, drawn from Unifont: a
  // cell's Unicode character, RightHalf set on the second cell of a wide
  // one, 0 elsewhere; with a flag for each row that has any (the rows
  // without are never read).
  uint32_t* CodeGrids[2];
  uint8_t* CodeRows[2];
  int64_t CodeRowsCapacity;
  // The band draws a row's Unifont characters as glyph bytes its CP437
  // cells do not use ("slots"), each slot's glyph put into SlotMasks (a copy
  // of GlyphMasks) for that row only. Each row's slots, MaxSlots at most;
  // the characters beyond those are painted over their blank cells.
  struct Slot {
    uint8_t Byte;
    uint32_t Code;  // with RightHalf for the second cell of a wide one
  };
  static constexpr int MaxSlots = 64;
  Slot* Slots;  // MaxSlots a row, of the grid being built
  uint8_t* SlotCounts;
  int64_t SlotRowsCapacity;

  DrawnFrameValues Drawn;
  int LastBuilt;       // the grid of the last frame drawn
  int32_t LastRows;    // its rows (v.Rows + 1)
  int32_t LastGutter;  // its line-number cells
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
    for (uint32_t*& codes : R.CodeGrids) {
      delete[] codes;
      codes = new (std::nothrow) uint32_t[static_cast<size_t>(cells)];
    }
    R.GridCells = R.Grids[0] && R.Grids[1] && R.CodeGrids[0] && R.CodeGrids[1] ? cells : 0;
    if (!R.GridCells) return false;
  }
  if (rows > R.CodeRowsCapacity) {
    for (uint8_t*& flags : R.CodeRows) {
      delete[] flags;
      flags = new (std::nothrow) uint8_t[static_cast<size_t>(rows)]();
    }
    R.CodeRowsCapacity = R.CodeRows[0] && R.CodeRows[1] ? rows : 0;
    R.Drawn.Valid = false;
    if (!R.CodeRowsCapacity) return false;
  }
  if (rows > R.SlotRowsCapacity) {
    delete[] R.Slots;
    delete[] R.SlotCounts;
    R.Slots = new (std::nothrow) RendererValues::Slot[static_cast<size_t>(rows * RendererValues::MaxSlots)];
    R.SlotCounts = new (std::nothrow) uint8_t[static_cast<size_t>(rows)]();
    R.SlotRowsCapacity = R.Slots && R.SlotCounts ? rows : 0;
    if (!R.SlotRowsCapacity) return false;
  }
  for (OverlayCall*& calls : R.OverlayCalls)
    if (!calls && !(calls = new (std::nothrow) OverlayCall[MaxOverlayCalls])) return false;
  int64_t columns = width / CellWidth + 3;
  return EnsureEntries(R.CellCodes, R.CellCodesCapacity, columns + 1) &&
         EnsureEntries(R.CellBytes, R.CellBytesCapacity, columns + 1) &&
         EnsureEntries(R.DirtyRows, R.DirtyRowsCapacity, rows) &&
         EnsureEntries(R.DirtyColumns, R.DirtyColumnsCapacity, rows) &&
         EnsureEntries(R.DirtyPixelRowsBefore, R.DirtyPixelRowsCapacity, static_cast<int64_t>(height) + 1);
}

void ReleaseCellGrid() {
  for (uint16_t* grid : R.Grids) delete[] grid;
  for (uint32_t* codes : R.CodeGrids) delete[] codes;
  for (uint8_t* flags : R.CodeRows) delete[] flags;
  delete[] R.Slots;
  delete[] R.SlotCounts;
  for (OverlayCall* calls : R.OverlayCalls) delete[] calls;
  delete[] R.DirtyRows;
  delete[] R.DirtyColumns;
  delete[] R.DirtyPixelRowsBefore;
  delete[] R.CellCodes;
  delete[] R.CellBytes;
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
static uint32_t* CodeRow(int64_t row) { return R.CodeGrids[R.Building] + row * R.GridColumns; }

constexpr uint32_t RightHalf = 0x80000000;
// A Unifont character without a slot in its row: painted over its cell.
constexpr uint32_t PaintedOver = 0x40000000;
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

// Text bytes as cells of their own attributes, sixteen at a time where
// vectors are built.
static void WidenColouredBytes(uint16_t* out, const uint8_t* bytes, const uint8_t* attributes, int64_t count) {
  int64_t i = 0;
#ifdef YOZ_VECTOR_SSE2
  for (; i + 16 <= count; i += 16) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(attributes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(b, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(b, a));
  }
#endif
  for (; i < count; i++) out[i] = static_cast<uint16_t>(attributes[i] << 8 | bytes[i]);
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

// The cells of each character of the plane, looked up once.
static int32_t CellsOf(uint32_t code) {
  static const uint8_t* cells = [] {
    static uint8_t table[0x10000];
    for (uint32_t c = 0; c < 0x10000; c++) table[c] = static_cast<uint8_t>(CharacterCells(c));
    return table;
  }();
  return cells[code];
}

// The CP437 glyph of each character of the plane, 0 for none (U+0000 is
// never asked for: it marks the second cell of a wide character).
static const uint8_t* Cp437Glyphs() {
  static uint8_t* glyphs = [] {
    static uint8_t table[0x10000];
    for (uint32_t code = 1; code < 0x10000; code++) {
      uint8_t b = UnicodeToCp437(code);
      table[code] = b == '?' && code != '?' ? 0 : b;
    }
    return table;
  }();
  return glyphs;
}

// Fills the cells of a line that is not one byte a cell through its layout,
// from column `left` on: a character CP437 has shows its CP437 glyph, any
// other goes to the row's codes. True when the row has codes.
// The glyph bytes a row's cells use, as a set.
struct GlyphSet {
  uint64_t Bits[4] = {};
  void Add(uint8_t b) { Bits[b >> 6] |= uint64_t{1} << (b & 63); }
  bool Has(int b) const { return Bits[b >> 6] >> (b & 63) & 1; }
};

// Room for the cells of one row that hold Unifont characters.
static std::vector<int32_t>& UnifontCells() {
  static std::vector<int32_t> cells;
  return cells;
}

// Gives the row's Unifont characters (at the cells `at`) glyph bytes its
// other cells do not use (`used`), as far as those go; the rest are marked
// PaintedOver.
static void GiveSlots(int32_t row, uint16_t* cells, uint32_t* codes, const GlyphSet& used, const int32_t* at,
                      int32_t count) {
  RendererValues::Slot* slots = R.Slots + int64_t{row} * RendererValues::MaxSlots;
  int n = 0, next = 1;
  for (int32_t k = 0; k < count; k++) {
    int32_t i = at[k];
    int s = 0;
    while (s < n && slots[s].Code != codes[i]) s++;
    if (s == n && n < RendererValues::MaxSlots) {
      while (next < 256 && used.Has(next)) next++;
      if (next < 256) slots[n++] = {static_cast<uint8_t>(next++), codes[i]};
    }
    if (s < n) cells[i] = static_cast<uint16_t>((cells[i] & 0xFF00) | slots[s].Byte);
    else codes[i] |= PaintedOver;
  }
  R.SlotCounts[row] = static_cast<uint8_t>(n);
}

// Fills the cells of a UTF-8 line without a TAB from column `left` on, in
// one pass that decodes each character once (ASCII bytes not at all), so a
// frame of UTF-8 text costs little more than one of ASCII. A character
// CP437 has shows its glyph; any other is a code for Unifont. `colours`,
// when given, holds the attributes of the bytes from `coloured.First` on.
// True when the row has codes.
static bool FillUtf8Row(int32_t row, uint16_t* cells, uint32_t* codes, int32_t count, const uint8_t* bytes,
                        int32_t length, int64_t left, uint16_t attribute, const uint8_t* colours,
                        ColouredBytes coloured) {
  const uint8_t* cp437 = Cp437Glyphs();
  int64_t end = left + count, cell = 0;
  bool before = false, any = false;  // before: a character stands before, for a mark to draw over
  // Slots are never printable ASCII: the ASCII runs need not be added.
  GlyphSet used;
  used.Bits[0] = ~uint64_t{0} << 32;
  used.Bits[1] = ~uint64_t{0};
  std::vector<int32_t>& unifont = UnifontCells();
  unifont.clear();
  auto shade = [&](int32_t byte) {
    if (colours && byte >= coloured.First && byte < coloured.First + coloured.Count)
      return static_cast<uint16_t>(colours[byte - coloured.First] << 8);
    return attribute;
  };
  // The cells before the view's first column are walked, not written.
  auto put = [&](int64_t at, int32_t byte, uint8_t glyph, uint32_t code) {
    if (at < left || at >= end) return;
    int64_t k = at - left;
    uint8_t shown = Display.Spooky ? SpookyShown(glyph) : glyph;
    cells[k] = static_cast<uint16_t>(shade(byte) | shown);
    codes[k] = code;
    if (code) unifont.push_back(static_cast<int32_t>(k));
    else used.Add(shown);
  };
  for (int32_t i = 0; i < length && cell < end;) {
    uint32_t code = bytes[i];
    if (code < 0x80) {
      // A run of ASCII: one cell a byte, widened straight into the row.
      int32_t runEnd = i;
      bool controls = false;
      while (runEnd < length && bytes[runEnd] < 0x80) controls |= bytes[runEnd++] < 0x20;
      int64_t from = std::max(cell, left), to = std::min(cell + (runEnd - i), end);
      if (from < to && !colours && !Display.Spooky) {
        const uint8_t* run = bytes + i + (from - cell);
        uint16_t* out = cells + (from - left);
        uint32_t* outCodes = codes + (from - left);
        if (to - from >= 16) {
          WidenBytes(out, run, to - from, attribute);
          std::fill(outCodes, outCodes + (to - from), 0u);
        } else {
          for (int64_t k = 0; k < to - from; k++) {
            out[k] = static_cast<uint16_t>(attribute | run[k]);
            outCodes[k] = 0;
          }
        }
        for (int64_t c = from; controls && c < to; c++) used.Add(bytes[i + (c - cell)]);
      } else {
        for (int64_t c = from; c < to; c++) {
          auto at = static_cast<int32_t>(i + (c - cell));
          put(c, at, bytes[at], 0);
        }
      }
      cell += runEnd - i;
      i = runEnd;
      before = true;
      continue;
    }
    int32_t start = i, taken, cellsTaken = 1;
    if (code >= 0xC2 && code <= 0xDF && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
      code = (code & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
      taken = 2;
    } else if (((code >= 0xE1 && code <= 0xEC) || code >= 0xEE) && code <= 0xEF && i + 2 < length &&
               (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
      code = (code & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
      taken = 3;
    } else {
      Utf8Char u = DecodeUtf8(bytes + i, length - i);
      taken = u.Length;
      code = u.Valid ? u.Code : 0xFFFD;
    }
    i += taken;
    if (code >= 0x300) cellsTaken = code < 0x10000 ? CellsOf(code) : CharacterCells(code);
    if (cellsTaken == 0) {
      if (before) continue;  // a mark draws over the character before
      cellsTaken = 1;
    }
    before = true;
    uint8_t glyph = code < 0x10000 ? cp437[code] : 0;
    if (glyph) {
      put(cell, start, glyph, 0);
    } else {
      put(cell, start, ' ', code);
      if (cellsTaken == 2) put(cell + 1, start, ' ', code | RightHalf);
      any = true;
    }
    cell += cellsTaken;
  }
  // Beyond the line's end, and before its first cell when the view starts
  // left of column 0: blanks.
  int64_t shownFrom = std::clamp<int64_t>(-left, 0, count), shownTo = std::clamp<int64_t>(cell - left, shownFrom, count);
  FillCells(cells, shownFrom, BlankCell);
  std::fill(codes, codes + shownFrom, 0u);
  FillCells(cells + shownTo, count - shownTo, BlankCell);
  std::fill(codes + shownTo, codes + count, 0u);
  if (any) GiveSlots(row, cells, codes, used, unifont.data(), static_cast<int32_t>(unifont.size()));
  return any;
}

// Fills the cells of a line that is not one byte a cell (TABs, UTF-8)
// through its layout, from column `left` on; `colours`, when given, holds
// the attributes of the bytes from `colouredFrom` on.
static bool FillLaidRow(int32_t row, uint16_t* cells, uint32_t* codes, int32_t count, const uint8_t* bytes,
                        int32_t length, int64_t left, uint16_t attribute, const uint8_t* colours,
                        ColouredBytes coloured) {
  if (TextFormat.Encoding == TextEncoding::Cp437) {
    FillTabbedRow(cells, count, bytes, length, left, attribute, colours, coloured);
    return false;
  }
  if (!memchr(bytes, '\t', static_cast<size_t>(length)))
    return FillUtf8Row(row, cells, codes, count, bytes, length, left, attribute, colours, coloured);
  int64_t first = std::clamp<int64_t>(-left, 0, count);  // cells before column 0 stay blank
  FillCells(cells, first, BlankCell);
  std::fill(codes, codes + count, 0u);
  int64_t from = left + first;
  if (from > INT32_MAX) {
    FillCells(cells + first, count - first, BlankCell);
    return false;
  }
  // One cell more on the left: a wide character whose second cell is the
  // row's first.
  int32_t extra = from > 0 ? 1 : 0;
  FillCellCodes(bytes, length, static_cast<int32_t>(from) - extra, static_cast<int32_t>(count - first) + extra,
                R.CellCodes, R.CellBytes);
  const uint8_t* cp437 = Cp437Glyphs();
  bool any = false;
  uint32_t before = extra ? R.CellCodes[0] : 0;  // the code of the cell before
  for (int64_t i = first; i < count; i++) {
    int32_t byte = R.CellBytes[i - first + extra];
    uint32_t code = R.CellCodes[i - first + extra];
    if (byte < 0) {
      cells[i] = BlankCell;
      before = code;
      continue;
    }
    uint8_t glyph = ' ';
    if (code == 0) {
      // The second cell of a wide character: its Unifont half.
      if (before && !(before < 0x10000 && cp437[before])) codes[i] = before | RightHalf;
    } else if (code < 0x10000 && cp437[code]) {
      glyph = cp437[code];
    } else {
      codes[i] = code;  // from Unifont: the cell itself stays blank
    }
    any |= codes[i] != 0;
    uint16_t shade = attribute;
    if (colours && byte >= coloured.First && byte < coloured.First + coloured.Count)
      shade = static_cast<uint16_t>(colours[byte - coloured.First] << 8);
    cells[i] = static_cast<uint16_t>(shade | (Display.Spooky ? SpookyShown(glyph) : glyph));
    before = code;
  }
  if (any) {
    GlyphSet used;
    std::vector<int32_t>& at = UnifontCells();
    at.clear();
    for (int32_t i = 0; i < count; i++) {
      if (codes[i]) at.push_back(i);
      else used.Add(static_cast<uint8_t>(cells[i]));
    }
    used.Add(' ');  // the blank cells beyond the line's end and before its start
    GiveSlots(row, cells, codes, used, at.data(), static_cast<int32_t>(at.size()));
  }
  return any;
}

// Fills grid row j with document line `line` from column `left` on; with
// `colours`, the row's text cells take their attributes from it. A line of
// one byte a cell is widened straight from its bytes; any other goes
// through its layout, its colours given by `coloured` bytes.
static void FillTextRow(const ViewValues& v, int32_t j, int64_t line, int64_t left, const uint8_t* colours,
                        ColouredBytes coloured = {}) {
  uint16_t* cells = TextRow(v, j);
  int32_t count = TextColumns(v);
  R.CodeRows[R.Building][j] = 0;
  R.SlotCounts[j] = 0;
  if (line < 0 || line >= LineCount) {
    FillCells(cells, count, BlankCell);
    return;
  }
  const uint8_t* bytes = LineBytes(static_cast<int32_t>(line));
  int64_t length = LineLength(static_cast<int32_t>(line));
  if (!IsDirectRun(bytes, static_cast<int32_t>(length))) {
    uint16_t attribute = (Display.ShowLineLength ? LineLengthColour : TextColour) << 8;
    uint32_t* codes = CodeRow(j);
    bool coded = FillLaidRow(j, cells, codes + v.Gutter, count, bytes, static_cast<int32_t>(length), left, attribute,
                             colours, coloured);
    if (coded) std::fill(codes, codes + v.Gutter, 0u);  // the line-number column has none
    R.CodeRows[R.Building][j] = coded;
    return;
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
    return WidenColouredBytes(out, bytes, colours + first, shown);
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

// GlyphMasks with the glyphs of one row's slots in them while it is drawn.
static uint16_t SlotMasks[CellHeight][256];

// Puts row j's slot glyphs into SlotMasks, or (install false) the CP437
// glyphs back.
static void InstallSlots(int32_t j, bool install) {
  static bool copied = false;
  if (!copied) {
    memcpy(SlotMasks, GlyphMasks, sizeof SlotMasks);
    copied = true;
  }
  // The glyph rows of the characters met last, by their code.
  struct CachedGlyph {
    uint32_t Code = 0;
    uint16_t Rows[CellHeight];
  };
  static CachedGlyph cache[256];
  const RendererValues::Slot* slots = R.Slots + int64_t{j} * RendererValues::MaxSlots;
  for (int s = 0; s < R.SlotCounts[j]; s++) {
    uint8_t b = slots[s].Byte;
    if (!install) {
      for (int r = 0; r < CellHeight; r++) SlotMasks[r][b] = GlyphMasks[r][b];
      continue;
    }
    uint32_t code = slots[s].Code;
    CachedGlyph& glyph = cache[(code ^ code >> 8 ^ code >> 31) & 255];
    if (glyph.Code != code) {
      glyph.Code = code;
      UnicodeGlyphRows(code & ~RightHalf, code & RightHalf, glyph.Rows);
    }
    for (int r = 0; r < CellHeight; r++) SlotMasks[r][b] = glyph.Rows[r];
  }
}

// Paints grid row j's Unifont characters within pixel rows [top, bottom)
// and columns [left, right) (clipped already), over the blank cells the
// band drew for them.
static void DrawUnifontCells(const Canvas& canvas, const ViewValues& v, int32_t j, int32_t top, int32_t bottom,
                             int32_t left, int32_t right) {
  int32_t shiftX = ShiftX(v), shiftY = ShiftY(v);
  const uint32_t* codes = CodeRow(j);
  const uint16_t* cells = GridRow(j);
  int32_t firstColumn = (left + shiftX) / CellWidth, endColumn = (right - 1 + shiftX) / CellWidth + 1;
  for (int32_t i = firstColumn; i < endColumn && i < R.GridColumns; i++) {
    if (!(codes[i] & PaintedOver)) continue;
    auto attribute = static_cast<uint8_t>(cells[i] >> 8);
    int32_t x0 = CellWidth * i - shiftX;
    // The cell's columns inside [left, right).
    int32_t from = std::max(left - x0, 0), to = std::min(right - x0, CellWidth);
    if (from >= to) continue;
    uint16_t rows[CellHeight];
    UnicodeGlyphRows(codes[i] & ~(RightHalf | PaintedOver), codes[i] & RightHalf, rows);
    uint32_t* out = canvas.Pixels + static_cast<int64_t>(top) * canvas.Stride + x0 + from;
    for (int32_t y = top; y < bottom; y++, out += canvas.Stride)
      PaintCellRow(out, rows[y + shiftY - CellHeight * j], attribute, from, to);
  }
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
  bool coded = R.CodeRows[R.Building][j];
  DrawCellBand(pixels + left, canvas.Stride, GridRow(j) + column / CellWidth, rowTop, rowBottom, column % CellWidth,
               right - left, coded ? SlotMasks : GlyphMasks);
  if (coded) DrawUnifontCells(canvas, v, j, top, bottom, left, right);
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
    bool coded = R.CodeRows[R.Building][j];
    if (coded) InstallSlots(j, true);
    RasteriseSpan(canvas, v, j, top, coverTop, 0, canvas.Width);
    RasteriseSpan(canvas, v, j, coverTop, coverBottom, 0, cover.Left);
    RasteriseSpan(canvas, v, j, coverTop, coverBottom, cover.Right, canvas.Width);
    RasteriseSpan(canvas, v, j, coverBottom, bottom, 0, canvas.Width);
    if (coded) InstallSlots(j, false);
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

// The message as its cells show it: a UTF-8 text (a file's name, a UTF-8
// document's words) a character a cell in its CP437 form ('?' where CP437
// has none), any other text a byte a cell.
static std::string ShownMessage() {
  std::string_view message = StatusMessage();
  const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
  auto length = static_cast<int64_t>(message.size());
  if (!HasNonAscii(bytes, length) || !IsValidUtf8(bytes, length)) return std::string(message);
  std::string shown(message.size(), ' ');
  size_t unmapped = 0;
  shown.resize(Utf8ToCp437(bytes, message.size(), reinterpret_cast<uint8_t*>(shown.data()), &unmapped));
  return shown;
}

// The cells of the message that fit at the left of a status line `width`
// pixels wide whose text is `statusLength` characters: one blank cell stays
// before the status text, which is never covered.
static int32_t MessageCells(const std::string& message, int32_t width, int32_t statusLength) {
  int32_t room = (width - CellWidth * statusLength) / CellWidth - 1;
  return std::clamp(static_cast<int32_t>(message.size()), 0, std::max(room, 0));
}

std::string WholeStatusLine(int32_t width) {
  char text[StatusTextBytes];
  FormatStatusLine(text, sizeof text);
  int32_t length = static_cast<int32_t>(strlen(text));
  std::string message = ShownMessage();
  int32_t cells = MessageCells(message, width, length);
  if (cells == 0) return text;
  std::string line(message.substr(0, static_cast<size_t>(cells)));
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
  std::string message = ShownMessage();
  int32_t cells = MessageCells(message, canvas.Width, length);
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
    FillTextRow(v, j, line, v.Left, colours.Colours, {colours.First, colours.Count});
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
    // A row with Unifont characters in either frame compares its codes too.
    const uint32_t *codesNow = CodeRow(j), *codesBefore = R.CodeGrids[R.Building ^ 1] + int64_t{j} * R.GridColumns;
    bool codedNow = R.CodeRows[R.Building][j], codedBefore = R.CodeRows[R.Building ^ 1][j];
    auto same = [&](int32_t i) {
      if (now[i] != before[i]) return false;
      return (codedNow ? codesNow[i] : 0) == (codedBefore ? codesBefore[i] : 0);
    };
    R.DirtyRows[j] = memcmp(now, before, rowBytes) != 0;
    if ((codedNow || codedBefore) && !R.DirtyRows[j])
      for (int32_t i = 0; i < R.GridColumns && !R.DirtyRows[j]; i++) R.DirtyRows[j] = !same(i);
    if (!R.DirtyRows[j]) continue;
    int32_t first = 0, end = R.GridColumns;
    while (same(first)) first++;
    while (same(end - 1)) end--;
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
  ViewValues v{ViewOrigin.Line >> 8, ViewOrigin.Column >> 8, static_cast<int32_t>(ViewOrigin.Line & 255), ViewOrigin.Column & 255,
               VisibleCellsOf(canvas.Width, canvas.Height).Rows, gutter};
  BuildGrid(v);
  R.LastBuilt = R.Building;
  R.LastRows = v.Rows + 1;
  R.LastGutter = v.Gutter;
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

// The character a CP437 glyph shows (its line-structure bytes and NUL too).
static uint32_t ShownCharacter(uint8_t glyph) {
  switch (glyph) {
    case 0: return ' ';
    case '\t': return 0x25CB;
    case '\n': return 0x25D9;
    case '\r': return 0x266A;
    default: return Cp437ToUnicode[glyph];
  }
}

std::vector<ShownRow> ShownTextRows(int32_t columns) {
  std::vector<ShownRow> rows;
  if (!R.GridCells) return rows;
  columns = std::clamp(columns, 0, R.GridColumns);
  int32_t count = std::min(R.LastRows, Visible.Rows);
  for (int32_t j = 0; j < count; j++) {
    const uint16_t* cells = R.Grids[R.LastBuilt] + int64_t{j} * R.GridColumns;
    const uint32_t* codes = R.CodeGrids[R.LastBuilt] + int64_t{j} * R.GridColumns;
    bool coded = R.CodeRows[R.LastBuilt][j];
    ShownRow row;
    for (int32_t i = 0; i < columns; i++) {
      uint32_t code = coded ? codes[i] : 0;
      row.Codes.push_back(code & RightHalf ? 0 : code ? code & ~PaintedOver : ShownCharacter(static_cast<uint8_t>(cells[i])));
      row.Attributes.push_back(static_cast<uint8_t>(cells[i] >> 8));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

uint16_t DrawnTextCell(int32_t row, int32_t column) {
  if (!R.GridCells || row < 0 || row >= R.LastRows || column < 0 || column >= R.GridColumns - R.LastGutter) return 0;
  return R.Grids[R.LastBuilt][int64_t{row} * R.GridColumns + R.LastGutter + column];
}

void ResetRenderState() {
  ReleaseCellGrid();
  Display = {};
}
