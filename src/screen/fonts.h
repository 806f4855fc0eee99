// The built-in fonts: CellFont for the text cells and panels, SmallFont for
// the overlay text (the FPS counter).
#pragma once

#include <cstdint>

// 256 CP437 glyphs of 8 x 16 pixels: glyph c at byte 16 * c, row 0 first,
// bit 7 the leftmost pixel. Line characters use one geometry so that
// neighbouring cells join: single lines in pixel columns 3-4 and rows 7-8,
// double lines in columns 3 and 5 and rows 6 and 8.
extern const uint8_t CellFont[256 * 16];

// 256 glyphs of 6 x 8 pixels: glyph c at byte 6 * c, one byte per pixel
// column left to right, bit 0 the top row. Printable ASCII only; the rest
// are blank.
extern const uint8_t SmallFont[256 * 6];
