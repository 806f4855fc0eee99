#include "dialogs/info_panels.h"

#include "input/input.h"
#include "screen/panel.h"
#include "screen/panel_texts.h"

// Shows the panel that `compose` writes.
static void ShowComposed(void (*compose)(char* out)) {
  char text[PanelBufferBytes];
  compose(text);
  ShowInfoPanel(text);
}

void AboutKey(uint32_t) { ShowComposed(ComposeAbout); }
void VersionDetailsKey(uint32_t) { ShowComposed(ComposeVersionDetails); }

void InfoPanelKeys() {
  uint32_t event;
  bool closed = false;
  while (TakeKeyEvent(&event)) {
    if (!closed) ClosePanel();
    closed = true;
  }
}
