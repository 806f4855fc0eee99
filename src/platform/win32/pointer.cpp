// The system pointer: confinement, position and visibility.
#include <windowsx.h>

#include "platform/display_scale.h"
#include "platform/platform.h"
#include "platform/win32/shell.h"

static RECT SavedClip;
static bool ClipSaved;

// The pointer's client position as the last WM_MOUSEMOVE gave it. While the
// pointer stays over the client area every move of it sends one, so the
// frame need not ask the window server where it is; anything that may move
// it relative to the client area by other ways forgets the position, and
// the next read asks again.
static struct {
  bool Known = false;
  bool LeaveTracked = false;  // a WM_MOUSELEAVE is due when it leaves
  int X = 0, Y = 0;           // the editor's pixels
} Moved;

void PointerMoved(LPARAM lParam) {
  if (!Moved.LeaveTracked) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, MainWindow, 0};
    Moved.LeaveTracked = TrackMouseEvent(&track) != 0;
  }
  // Without the leave message the position could not be trusted to stay.
  Moved.Known = Moved.LeaveTracked;
  Moved.X = DesignFromDevice(GET_X_LPARAM(lParam), DisplayScale);
  Moved.Y = DesignFromDevice(GET_Y_LPARAM(lParam), DisplayScale);
}

void PointerLeft() {
  Moved.LeaveTracked = false;
  Moved.Known = false;
}

void ForgetPointer() { Moved.Known = false; }

void PlatformSaveClip() { ClipSaved = GetClipCursor(&SavedClip) != 0; }

void PlatformRestoreClip() {
  ClipCursor(ClipSaved ? &SavedClip : nullptr);
  ForgetPointer();
}

void PlatformFreezePointer() {
  ForgetPointer();
  POINT p;
  if (!GetCursorPos(&p)) return;
  RECT spot = {p.x, p.y, p.x + 1, p.y + 1};
  ClipCursor(&spot);
}

void PlatformGetPointer(int* x, int* y) {
  if (Moved.Known) {
    *x = Moved.X;
    *y = Moved.Y;
    return;
  }
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (MainWindow) ScreenToClient(MainWindow, &p);
  *x = DesignFromDevice(p.x, DisplayScale);
  *y = DesignFromDevice(p.y, DisplayScale);
}

void PlatformSetPointer(int x, int y) {
  ForgetPointer();
  POINT p = {x * DisplayScale, y * DisplayScale};
  if (MainWindow) ClientToScreen(MainWindow, &p);
  SetCursorPos(p.x, p.y);
}

void PlatformShowPointer(bool show) { ShowCursor(show ? TRUE : FALSE); }
