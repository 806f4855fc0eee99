// Drawing into a caller-owned canvas of 32-bit pixels: character cells in
// the built-in font, filled rectangles and the small overlay text. Every
// function clips to the canvas once, outside its pixel loops.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CellWidth = 9;
constexpr int CellHeight = 16;

// One call of DrawCell, FillRect or DrawOverlayText as a frame made it: the
// pixel rows it reached and a digest of everything it drew, so that the next
// frame can tell which rows its overlays changed.
struct OverlayCall {
  int32_t Top, Bottom;  // pixel rows [Top, Bottom), clipped to the canvas
  int32_t Left, Right;  // pixel columns [Left, Right), likewise
  uint64_t Digest;
};
struct OverlayLog {
  OverlayCall* Calls;
  int32_t Count, Capacity;
  bool Overflowed;  // more calls came than Capacity holds
};

struct Canvas {
  uint32_t* Pixels;  // 0x00RRGGBB, top row first
  int32_t Width, Height;
  int32_t Stride;    // pixels from one row to the next
  // Set: the calls above are recorded there and draw nothing.
  OverlayLog* Log = nullptr;
  // Set: they draw only some pixel rows. RowsBefore[y] counts those above
  // row y (Height + 1 entries), so row y is drawn when RowsBefore[y + 1]
  // > RowsBefore[y], and a call that reaches none of them costs nothing.
  const int32_t* RowsBefore = nullptr;
};

// The 16 text-mode colours as 0xRRGGBB.
extern const uint32_t Palette[16];

// One glyph row per character: bit k is pixel column k (0-8).
extern uint16_t GlyphMasks[16][256];
struct ColourPair {
  uint32_t Background, Foreground;
};
// Both colours of every attribute byte (background high nibble).
extern ColourPair ColourPairs[256];

// Builds GlyphMasks from CellFont and ColourPairs from Palette (start-up),
// and chooses the widest cell drawing the processor has.
void BuildFontTables();
// Tests: draws whole cells with 32-byte vectors (true) or 16-byte ones.
// Returns whether the processor has them; without, the call changes nothing.
bool UseWideCells(bool wide);

// Paints pixels [from, to) of one row of a 9-pixel cell, `out` at pixel
// `from`: pixel k in the attribute's foreground where bit k of `mask` is
// set, else in its background. The caller clips.
void PaintCellRow(uint32_t* out, uint32_t mask, uint8_t attribute, int from, int to);
// Draws one 9 x 16 cell with its top-left pixel at (x, y), background
// included.
void DrawCell(const Canvas& canvas, int32_t x, int32_t y, uint8_t character, uint8_t attribute);
// For drawing that records itself as one call: with a log on the canvas,
// records a call over the pixels [x, x + width) x [y, y + height) with this
// digest and returns true (nothing is to be drawn); else false.
bool RecordCall(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height, uint64_t digest);
// A digest of `length` bytes, from `seed`.
uint64_t DigestBytes(uint64_t seed, const void* bytes, size_t length);
// Whether the canvas draws none of pixel rows [y, y + height).
bool RowsSkipped(const Canvas& canvas, int64_t y, int64_t height);
// Draws a row of cells (low byte character, high byte attribute) with the
// top-left pixel of the first at (x, y).
void DrawCells(const Canvas& canvas, int32_t x, int32_t y, const uint16_t* cells, int32_t count);
// Fills a rectangle with one colour.
void FillRect(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour);
// Writes glyph rows [firstRow, endRow) of a run of cells (low byte
// character, high byte attribute) with glyph row firstRow at `out`, pixel
// rows `stride` apart, `width` pixels long, the first cell from its pixel
// column `skip` on. The caller clips.
// `glyphs` stands in for GlyphMasks (a table with some glyphs of its own).
void DrawCellBand(uint32_t* out, int64_t stride, const uint16_t* cells, int firstRow, int endRow, int skip, int width,
                  const uint16_t (*glyphs)[256] = GlyphMasks);
// Draws printf-style text with SmallFont at (x, y). A negative background
// leaves background pixels alone; a tab draws its glyph and 12 more
// background columns.
void DrawOverlayText(const Canvas& canvas, int32_t x, int32_t y, int32_t foreground, int32_t background,
                     const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 6, 7)))
#endif
    ;
