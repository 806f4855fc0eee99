#include "app/modes.h"

#include "app/frame.h"
#include "app/input.h"
#include "dialogs/file_menu.h"
#include "editing/normal_mode.h"
#include "screen/panel_modes.h"

void IgnoreKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
  }
}

// The KeyHandler of each EditorMode from 0 to 14; 15 and above is normal
// editing. Modes 8 to 10 are not used.
static constexpr KeyHandler ModeHandlers[15] = {
    IgnoreKeys,      // 0 line-draw picker
    IgnoreKeys,      // 1 search menu
    FileMenuKeys,    // 2 file menu
    IgnoreKeys,      // 3 change confirmation
    IgnoreKeys,      // 4 goto-line field
    IgnoreKeys,      // 5 find field
    IgnoreKeys,      // 6 change: find field
    IgnoreKeys,      // 7 change: replacement field
    IgnoreKeys,      // 8 unused
    IgnoreKeys,      // 9 unused
    IgnoreKeys,      // 10 unused
    InfoPanelKeys,   // 11 information panels
    IgnoreKeys,      // 12 build output
    IgnoreKeys,      // 13 build output
    IgnoreKeys,      // 14 build output
};

void DispatchKeys() {
  if (EditorMode >= 0 && EditorMode <= 14)
    ModeHandlers[EditorMode]();
  else
    NormalModeKeys();
}
