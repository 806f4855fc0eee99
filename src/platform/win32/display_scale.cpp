// The display's whole-number scale: the "Scale" setting (0 follows the
// display) or the window's DPI. The present multiplies each pixel by it and
// the pointer divides by it (platform/display_scale.h).
#include "input/input.h"
#include "platform/display_scale.h"
#include "platform/win32/shell.h"

int DisplayScale = 1;
static int ScaleSetting;

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);

// The DPI of the monitor the window is on, or the system's when the call
// for it is missing (before Windows 10).
static int WindowDpi(HWND window) {
  static const auto call = reinterpret_cast<GetDpiForWindowCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (call && window) {
    UINT dpi = call(window);
    if (dpi) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(window);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

void LoadDisplayScale() {
  ScaleSetting = ReadSetting("Scale", 0);
  UpdateDisplayScale(0);
}

void UpdateDisplayScale(int dpi) {
  DisplayScale = ChooseDisplayScale(ScaleSetting, dpi > 0 ? dpi : WindowDpi(MainWindow));
}

void ReportClientSize(int width, int height) {
  InputClientSize(width / DisplayScale, height / DisplayScale);
}

void ReportClientSize() {
  RECT client;
  if (MainWindow && GetClientRect(MainWindow, &client)) ReportClientSize(client.right, client.bottom);
}
