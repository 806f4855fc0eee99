// The framebuffer in memory, copied band by band into the window's own
// surface (on X11 the shared-memory image SDL keeps for the window), each
// pixel as a Scale x Scale block; only the copied bands are sent to the
// display. No renderer and no vertical sync: a key's band goes out at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "input/input.h"
#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/sdl/shell.h"
#include "platform/sdl/surface_copy.h"

// Bands sent to the display in one request at most; more go in several.
constexpr int RectsPerUpdate = 64;

double PixelsPerWindowUnit() {
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(Shell.Window, &windowWidth, &windowHeight);
  SDL_GetWindowSizeInPixels(Shell.Window, &pixelWidth, &pixelHeight);
  if (windowWidth <= 0 || pixelWidth <= 0) return 1.0;
  return static_cast<double>(pixelWidth) / windowWidth;
}

// The display's dots per inch as the scale sees them: the system's own
// scaling of the window where it has one, else what the display reports.
static int DisplayDpi() {
  double ratio = PixelsPerWindowUnit();
  if (ratio > 1.0) return static_cast<int>(ratio * 96 + 0.5);
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(Shell.Window);
  if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0)
    return static_cast<int>(dpi + 0.5f);
  return 96;
}

void UpdateDisplayScale() {
  if (!Shell.Window) return;
  int scale = ChooseDisplayScale(Shell.ScaleSetting, DisplayDpi());
  // The picture is laid out anew at another scale: every band of it goes.
  if (scale != Shell.Scale) Shell.Present.WholeDue = true;
  Shell.Scale = scale;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(Shell.Window, &width, &height);
  InputClientSize(width / Shell.Scale, height / Shell.Scale);
}

uint32_t* PlatformCreateFramebuffer(int width, int height) {
  PlatformDeleteFramebuffer();
  if (width <= 0 || height <= 0 || !Shell.Window) return nullptr;
  // 0x00RRGGBB words, the top-down layout of the Windows program; the
  // unused byte is not an alpha.
  auto* pixels = static_cast<uint32_t*>(calloc(static_cast<size_t>(width) * height, sizeof(uint32_t)));
  if (!pixels) return nullptr;
  Shell.Present.Pixels = pixels;
  Shell.Present.Width = width;
  Shell.Present.Height = height;
  Shell.Present.WholeDue = true;
  return pixels;
}

void PlatformDeleteFramebuffer() {
  free(Shell.Present.Pixels);
  Shell.Present.Pixels = nullptr;
  Shell.Present.Width = Shell.Present.Height = 0;
}

// Said once on the standard error: the window shows nothing new until the
// surface can be had or written.
static void RefuseSurface(const char* what) {
  if (Shell.Present.Refused) return;
  Shell.Present.Refused = true;
  fprintf(stderr, "yoz: %s: %s\n", what, SDL_GetError());
}

void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count) {
  PresentValues& present = Shell.Present;
  if (!Shell.Window || !pixels || width != present.Width || height != present.Height) return;
  // A resize leaves the old surface invalid; this gives the new one (whose
  // pixels are undefined, so all of them are written).
  SDL_Surface* surface = SDL_GetWindowSurface(Shell.Window);
  if (!surface) return RefuseSurface("the window's surface cannot be had");
  if (surface != present.Surface || surface->w != present.SurfaceWidth || surface->h != present.SurfaceHeight) {
    present.Surface = surface;
    present.SurfaceWidth = surface->w;
    present.SurfaceHeight = surface->h;
    present.WholeDue = true;
  }
  const PixelBand whole{0, height, 0, width};
  if (present.WholeDue || Shell.Exposed) {
    bands = &whole;
    count = 1;
  }
  if (count <= 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return RefuseSurface("the window's surface cannot be locked");
  bool wrote = true;
  if (bands == &whole) {
    SDL_Rect picture{0, 0, 0, 0};
    if (ScaledBandRect(whole, width, height, Shell.Scale, surface->w, surface->h, &picture))
      wrote = CopyScaledBand(pixels, width, Shell.Scale, picture, surface, &present.Scratch);
    // Whatever the picture does not cover (the right and bottom remainders
    // of a scaled window, or a window the frame has not caught up with) is
    // black.
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect right{picture.w, 0, surface->w - picture.w, picture.h};
    SDL_Rect below{0, picture.h, surface->w, surface->h - picture.h};
    if (right.w > 0 && right.h > 0) SDL_FillRect(surface, &right, black);
    if (below.w > 0 && below.h > 0) SDL_FillRect(surface, &below, black);
    present.Rects[0] = {0, 0, surface->w, surface->h};
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!wrote) return RefuseSurface("the window's pixel format cannot be written");
    if (SDL_UpdateWindowSurfaceRects(Shell.Window, present.Rects, 1) != 0) return;
  } else {
    int queued = 0;
    for (int i = 0; i < count && wrote; i++) {
      SDL_Rect rect;
      if (!ScaledBandRect(bands[i], width, height, Shell.Scale, surface->w, surface->h, &rect)) continue;
      wrote = CopyScaledBand(pixels, width, Shell.Scale, rect, surface, &present.Scratch);
      present.Rects[queued++] = rect;
      if (queued == RectsPerUpdate) {
        SDL_UpdateWindowSurfaceRects(Shell.Window, present.Rects, queued);
        queued = 0;
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!wrote) return RefuseSurface("the window's pixel format cannot be written");
    if (queued > 0 && SDL_UpdateWindowSurfaceRects(Shell.Window, present.Rects, queued) != 0) return;
  }
  present.WholeDue = false;
  present.Refused = false;
  Shell.Exposed = false;
}

void ReleasePresent() {
  PlatformDeleteFramebuffer();
  ReleaseRowScratch(&Shell.Present.Scratch);
  Shell.Present = {};
}
