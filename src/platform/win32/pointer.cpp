// The system pointer: confinement, position and visibility.
#include "input/input.h"
#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

static RECT SavedClip;
static bool ClipSaved;
static bool Frozen;  // confined to one spot while a button is held

// The pointer's client position as last read from the system. It is read
// again only when something may have moved it since: a mouse message, raw
// motion, the window moved or resized, the activation or the capture
// changed, the editor moved or confined it, or a wait ran out with nothing
// to say (over other windows the pointer moves without telling the
// editor). A turn that only takes keys asks the window server nothing.
static struct {
  bool Stale = true;
  int X = 0, Y = 0;  // the editor's pixels
} Read;

void ForgetPointer() { Read.Stale = true; }

void PlatformSaveClip() { ClipSaved = GetClipCursor(&SavedClip) != 0; }

void PlatformRestoreClip() {
  Frozen = false;
  ClipCursor(ClipSaved ? &SavedClip : nullptr);
  ForgetPointer();
}

void PlatformFreezePointer() {
  ForgetPointer();
  Frozen = true;
  POINT p;
  if (!GetCursorPos(&p)) return;
  RECT spot = {p.x, p.y, p.x + 1, p.y + 1};
  ClipCursor(&spot);
}

void PlatformGetPointer(int* x, int* y) {
  if (Read.Stale) {
    POINT p = {0, 0};
    GetCursorPos(&p);
    if (MainWindow) ScreenToClient(MainWindow, &p);
    Read = {false, DesignFromDevice(p.x, DisplayScale), DesignFromDevice(p.y, DisplayScale)};
  }
  *x = Read.X;
  *y = Read.Y;
}

void ReportPointerAt(int x, int y) {
  if (!Frozen) InputPointerAt(DesignFromDevice(x, DisplayScale), DesignFromDevice(y, DisplayScale));
}

void ReportPointerAtScreen(POINT at) {
  if (MainWindow && ScreenToClient(MainWindow, &at)) ReportPointerAt(at.x, at.y);
}

void PlatformSetPointer(int x, int y) {
  ForgetPointer();
  POINT p = {x * DisplayScale, y * DisplayScale};
  if (MainWindow) ClientToScreen(MainWindow, &p);
  SetCursorPos(p.x, p.y);
}

void PlatformShowPointer(bool show) { ShowCursor(show ? TRUE : FALSE); }
