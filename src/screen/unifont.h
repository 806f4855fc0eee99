// The glyphs of GNU Unifont for the characters of the Basic Multilingual
// Plane that CP437 lacks: 8 x 16 pixels, or 16 x 16 for a wide character.
// The table is made from the installed font when Yoz is built.
#pragma once

#include <cstdint>

constexpr uint32_t NoUnifontGlyph = 0xFFFFFFFF;
// For each code point: the glyph's offset in UnifontBits times two, plus 1
// for a wide glyph; NoUnifontGlyph where the font has none.
extern const uint32_t UnifontIndex[65536];
// 16 rows a glyph: a byte a row (bit 7 the leftmost pixel), two for a wide
// glyph (its left half first).
extern const uint8_t UnifontBits[];

// Row `row` (0-15) of the glyph `code` shows in a 9-pixel cell as a mask,
// bit k for pixel column k: a narrow glyph in columns 0-7; a wide glyph
// spread over two cells, `right` choosing the second, one blank column
// before and after it. A character beyond the plane or without a glyph
// shows the replacement character.
uint16_t UnicodeGlyphRow(uint32_t code, int row, bool right);
// All 16 rows of it at once.
void UnicodeGlyphRows(uint32_t code, bool right, uint16_t rows[16]);
