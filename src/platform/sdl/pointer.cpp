// The system pointer: position, visibility, and the relative mode that
// holds it still while a button glides the view.
#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/sdl/shell.h"

static int ShowCount;  // shown while 0 or more, as a display counter

void PlatformSaveClip() {}

// The glide ends: the pointer is free again (the caller puts it where the
// virtual pointer stood).
void PlatformRestoreClip() { SDL_SetRelativeMouseMode(SDL_FALSE); }

// A button is held: the pointer stays where it is and only its motion counts.
void PlatformFreezePointer() { SDL_SetRelativeMouseMode(SDL_TRUE); }

// Over the window the position comes from the window's own motion events;
// elsewhere from the desktop, whose position SDL may have cached before
// another program moved the pointer, so a stale position inside the window
// is not believed.
void PlatformGetPointer(int* x, int* y) {
  int px = -1, py = -1;
  if (Shell.Window && SDL_GetMouseFocus() == Shell.Window) {
    SDL_GetMouseState(&px, &py);
  } else if (Shell.Window) {
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(Shell.Window, &windowX, &windowY);
    SDL_GetWindowSize(Shell.Window, &width, &height);
    px = globalX - windowX;
    py = globalY - windowY;
    if (px >= 0 && py >= 0 && px < width && py < height) px = py = -1;
  }
  DesignPointFromWindow(px, py, x, y);
}

void DesignPointFromWindow(int windowX, int windowY, int* x, int* y) {
  double ratio = Shell.Window ? PixelsPerWindowUnit() : 1.0;
  *x = DesignFromDevice(static_cast<int>(windowX * ratio), Shell.Scale);
  *y = DesignFromDevice(static_cast<int>(windowY * ratio), Shell.Scale);
}

void PlatformSetPointer(int x, int y) {
  if (!Shell.Window) return;
  double ratio = PixelsPerWindowUnit();
  SDL_WarpMouseInWindow(Shell.Window, static_cast<int>(x * Shell.Scale / ratio),
                        static_cast<int>(y * Shell.Scale / ratio));
}

void PlatformShowPointer(bool show) {
  ShowCount += show ? 1 : -1;
  SDL_ShowCursor(ShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}
