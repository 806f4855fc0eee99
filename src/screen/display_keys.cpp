#include "screen/display_keys.h"

#include <string>

#include "document/status_message.h"
#include "platform/front_end.h"
#include "screen/colouring.h"
#include "syntax/languages.h"
#include "screen/render.h"

void ToggleLineLengthKey(uint32_t) { Display.ShowLineLength ^= 1; }
void ToggleSpookyKey(uint32_t) { Display.Spooky ^= 1; }
void ToggleFpsKey(uint32_t) { Display.ShowFps ^= 1; }

void ToggleColoursKey(uint32_t) {
  Colouring.On ^= 1;
  PlatformWriteSetting("syntax", Colouring.On);
  if (!Colouring.On) return ShowStatusMessage("Colours off");
  FollowDocument();
  int32_t language = ColouringLanguage();
  ShowStatusMessage(language < 0 ? std::string("Colours on (no language for this file)")
                                 : std::string("Colours on (") + Languages[language].Name + ")");
}

void MinimiseKey(uint32_t) {
  switch (PlatformGetWindowShow()) {
    case WindowShow::Normal:
      Display.WasMaximised = 0;
      PlatformSetWindowShow(WindowShow::Minimized);
      break;
    case WindowShow::Maximized:
      Display.WasMaximised = 1;
      PlatformSetWindowShow(WindowShow::Minimized);
      break;
    case WindowShow::Minimized:
      PlatformSetWindowShow(Display.WasMaximised ? WindowShow::Maximized : WindowShow::Normal);
      break;
  }
}
