#include "platform/sdl/surface_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool TakesFrameWordsAsTheyAre(uint32_t format) { return format == SDL_PIXELFORMAT_RGB888; }

bool ScaledBandRect(const PixelBand& band, int width, int height, int scale, int surfaceWidth, int surfaceHeight,
                    SDL_Rect* rect) {
  int top = std::max(band.Top, 0), bottom = std::min(band.Bottom, height);
  int left = std::max(band.Left, 0), right = std::min(band.Right, width);
  if (top >= bottom || left >= right || scale < 1) return false;
  // In 64 bits: a band's far edge times the scale need not fit an int.
  long long x0 = static_cast<long long>(left) * scale, x1 = std::min<long long>(static_cast<long long>(right) * scale, surfaceWidth);
  long long y0 = static_cast<long long>(top) * scale, y1 = std::min<long long>(static_cast<long long>(bottom) * scale, surfaceHeight);
  if (x0 >= x1 || y0 >= y1) return false;
  *rect = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

// One device row of `rect`: the frame's pixels from device column rect.x,
// each repeated `scale` times.
static void ExpandRow(const uint32_t* frameRow, int scale, const SDL_Rect& rect, uint32_t* out) {
  if (scale == 1) {
    memcpy(out, frameRow + rect.x, static_cast<size_t>(rect.w) * sizeof *out);
    return;
  }
  int column = rect.x / scale, repeat = scale - rect.x % scale;
  uint32_t word = frameRow[column];
  for (int i = 0; i < rect.w; i++) {
    out[i] = word;
    if (--repeat == 0 && i + 1 < rect.w) {
      word = frameRow[++column];
      repeat = scale;
    }
  }
}

static bool GrowScratch(RowScratchValues* scratch, size_t words) {
  if (words <= scratch->Capacity) return true;
  void* grown = realloc(scratch->Words, words * sizeof(uint32_t));
  if (!grown) return SDL_OutOfMemory() == 0;
  scratch->Words = static_cast<uint32_t*>(grown);
  scratch->Capacity = words;
  return true;
}

bool CopyScaledBand(const uint32_t* pixels, int width, int scale, const SDL_Rect& rect, SDL_Surface* surface,
                    RowScratchValues* scratch) {
  const int bytesPerPixel = surface->format->BytesPerPixel;
  const size_t rowBytes = static_cast<size_t>(rect.w) * bytesPerPixel;
  const bool direct = TakesFrameWordsAsTheyAre(surface->format->format);
  if (!direct && !GrowScratch(scratch, static_cast<size_t>(rect.w))) return false;
  uint8_t* base = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(rect.x) * bytesPerPixel;
  // Each frame row is expanded (and converted) once into its first device
  // row; the others of its block are copies of that one.
  for (int y = rect.y; y < rect.y + rect.h;) {
    const uint32_t* frameRow = pixels + static_cast<size_t>(y / scale) * width;
    uint8_t* first = base + static_cast<size_t>(y) * surface->pitch;
    if (direct) {
      ExpandRow(frameRow, scale, rect, reinterpret_cast<uint32_t*>(first));
    } else {
      ExpandRow(frameRow, scale, rect, scratch->Words);
      if (SDL_ConvertPixels(rect.w, 1, SDL_PIXELFORMAT_RGB888, scratch->Words, rect.w * 4,
                            surface->format->format, first, surface->pitch) != 0)
        return false;
    }
    int blockEnd = std::min((y / scale + 1) * scale, rect.y + rect.h);
    for (int copy = y + 1; copy < blockEnd; copy++)
      memcpy(base + static_cast<size_t>(copy) * surface->pitch, first, rowBytes);
    y = blockEnd;
  }
  return true;
}

void ReleaseRowScratch(RowScratchValues* scratch) {
  free(scratch->Words);
  *scratch = {};
}
