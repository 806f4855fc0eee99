#include "screen/unifont.h"

#include <array>

// A glyph byte (bit 7 the leftmost pixel) as a mask with bit k for pixel
// column k, its leftmost pixel in column 0.
static constexpr std::array<uint16_t, 256> Spread = [] {
  std::array<uint16_t, 256> table{};
  for (int bits = 0; bits < 256; bits++)
    for (int k = 0; k < 8; k++)
      if (bits & (0x80 >> k)) table[bits] = static_cast<uint16_t>(table[bits] | 1u << k);
  return table;
}();

// The glyph's entry: the replacement character's where the font has none.
static uint32_t GlyphEntry(uint32_t code) {
  uint32_t entry = code <= 0xFFFF ? UnifontIndex[code] : NoUnifontGlyph;
  return entry == NoUnifontGlyph ? UnifontIndex[0xFFFD] : entry;
}

// 16 pixels over 18: the left cell's columns 1-8, the right cell's 0-7.
static uint16_t RowMask(const uint8_t* bits, bool wide, int row, bool right) {
  if (!wide) return right ? 0 : Spread[bits[row]];
  return right ? Spread[bits[2 * row + 1]] : static_cast<uint16_t>(Spread[bits[2 * row]] << 1);
}

uint16_t UnicodeGlyphRow(uint32_t code, int row, bool right) {
  uint32_t entry = GlyphEntry(code);
  if (entry == NoUnifontGlyph) return 0;
  return RowMask(UnifontBits + (entry >> 1), entry & 1, row, right);
}

void UnicodeGlyphRows(uint32_t code, bool right, uint16_t rows[16]) {
  uint32_t entry = GlyphEntry(code);
  for (int row = 0; row < 16; row++)
    rows[row] = entry == NoUnifontGlyph ? 0 : RowMask(UnifontBits + (entry >> 1), entry & 1, row, right);
}
