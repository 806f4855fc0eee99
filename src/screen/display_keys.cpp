#include "screen/display_keys.h"

#include "platform/platform.h"
#include "screen/render.h"

uint8_t WasMaximised;

void ToggleLineLengthKey(uint32_t) { ShowLineLength ^= 1; }
void ToggleSpookyKey(uint32_t) { Spooky ^= 1; }
void ToggleFpsKey(uint32_t) { ShowFps ^= 1; }

void MinimiseKey(uint32_t) {
  switch (PlatformGetWindowShow()) {
    case WindowShow::Normal:
      WasMaximised = 0;
      PlatformSetWindowShow(WindowShow::Minimized);
      break;
    case WindowShow::Maximized:
      WasMaximised = 1;
      PlatformSetWindowShow(WindowShow::Minimized);
      break;
    case WindowShow::Minimized:
      PlatformSetWindowShow(WasMaximised ? WindowShow::Maximized : WindowShow::Normal);
      break;
  }
}
