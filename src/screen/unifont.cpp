#include "screen/unifont.h"

// Bit 7 of a glyph byte is pixel column `first`.
static uint16_t Spread(uint8_t bits, int first) {
  uint16_t mask = 0;
  for (int k = 0; k < 8; k++)
    if (bits & (0x80 >> k)) mask |= static_cast<uint16_t>(1u << (first + k));
  return mask;
}

uint16_t UnicodeGlyphRow(uint32_t code, int row, bool right) {
  uint32_t entry = code <= 0xFFFF ? UnifontIndex[code] : NoUnifontGlyph;
  if (entry == NoUnifontGlyph) entry = UnifontIndex[0xFFFD];
  if (entry == NoUnifontGlyph) return 0;
  const uint8_t* bits = UnifontBits + (entry >> 1);
  if (!(entry & 1)) return right ? 0 : Spread(bits[row], 0);
  // 16 pixels over 18: the left cell's columns 1-8, the right cell's 0-7.
  uint8_t left = bits[2 * row], second = bits[2 * row + 1];
  if (!right) return Spread(left, 1);
  return Spread(second, 0);
}
