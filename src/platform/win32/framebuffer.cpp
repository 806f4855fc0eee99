// The framebuffer as a 32-bit top-down DIB section, presented with
// StretchDIBits; on a scaled display through a second frame that holds each
// pixel as a DisplayScale x DisplayScale block.
#include <cstdlib>

#include "platform/display_scale.h"
#include "platform/platform.h"
#include "platform/win32/shell.h"

static HBITMAP Bitmap;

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
  return static_cast<uint32_t*>(pixels);
}

void PlatformDeleteFramebuffer() {
  if (Bitmap) DeleteObject(Bitmap);
  Bitmap = nullptr;
  free(Scaled.Pixels);
  Scaled = {};
}

void PlatformPresentFramebuffer(const uint32_t* pixels, int width, int height) {
  if (!MainWindow || !pixels || width <= 0 || height <= 0) return;
  const int scale = DisplayScale;
  if (scale > 1 && ReserveScaled(ScaledSize(width, height, scale))) {
    ScalePixels(pixels, width, height, scale, Scaled.Pixels);
    pixels = Scaled.Pixels;
    width *= scale;
    height *= scale;
  }
  HDC dc = GetDC(MainWindow);
  BITMAPINFO info = Header(width, height);
  StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(MainWindow, dc);
}
