// The system pointer: confinement, position and visibility.
#include "platform/display_scale.h"
#include "platform/platform.h"
#include "platform/win32/shell.h"

static RECT SavedClip;
static bool ClipSaved;

void PlatformSaveClip() { ClipSaved = GetClipCursor(&SavedClip) != 0; }

void PlatformRestoreClip() { ClipCursor(ClipSaved ? &SavedClip : nullptr); }

void PlatformFreezePointer() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  RECT spot = {p.x, p.y, p.x + 1, p.y + 1};
  ClipCursor(&spot);
}

void PlatformGetPointer(int* x, int* y) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (MainWindow) ScreenToClient(MainWindow, &p);
  *x = DesignFromDevice(p.x, DisplayScale);
  *y = DesignFromDevice(p.y, DisplayScale);
}

void PlatformSetPointer(int x, int y) {
  POINT p = {x * DisplayScale, y * DisplayScale};
  if (MainWindow) ClientToScreen(MainWindow, &p);
  SetCursorPos(p.x, p.y);
}

void PlatformShowPointer(bool show) { ShowCursor(show ? TRUE : FALSE); }
