// yoz_present_check [SEED]: presents random frame sequences in the Linux
// program's window, each frame by its changed bands only, and reads the
// window back from the X server after every one. The pixels on screen must
// be those of a whole present of the same frame, and those of the frame
// itself, scaled. Runs at scale 1, 2 and 3, across a resize, on whatever
// depth the display has (24 or 16 bits: the surface is then converted).
// Prints one line per sequence; exits 1 at the first difference.
#include <stdlib.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/front_end.h"
#include "platform/sdl/shell.h"
// Last: Xlib's macros clash with the editor's names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static Display* XDisplay;
static Window XWindow;

static void Pump() {
  for (int i = 0; i < 10; i++) {
    PlatformPumpMessages();
    PlatformWaitForInput(10);
  }
}

// The window's client area as the server shows it: one word a pixel.
static std::vector<uint32_t> ReadWindow(int width, int height) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * height);
  XImage* image = XGetImage(XDisplay, XWindow, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) words[static_cast<size_t>(y) * width + x] = XGetPixel(image, x, y);
  XDestroyImage(image);
  return words;
}

// What the server holds for a 0x00RRGGBB colour at its depth.
static uint32_t OnScreen(uint32_t colour, int depth) {
  if (depth != 16) return colour & 0xFFFFFF;
  uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}

static bool Fail(const char* what, int sequence, int step, size_t at, uint32_t got, uint32_t expected, int width) {
  printf("FAIL sequence %d step %d: %s at (%zu, %zu): 0x%06x, expected 0x%06x\n", sequence, step, what,
         at % width, at / width, got, expected);
  return false;
}

// One sequence of `steps` frames at `scale` in a window of its present size.
// The whole frame as one band.
static void PresentWhole(const uint32_t* frame, int width, int height) {
  const PixelBand all{0, height, 0, width};
  PlatformPresentFramebufferBands(frame, width, height, &all, 1);
}

static bool RunSequence(std::mt19937& random, int sequence, int scale, int steps, int depth) {
  Shell.ScaleSetting = scale;
  UpdateDisplayScale();
  Pump();
  int deviceWidth = 0, deviceHeight = 0;
  SDL_GetWindowSizeInPixels(Shell.Window, &deviceWidth, &deviceHeight);
  const int width = Input.ClientWidth, height = Input.ClientHeight;
  uint32_t* frame = PlatformCreateFramebuffer(width, height);
  if (!frame) {
    printf("FAIL: no framebuffer of %d x %d\n", width, height);
    return false;
  }
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) frame[i] = random() & 0xFFFFFF;
  PresentWhole(frame, width, height);
  for (int step = 0; step < steps; step++) {
    // Bands top to bottom and apart, as the renderer hands them over; some
    // reach past the frame's edges, which a present must clip.
    PixelBand bands[8];
    int count = 0;
    for (int top = static_cast<int>(random() % 40); top < height && count < 8;) {
      int bottom = top + 1 + static_cast<int>(random() % 48);
      int left = static_cast<int>(random() % (width + 8)) - 4;
      int right = left + 1 + static_cast<int>(random() % (width + 8));
      bands[count++] = {top, bottom + (random() % 9 == 0 ? 20 : 0), left, right};
      for (int y = std::max(top, 0); y < std::min(bottom, height); y++)
        for (int x = std::max(left, 0); x < std::min(right, width); x++)
          frame[static_cast<size_t>(y) * width + x] = random() & 0xFFFFFF;
      top = bottom + 20 + 1 + static_cast<int>(random() % 200);
    }
    PlatformPresentFramebufferBands(frame, width, height, bands, count);
    std::vector<uint32_t> byBands = ReadWindow(deviceWidth, deviceHeight);
    PresentWhole(frame, width, height);
    std::vector<uint32_t> whole = ReadWindow(deviceWidth, deviceHeight);
    if (byBands.empty() || whole.empty()) {
      printf("FAIL: the window cannot be read back\n");
      return false;
    }
    for (size_t at = 0; at < whole.size(); at++) {
      if (byBands[at] != whole[at]) return Fail("bands differ from the whole present", sequence, step, at, byBands[at], whole[at], deviceWidth);
      size_t x = at % deviceWidth, y = at / deviceWidth;
      bool inPicture = static_cast<int>(x) < width * scale && static_cast<int>(y) < height * scale;
      uint32_t expected = inPicture ? OnScreen(frame[(y / scale) * width + x / scale], depth) : 0;
      if (whole[at] != expected) return Fail("the screen differs from the frame", sequence, step, at, whole[at], expected, deviceWidth);
    }
  }
  printf("sequence %d: %d frames at scale %d in %d x %d (depth %d): the bands and the whole present agree\n",
         sequence, steps, scale, deviceWidth, deviceHeight, depth);
  return true;
}

int main(int argc, char** argv) {
  unsigned seed = argc > 1 ? static_cast<unsigned>(strtoul(argv[1], nullptr, 10)) : 1;
  std::string folder = "/tmp/yoz-present-XXXXXX";
  if (!mkdtemp(folder.data())) return 2;
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::string ini = folder + "/Yoz";
  if (system(("mkdir -p " + ini).c_str()) != 0) return 2;
  FILE* file = fopen((ini + "/yoz.ini").c_str(), "w");
  if (!file) return 2;
  fprintf(file, "[yoz]\nwndx=0\nwndy=0\nwndw=643\nwndh=481\nmaxi=0\nScale=1\n");
  fclose(file);
  if (PlatformCreateMainWindow() != 0) return 2;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Shell.Window, &info) || info.subsystem != SDL_SYSWM_X11) {
    printf("FAIL: not an X11 window\n");
    return 2;
  }
  XDisplay = info.info.x11.display;
  XWindow = info.info.x11.window;
  XWindowAttributes attributes;
  XGetWindowAttributes(XDisplay, XWindow, &attributes);
  Pump();
  std::mt19937 random(seed);
  // Odd sizes leave a remainder beside the scaled picture; the resize
  // between sequences gives the window a new surface.
  bool ok = RunSequence(random, 1, 1, 40, attributes.depth) && RunSequence(random, 2, 2, 30, attributes.depth) &&
            RunSequence(random, 3, 3, 20, attributes.depth);
  if (ok) {
    SDL_SetWindowSize(Shell.Window, 500, 377);
    Pump();
    ok = RunSequence(random, 4, 1, 30, attributes.depth) && RunSequence(random, 5, 2, 20, attributes.depth);
  }
  PlatformCloseMainWindow();
  return ok ? 0 : 1;
}
