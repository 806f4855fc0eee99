#include "screen/canvas.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "document/portability.h"
#include "screen/fonts.h"

// Processors with 32-byte vectors draw whole cells eight at a time; the
// choice is made once, when the tables are built.
#if defined(YOZ_VECTOR_SSE2) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define YOZ_WIDE_CELLS 1
#endif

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

#ifdef YOZ_WIDE_CELLS
static bool WideCells;
// The foreground of each attribute's low nibble, for the wide painter to
// pick from by lane.
alignas(32) static uint32_t NibbleForegrounds[16];
#endif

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
#ifdef YOZ_WIDE_CELLS
  for (int n = 0; n < 16; n++) NibbleForegrounds[n] = ColourPairs[n].Foreground;
  __builtin_cpu_init();
  WideCells = __builtin_cpu_supports("avx2");
#endif
}

bool UseWideCells(bool wide) {
#ifdef YOZ_WIDE_CELLS
  if (!__builtin_cpu_supports("avx2")) return false;
  WideCells = wide;
  return true;
#else
  (void)wide;
  return false;
#endif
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

// Four cells of one attribute: their glyph rows join into one 36-bit word
// that goes out as nine runs of four pixels from the attribute's nibble
// table, nine stores where cell by cell it would be twelve, and none waiting
// on the one before.
static inline void PaintFourCells(uint32_t* out, const uint64_t bits, uint8_t attribute) {
  const uint32_t(*nibbles)[4] = AttributeNibbles[attribute];
  memcpy(out, nibbles[bits & 15], 16);
  memcpy(out + 4, nibbles[bits >> 4 & 15], 16);
  memcpy(out + 8, nibbles[bits >> 8 & 15], 16);
  memcpy(out + 12, nibbles[bits >> 12 & 15], 16);
  memcpy(out + 16, nibbles[bits >> 16 & 15], 16);
  memcpy(out + 20, nibbles[bits >> 20 & 15], 16);
  memcpy(out + 24, nibbles[bits >> 24 & 15], 16);
  memcpy(out + 28, nibbles[bits >> 28 & 15], 16);
  memcpy(out + 32, nibbles[bits >> 32 & 15], 16);
}

// One pixel row of the whole cells between the partial ends, four cells
// (36 pixels, nine times 16 bytes) at a time from a cell whose first pixel
// starts a 16-byte line, so that no store straddles two cache lines.
static void DrawWholeCells(uint32_t* out, const uint16_t* cells, int count, const uint16_t* masks) {
  const uint16_t* end = cells + count;
  auto single = [&] {
    PaintCell(out, masks[*cells & 0xFF], static_cast<uint8_t>(*cells >> 8));
    cells++;
    out += CellWidth;
  };
  // Each cell moves the pixel's place in its 16-byte line by one (9 = 1
  // modulo 4).
  int lead = static_cast<int>((4 - (reinterpret_cast<uintptr_t>(out) >> 2 & 3)) & 3);
  while (lead-- > 0 && cells < end) single();
  for (; end - cells >= 4; cells += 4, out += 4 * CellWidth) {
    uint16_t c0 = cells[0], c1 = cells[1], c2 = cells[2], c3 = cells[3];
    if (((c0 ^ c1) | (c0 ^ c2) | (c0 ^ c3)) >> 8) {
      for (int i = 0; i < 4; i++) PaintCell(out + i * CellWidth, masks[cells[i] & 0xFF], static_cast<uint8_t>(cells[i] >> 8));
      continue;
    }
    PaintFourCells(out,
                   masks[c0 & 0xFF] | static_cast<uint64_t>(masks[c1 & 0xFF]) << 9 |
                       static_cast<uint64_t>(masks[c2 & 0xFF]) << 18 | static_cast<uint64_t>(masks[c3 & 0xFF]) << 27,
                   static_cast<uint8_t>(c0 >> 8));
  }
  while (cells < end) single();
}

#ifdef YOZ_WIDE_CELLS
#define YOZ_WIDE __attribute__((target("avx2"), always_inline)) inline

// Eight pixels from eight bits of `word`, those `shift` bits up: lane k
// takes the foreground when its bit is set.
template <bool Aligned>
YOZ_WIDE static void PaintEightPixels(uint32_t* at, const __m256i& word, int shift, const __m256i& background,
                                      const __m256i& flip) {
  const __m256i bit = _mm256_slli_epi32(_mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128), shift);
  const __m256i on = _mm256_cmpeq_epi32(_mm256_and_si256(word, bit), bit);
  const __m256i pixels = _mm256_xor_si256(background, _mm256_and_si256(flip, on));
  if (Aligned)
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), pixels);
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels);
}

// One pixel row of eight cells' glyphs as one 72-bit word, in every lane:
// its bits 0-31, 32-63 and 64-71, for the nine stores to pick from.
struct EightGlyphRows {
  __m256i First, Second, Third;
};
YOZ_WIDE static EightGlyphRows GlyphRowsOfEight(const uint16_t* cells, const uint16_t* masks) {
  auto mask = [&](int i) { return static_cast<uint64_t>(masks[cells[i] & 0xFF]); };
  const uint64_t last = mask(7);
  const uint64_t bits = mask(0) | mask(1) << 9 | mask(2) << 18 | mask(3) << 27 | mask(4) << 36 | mask(5) << 45 |
                        mask(6) << 54 | last << 63;
  return {_mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(bits))),
          _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(bits >> 32))),
          _mm256_set1_epi32(static_cast<int>(last >> 1))};
}

// The colours of the attribute the last group had, as vectors.
struct WideColours {
  uint16_t Attribute = 0x100;  // none yet
  __m256i Background{}, Flip{};
};

// Eight cells, 72 pixels, as nine 32-byte stores when they share one
// attribute: their glyph rows join into one 72-bit word. False, drawing
// nothing, when their attributes differ.
template <bool Aligned>
YOZ_WIDE static bool PaintEightCells(uint32_t* out, const uint16_t* cells, const uint16_t* masks, WideColours& colours) {
  const __m128i attributes = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)), 8);
  const uint16_t a = cells[0] >> 8;
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(attributes, _mm_set1_epi16(static_cast<int16_t>(a)))) != 0xFFFF) return false;
  if (a != colours.Attribute) {
    colours.Attribute = a;
    colours.Background = _mm256_set1_epi32(static_cast<int>(ColourPairs[a].Background));
    colours.Flip = _mm256_set1_epi32(static_cast<int>(ColourPairs[a].Foreground ^ ColourPairs[a].Background));
  }
  const EightGlyphRows rows = GlyphRowsOfEight(cells, masks);
  const __m256i &first = rows.First, &second = rows.Second, &third = rows.Third;
  const __m256i &background = colours.Background, &flip = colours.Flip;
  PaintEightPixels<Aligned>(out, first, 0, background, flip);
  PaintEightPixels<Aligned>(out + 8, first, 8, background, flip);
  PaintEightPixels<Aligned>(out + 16, first, 16, background, flip);
  PaintEightPixels<Aligned>(out + 24, first, 24, background, flip);
  PaintEightPixels<Aligned>(out + 32, second, 0, background, flip);
  PaintEightPixels<Aligned>(out + 40, second, 8, background, flip);
  PaintEightPixels<Aligned>(out + 48, second, 16, background, flip);
  PaintEightPixels<Aligned>(out + 56, second, 24, background, flip);
  PaintEightPixels<Aligned>(out + 64, third, 0, background, flip);
  return true;
}

// Eight cells that share a background but not a foreground, as nine 32-byte
// stores like PaintEightCells: each store's pixels take the foreground of
// the cell they lie in. False, drawing nothing, when the backgrounds differ.
// The flips of store s's eight pixels: store s holds pixels 8s to 8s + 7,
// and pixel p lies in cell p / 9.
template <int S>
YOZ_WIDE static __m256i StoreFlips(const __m256i& flips) {
  return _mm256_permutevar8x32_epi32(flips, _mm256_setr_epi32((8 * S) / 9, (8 * S + 1) / 9, (8 * S + 2) / 9,
                                                              (8 * S + 3) / 9, (8 * S + 4) / 9, (8 * S + 5) / 9,
                                                              (8 * S + 6) / 9, (8 * S + 7) / 9));
}

template <bool Aligned>
YOZ_WIDE static bool PaintEightCellsOneBackground(uint32_t* out, const uint16_t* cells, const uint16_t* masks) {
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  const __m128i backgrounds = _mm_srli_epi16(words, 12);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(backgrounds, _mm_set1_epi16(static_cast<int16_t>(cells[0] >> 12)))) != 0xFFFF)
    return false;
  const __m256i nibbles = _mm256_and_si256(_mm256_cvtepu16_epi32(_mm_srli_epi16(words, 8)), _mm256_set1_epi32(15));
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(NibbleForegrounds));
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(NibbleForegrounds + 8));
  const __m256i foregrounds =
      _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, nibbles), _mm256_permutevar8x32_epi32(high, nibbles),
                         _mm256_cmpgt_epi32(nibbles, _mm256_set1_epi32(7)));
  const __m256i background = _mm256_set1_epi32(static_cast<int>(ColourPairs[cells[0] >> 8].Background));
  const __m256i flips = _mm256_xor_si256(foregrounds, background);
  const EightGlyphRows rows = GlyphRowsOfEight(cells, masks);
  const __m256i &first = rows.First, &second = rows.Second, &third = rows.Third;
  PaintEightPixels<Aligned>(out, first, 0, background, StoreFlips<0>(flips));
  PaintEightPixels<Aligned>(out + 8, first, 8, background, StoreFlips<1>(flips));
  PaintEightPixels<Aligned>(out + 16, first, 16, background, StoreFlips<2>(flips));
  PaintEightPixels<Aligned>(out + 24, first, 24, background, StoreFlips<3>(flips));
  PaintEightPixels<Aligned>(out + 32, second, 0, background, StoreFlips<4>(flips));
  PaintEightPixels<Aligned>(out + 40, second, 8, background, StoreFlips<5>(flips));
  PaintEightPixels<Aligned>(out + 48, second, 16, background, StoreFlips<6>(flips));
  PaintEightPixels<Aligned>(out + 56, second, 24, background, StoreFlips<7>(flips));
  PaintEightPixels<Aligned>(out + 64, third, 0, background, StoreFlips<8>(flips));
  return true;
}

// DrawWholeCells for processors with 32-byte vectors: eight cells of one
// attribute at a time from a cell whose first pixel starts a 32-byte line,
// other groups four cells at a time as before. The cells before the first
// such line and after the last whole group are drawn as a group of eight
// that overlaps its neighbour: drawing a cell twice leaves the same pixels.
__attribute__((target("avx2"))) static void DrawWholeCellsWide(uint32_t* out, const uint16_t* cells, int count,
                                                               const uint16_t* masks) {
  if (count < 8) {
    DrawWholeCells(out, cells, count, masks);
    return;
  }
  WideColours colours;
  const uint16_t* end = cells + count;
  uint32_t* const endOut = out + count * CellWidth;
  int lead = static_cast<int>((8 - (reinterpret_cast<uintptr_t>(out) >> 2 & 7)) & 7);
  if (lead && !PaintEightCells<false>(out, cells, masks, colours) &&
      !PaintEightCellsOneBackground<false>(out, cells, masks))
    DrawWholeCells(out, cells, lead, masks);
  cells += lead;
  out += lead * CellWidth;
  for (; end - cells >= 8; cells += 8, out += 8 * CellWidth)
    if (!PaintEightCells<true>(out, cells, masks, colours) && !PaintEightCellsOneBackground<true>(out, cells, masks))
      DrawWholeCells(out, cells, 8, masks);
  if (cells == end) return;
  if (!PaintEightCells<false>(endOut - 8 * CellWidth, end - 8, masks, colours) &&
      !PaintEightCellsOneBackground<false>(endOut - 8 * CellWidth, end - 8, masks))
    DrawWholeCells(out, cells, static_cast<int>(end - cells), masks);
}
#endif

void DrawCellBand(uint32_t* out, int64_t stride, const uint16_t* cells, int firstRow, int endRow, int skip, int width,
                  const uint16_t (*glyphs)[256]) {
  int first = std::min(CellWidth - skip, width);
  int whole = (width - first) / CellWidth, last = width - first - whole * CellWidth;
  for (int r = firstRow; r < endRow; r++, out += stride) {
    const uint16_t* masks = glyphs[r];
    PaintRun(out, masks[cells[0] & 0xFF], ColourPairs[cells[0] >> 8], skip, skip + first);
#ifdef YOZ_WIDE_CELLS
    if (WideCells)
      DrawWholeCellsWide(out + first, cells + 1, whole, masks);
    else
#endif
      DrawWholeCells(out + first, cells + 1, whole, masks);
    if (last) {
      uint16_t cell = cells[1 + whole];
      PaintRun(out + first + whole * CellWidth, masks[cell & 0xFF], ColourPairs[cell >> 8], 0, last);
    }
  }
}

// ============================================================================
// Recording
// ============================================================================

static uint64_t Mix(uint64_t digest, uint64_t value) {
  digest ^= value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
  return digest * 0xBF58476D1CE4E5B9ull;
}

// With a log on the canvas, records a call that reaches pixel rows
// [top, bottom) and columns [left, right) and returns true: the call draws
// nothing.
static bool Recorded(const Canvas& canvas, int64_t top, int64_t bottom, int64_t left, int64_t right, uint64_t digest) {
  OverlayLog* log = canvas.Log;
  if (!log) return false;
  left = std::clamp<int64_t>(left, 0, canvas.Width);
  right = std::clamp<int64_t>(right, left, canvas.Width);
  if (log->Count < log->Capacity)
    log->Calls[log->Count++] = {static_cast<int32_t>(top), static_cast<int32_t>(bottom), static_cast<int32_t>(left),
                                static_cast<int32_t>(right), digest};
  else
    log->Overflowed = true;
  return true;
}

static bool Skipped(const Canvas& canvas, int64_t row) {
  return canvas.RowsBefore && canvas.RowsBefore[row + 1] == canvas.RowsBefore[row];
}

// Whether none of pixel rows [top, bottom) is to be drawn.
static bool AllSkipped(const Canvas& canvas, int64_t top, int64_t bottom) {
  return canvas.RowsBefore && canvas.RowsBefore[bottom] == canvas.RowsBefore[top];
}

// [y, y + height) within the canvas's rows.
static void ClipRows(const Canvas& canvas, int64_t y, int64_t height, int64_t* top, int64_t* bottom) {
  *top = std::max<int64_t>(y, 0);
  *bottom = std::min<int64_t>(y + height, canvas.Height);
}

bool RecordCall(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height, uint64_t digest) {
  if (!canvas.Log) return false;
  int64_t top, bottom;
  ClipRows(canvas, y, height, &top, &bottom);
  if (top < bottom) Recorded(canvas, top, bottom, x, x + width, Mix(Mix(digest, static_cast<uint64_t>(y)), static_cast<uint64_t>(x)));
  return true;
}

uint64_t DigestBytes(uint64_t seed, const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint64_t digest = Mix(seed, length);
  for (; length >= 8; p += 8, length -= 8) {
    uint64_t word;
    memcpy(&word, p, 8);
    digest = Mix(digest, word);
  }
  uint64_t tail = 0;
  memcpy(&tail, p, length);
  return Mix(digest, tail);
}

bool RowsSkipped(const Canvas& canvas, int64_t y, int64_t height) {
  int64_t top, bottom;
  ClipRows(canvas, y, height, &top, &bottom);
  return top >= bottom || AllSkipped(canvas, top, bottom);
}

void PaintCellRow(uint32_t* out, uint32_t mask, uint8_t attribute, int from, int to) {
  if (from == 0 && to == CellWidth) PaintCell(out, mask, attribute);
  else PaintRun(out, mask, ColourPairs[attribute], from, to);
}

void DrawCell(const Canvas& canvas, int32_t x, int32_t y, uint8_t character, uint8_t attribute) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(static_cast<int64_t>(x) + CellWidth, canvas.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + CellHeight, canvas.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (Recorded(canvas, y0, y1, x0, x1,
               Mix(Mix(Mix(1, static_cast<uint32_t>(x)), static_cast<uint32_t>(y)), character << 8 | attribute)))
    return;
  if (AllSkipped(canvas, y0, y1)) return;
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

void DrawCells(const Canvas& canvas, int32_t x, int32_t y, const uint16_t* cells, int32_t count) {
  int64_t right = static_cast<int64_t>(x) + static_cast<int64_t>(CellWidth) * count;
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(right, canvas.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + CellHeight, canvas.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (canvas.Log) {
    uint64_t digest = Mix(Mix(Mix(4, static_cast<uint32_t>(x)), static_cast<uint32_t>(y)), static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; i++) digest = Mix(digest, cells[i]);
    Recorded(canvas, y0, y1, x0, x1, digest);
    return;
  }
  if (AllSkipped(canvas, y0, y1)) return;
  int64_t first = (x0 - x) / CellWidth;
  int skip = static_cast<int>((x0 - x) % CellWidth), width = static_cast<int>(x1 - x0);
  for (int64_t py = y0; py < y1; py++) {
    if (Skipped(canvas, py)) continue;
    int glyphRow = static_cast<int>(py - y);
    DrawCellBand(canvas.Pixels + py * canvas.Stride + x0, canvas.Stride, cells + first, glyphRow, glyphRow + 1, skip,
                 width);
  }
}

void FillRect(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour) {
  int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + width, canvas.Width);
  int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + height, canvas.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (Recorded(canvas, y0, y1, x0, x1, Mix(Mix(Mix(2, static_cast<uint64_t>(x0)), static_cast<uint64_t>(x1)), colour)))
    return;
  if (AllSkipped(canvas, y0, y1)) return;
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
  // The pen's reach: six pixels a character and twelve more after a tab.
  int64_t reach = 0;
  for (const char* p = text; *p; p++) {
    digest = Mix(digest, static_cast<uint8_t>(*p));
    reach += *p == '\t' ? 18 : 6;
  }
  if (Recorded(canvas, top, bottom, x, static_cast<int64_t>(x) + reach, digest) || AllSkipped(canvas, top, bottom))
    return;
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

