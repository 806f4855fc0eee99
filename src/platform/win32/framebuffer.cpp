// The framebuffer as a 32-bit top-down DIB section, presented with
// StretchDIBits.
#include "platform/platform.h"
#include "platform/win32/shell.h"

static HBITMAP Bitmap;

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
  return static_cast<uint32_t*>(pixels);
}

void PlatformDeleteFramebuffer() {
  if (Bitmap) DeleteObject(Bitmap);
  Bitmap = nullptr;
}

void PlatformPresentFramebuffer(const uint32_t* pixels, int width, int height) {
  if (!MainWindow || !pixels || width <= 0 || height <= 0) return;
  HDC dc = GetDC(MainWindow);
  BITMAPINFO info = Header(width, height);
  StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(MainWindow, dc);
}
