// The framebuffer in memory, copied once a frame into a streaming texture
// and shown nearest-neighbour, each pixel as a Scale x Scale block.
#include <algorithm>
#include <cstdlib>

#include "input/input.h"
#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/sdl/shell.h"

static uint32_t* Pixels;

double PixelsPerWindowUnit() {
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(Shell.Window, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(Shell.Renderer, &pixelWidth, &pixelHeight) != 0 || windowWidth <= 0) return 1.0;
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
  if (!Shell.Window || !Shell.Renderer) return;
  Shell.Scale = ChooseDisplayScale(Shell.ScaleSetting, DisplayDpi());
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(Shell.Renderer, &width, &height);
  InputClientSize(width / Shell.Scale, height / Shell.Scale);
}

uint32_t* PlatformCreateFramebuffer(int width, int height) {
  PlatformDeleteFramebuffer();
  if (width <= 0 || height <= 0 || !Shell.Renderer) return nullptr;
  Pixels = static_cast<uint32_t*>(calloc(static_cast<size_t>(width) * height, sizeof(uint32_t)));
  if (!Pixels) return nullptr;
  // 0x00RRGGBB words, the top-down layout of the Windows program; the
  // unused byte is not an alpha.
  Shell.Texture = SDL_CreateTexture(Shell.Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!Shell.Texture) {
    PlatformDeleteFramebuffer();
    return nullptr;
  }
  Shell.TextureWidth = width;
  Shell.TextureHeight = height;
  return Pixels;
}

void PlatformDeleteFramebuffer() {
  if (Shell.Texture) SDL_DestroyTexture(Shell.Texture);
  Shell.Texture = nullptr;
  Shell.TextureWidth = Shell.TextureHeight = 0;
  free(Pixels);
  Pixels = nullptr;
}

void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count) {
  if (!Shell.Texture || !pixels || width != Shell.TextureWidth || height != Shell.TextureHeight) return;
  if (count <= 0 && !Shell.Exposed) return;
  // Only the changed parts travel to the texture; the texture then goes to
  // the window whole, as a renderer's present needs a whole picture.
  for (int i = 0; i < count; i++) {
    int top = std::max(bands[i].Top, 0), bottom = std::min(bands[i].Bottom, height);
    int left = std::max(bands[i].Left, 0), right = std::min(bands[i].Right, width);
    if (top >= bottom || left >= right) continue;
    SDL_Rect part = {left, top, right - left, bottom - top};
    SDL_UpdateTexture(Shell.Texture, &part, pixels + static_cast<size_t>(top) * width + left,
                      width * static_cast<int>(sizeof(uint32_t)));
  }
  Shell.Exposed = false;
  SDL_Rect target = {0, 0, width * Shell.Scale, height * Shell.Scale};
  SDL_SetRenderDrawColor(Shell.Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Shell.Renderer);
  SDL_RenderCopy(Shell.Renderer, Shell.Texture, nullptr, &target);
  SDL_RenderPresent(Shell.Renderer);
}

