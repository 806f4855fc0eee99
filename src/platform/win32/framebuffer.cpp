// The framebuffer as a 32-bit top-down DIB section, presented with
// StretchDIBits; on a scaled display through a second frame that holds each
// pixel as a DisplayScale x DisplayScale block.
#include <algorithm>
#include <cstdlib>

#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

static HBITMAP Bitmap;
// The bitmap's pixels and size, for repainting the window from it.
static struct {
  const uint32_t* Pixels = nullptr;
  int Width = 0, Height = 0;
} Shown;

// The scaled frame: made when the framebuffer is (or at the first present
// after the scale changed), never per frame.
static struct {
  uint32_t* Pixels = nullptr;
  size_t Capacity = 0;  // in pixels
} Scaled;

// Makes room for `pixels` scaled pixels; false when memory is short.
static bool ReserveScaled(size_t pixels) {
  if (pixels <= Scaled.Capacity) return true;
  free(Scaled.Pixels);
  Scaled.Pixels = static_cast<uint32_t*>(malloc(pixels * sizeof(uint32_t)));
  Scaled.Capacity = Scaled.Pixels ? pixels : 0;
  return Scaled.Pixels != nullptr;
}

static size_t ScaledSize(int width, int height, int scale) {
  return static_cast<size_t>(width) * height * scale * scale;
}

// A 32-bit top-down header for width x height pixels.
static BITMAPINFO Header(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

uint32_t* PlatformCreateFramebuffer(int width, int height) {
  PlatformDeleteFramebuffer();
  if (width <= 0 || height <= 0) return nullptr;
  HDC dc = GetDC(MainWindow);
  BITMAPINFO info = Header(width, height);
  void* pixels = nullptr;
  Bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(MainWindow, dc);
  if (!Bitmap) return nullptr;
  if (DisplayScale > 1) ReserveScaled(ScaledSize(width, height, DisplayScale));
  Shown = {static_cast<const uint32_t*>(pixels), width, height};
  return static_cast<uint32_t*>(pixels);
}

void PlatformDeleteFramebuffer() {
  if (Bitmap) DeleteObject(Bitmap);
  Bitmap = nullptr;
  Shown = {};
  free(Scaled.Pixels);
  Scaled = {};
}

// Copies rows [top, bottom) of the framebuffer to the same rows of the
// client area, through the scaled frame on a scaled display. Each band goes
// as a picture of its own rows: the source rectangle of a top-down DIB is
// read from its bottom, which this avoids.
static void CopyBand(HDC dc, const uint32_t* pixels, int width, int top, int bottom) {
  const int scale = DisplayScale;
  const uint32_t* from = pixels + static_cast<size_t>(top) * width;
  int rows = bottom - top;
  if (scale > 1 && ReserveScaled(ScaledSize(width, rows, scale))) {
    ScalePixels(from, width, rows, scale, Scaled.Pixels);
    from = Scaled.Pixels;
  } else {
    // Without room for the scaled frame the picture goes 1:1.
    BITMAPINFO info = Header(width, rows);
    StretchDIBits(dc, 0, top, width, rows, 0, 0, width, rows, from, &info, DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  BITMAPINFO info = Header(width * scale, rows * scale);
  StretchDIBits(dc, 0, top * scale, width * scale, rows * scale, 0, 0, width * scale, rows * scale, from, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count) {
  if (!MainWindow || !pixels || width <= 0 || height <= 0 || count <= 0) return;
  // Bands further apart than this are sent on one at a time: sending the
  // rows between them costs more than one more trip to the display.
  constexpr int ApartRows = 32;
  HDC dc = GetDC(MainWindow);
  for (int i = 0; i < count; i++) {
    // Each band goes the whole width: under Wine a part of the rows (a
    // source rectangle that starts past column 0) reached the screen later
    // than the whole rows did (key to screen 1.8-2.2 ms against 2.5-2.9 ms
    // at 1920 x 1080).
    int top = std::max(bands[i].Top, 0), bottom = std::min(bands[i].Bottom, height);
    if (top >= bottom) continue;
    // A typed key changes its row and the status line: together, under Wine,
    // they went as one picture of nearly the whole window.
    UnsentRowsValues& unsent = UnsentRows;
    if (unsent.Top < unsent.Bottom && (top - unsent.Bottom > ApartRows || unsent.Top - bottom > ApartRows))
      SendDrawnPixels();
    CopyBand(dc, pixels, width, top, bottom);
    unsent = unsent.Top < unsent.Bottom ? UnsentRowsValues{std::min(unsent.Top, top), std::max(unsent.Bottom, bottom)}
                                        : UnsentRowsValues{top, bottom};
  }
  ReleaseDC(MainWindow, dc);
}

void RepaintFramebuffer(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (window == MainWindow && Shown.Pixels) {
    CopyBand(dc, Shown.Pixels, Shown.Width, 0, Shown.Height);
    UnsentRows = {0, Shown.Height};
  }
  EndPaint(window, &paint);
}
