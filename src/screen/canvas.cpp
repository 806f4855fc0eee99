#include "screen/canvas.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/fonts.h"

uint16_t GlyphMasks[16][256];
ColourPair ColourPairs[256];

constexpr uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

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

// For every character and glyph row, where in an attribute's nibble table
// the row's three runs start (in bytes): the band rasteriser adds them to
// the table's address without shifting the mask.
struct GlyphRowOffsets {
  uint16_t Low, High, Ninth;
};
static GlyphRowOffsets RowOffsets[256][16];

static void BuildRowOffsets() {
  for (int c = 0; c < 256; c++)
    for (int r = 0; r < 16; r++) {
      uint32_t mask = GlyphMasks[r][c];
      RowOffsets[c][r] = {static_cast<uint16_t>((mask & 15) * 16), static_cast<uint16_t>((mask >> 4 & 15) * 16),
                          static_cast<uint16_t>((mask >> 8 & 1) * 16)};
    }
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
  BuildRowOffsets();
}

// ============================================================================
// Cells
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

// Cell by cell, each cell's glyph rows top to bottom: the attribute's table
// and the character's offsets are looked up once per cell, not once per
// pixel row. Partial cells at either end go pixel by pixel.
void DrawCellBand(uint32_t* out, int64_t stride, const uint16_t* cells, int firstRow, int endRow, int skip, int width) {
  int rows = endRow - firstRow;
  auto partial = [&](uint32_t* at, uint16_t cell, int from, int to) {
    const ColourPair& pair = ColourPairs[cell >> 8];
    for (int r = 0; r < rows; r++) PaintRun(at + r * stride, GlyphMasks[firstRow + r][cell & 0xFF], pair, from, to);
  };
  int first = std::min(CellWidth - skip, width);
  partial(out, *cells++, skip, skip + first);
  int x = first;
  for (; x + CellWidth <= width; x += CellWidth) {
    uint16_t cell = *cells++;
    const char* nibbles = reinterpret_cast<const char*>(AttributeNibbles[cell >> 8]);
    const GlyphRowOffsets* offsets = RowOffsets[cell & 0xFF] + firstRow;
    uint32_t* at = out + x;
    for (int r = 0; r < rows; r++, at += stride) {
      GlyphRowOffsets o = offsets[r];
      memcpy(at, nibbles + o.Low, 16);
      memcpy(at + 4, nibbles + o.High, 16);
      memcpy(at + 8, nibbles + o.Ninth, 4);
    }
  }
  if (x < width) partial(out + x, *cells, 0, width - x);
}

// ============================================================================
// Recording
// ============================================================================

static uint64_t Mix(uint64_t digest, uint64_t value) {
  digest ^= value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
  return digest * 0xBF58476D1CE4E5B9ull;
}

// With a log on the canvas, records a call that reaches pixel rows
// [top, bottom) and returns true: the call draws nothing.
static bool Recorded(const Canvas& canvas, int64_t top, int64_t bottom, uint64_t digest) {
  OverlayLog* log = canvas.Log;
  if (!log) return false;
  if (log->Count < log->Capacity)
    log->Calls[log->Count++] = {static_cast<int32_t>(top), static_cast<int32_t>(bottom), digest};
  else
    log->Overflowed = true;
  return true;
}

static bool Skipped(const Canvas& canvas, int64_t row) { return canvas.Rows && !canvas.Rows[row]; }

void DrawCell(const Canvas& canvas, int32_t x, int32_t y, uint8_t character, uint8_t attribute) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(static_cast<int64_t>(x) + CellWidth, canvas.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + CellHeight, canvas.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (Recorded(canvas, y0, y1, Mix(Mix(Mix(1, static_cast<uint32_t>(x)), static_cast<uint32_t>(y)), character << 8 | attribute)))
    return;
  const ColourPair& pair = ColourPairs[attribute];
  bool whole = x1 - x0 == CellWidth;
  for (int64_t py = y0; py < y1; py++) {
    if (Skipped(canvas, py)) continue;
    uint32_t* out = canvas.Pixels + py * canvas.Stride + x0;
    if (whole)
      PaintCell(out, GlyphMasks[py - y][character], attribute);
    else
      PaintRun(out, GlyphMasks[py - y][character], pair, static_cast<int>(x0 - x), static_cast<int>(x1 - x));
  }
}

void FillRect(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + width, canvas.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + height, canvas.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (Recorded(canvas, y0, y1, Mix(Mix(Mix(Mix(2, static_cast<uint64_t>(x0)), static_cast<uint64_t>(x1)), colour), 0)))
    return;
  for (int64_t py = y0; py < y1; py++) {
    if (Skipped(canvas, py)) continue;
    uint32_t* row = canvas.Pixels + py * canvas.Stride;
    std::fill(row + x0, row + x1, colour);
  }
}

// ============================================================================
// Overlay text
// ============================================================================

void DrawOverlayText(const Canvas& canvas, int32_t x, int32_t y, int32_t foreground, int32_t background, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, 1023, format, arguments);  // at most 1022 characters
  va_end(arguments);
  int64_t width = canvas.Width;
  int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(static_cast<int64_t>(y) + 8, canvas.Height);
  if (top >= bottom) return;
  uint64_t digest = Mix(Mix(Mix(Mix(3, static_cast<uint32_t>(x)), static_cast<uint32_t>(y)), static_cast<uint32_t>(foreground)),
                        static_cast<uint32_t>(background));
  for (const char* p = text; *p; p++) digest = Mix(digest, static_cast<uint8_t>(*p));
  if (Recorded(canvas, top, bottom, digest)) return;
  for (int64_t py = top; py < bottom; py++) {
    if (Skipped(canvas, py)) continue;
    uint32_t* row = canvas.Pixels + py * canvas.Stride;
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

