// Whole-number display scaling for high-DPI screens. The editor draws and
// thinks in its own pixels (cells of 9 x 16); a front end whose display is
// scaled shows each of those pixels as an S x S block, nearest-neighbour,
// and divides the pointer's position and motion by S on the way in. Plain
// functions shared by every front end.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int MaxDisplayScale = 4;

// The whole-number scale for a display of `dpi` dots per inch (96 is
// 100 %), rounded to the nearest: 100-149 % give 1, 150-249 % give 2,
// 250-349 % give 3; at least 1, at most MaxDisplayScale.
inline int ScaleForDpi(int dpi) {
  int scale = (dpi + 48) / 96;
  return scale < 1 ? 1 : scale > MaxDisplayScale ? MaxDisplayScale : scale;
}

// The scale in force: the setting when it is 1-MaxDisplayScale, else (0 or
// anything out of range) the display's own.
inline int ChooseDisplayScale(int setting, int dpi) {
  return setting >= 1 && setting <= MaxDisplayScale ? setting : ScaleForDpi(dpi);
}

// A device pixel position as the editor's pixel it lies in (rounded down,
// also left of or above the client area).
inline int DesignFromDevice(int position, int scale) {
  return position >= 0 ? position / scale : -((scale - 1 - position) / scale);
}

// Relative motion of `delta` device units in the editor's units; the part
// that does not make a whole unit is kept in `remainder` for the next
// report, so slow movements still add up.
inline int ScaleMotion(int delta, int scale, int* remainder) {
  long long total = static_cast<long long>(delta) + *remainder;
  long long whole = total / scale;  // toward zero: the remainder keeps the sign
  *remainder = static_cast<int>(total - whole * scale);
  return static_cast<int>(whole);
}

// Writes the `width` x `height` frame `source` into `target`, a frame of
// (width * scale) x (height * scale) pixels, each source pixel becoming a
// scale x scale block. Both frames are tightly packed rows.
inline void ScalePixels(const uint32_t* source, int width, int height, int scale, uint32_t* target) {
  const size_t targetWidth = static_cast<size_t>(width) * scale;
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = source + static_cast<size_t>(y) * width;
    uint32_t* first = target + static_cast<size_t>(y) * scale * targetWidth;
    uint32_t* out = first;
    if (scale == 2) {
      for (int x = 0; x < width; ++x, out += 2) out[0] = out[1] = in[x];
    } else {
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < scale; ++k) *out++ = in[x];
    }
    for (int k = 1; k < scale; ++k) memcpy(first + k * targetWidth, first, targetWidth * sizeof *first);
  }
}
