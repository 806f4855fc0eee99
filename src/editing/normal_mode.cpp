#include "editing/normal_mode.h"

#include "app/input.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "editing/key_table.h"

// Step 1: the character collected with Alt and the keypad digits is typed
// (which also clears the Highlight) once no Alt key is down any more.
static void TypePendingCharacter() {
  if ((KeyDownState[0x38] | KeyDownState[0xB8]) & 1) return;
  if (PendingCharCode >= 32 && PendingCharCode <= 255) TypeCharacter(static_cast<uint8_t>(PendingCharCode));
  PendingCharCode = -1;
}

// Runs one KeyEvent; returns true when the rest of the frame's keys wait.
static bool DispatchNormalKey(uint32_t event) {
  uint8_t character = CharOf(event);
  if (character >= 32 && !(event & (CtrlMask | AltMask))) {
    TypeCharacter(character);
    return false;
  }
  const KeyBinding* binding = FindKeyBinding(event);
  if (!binding) return false;
  binding->Action(event);
  return binding->StopsTaking;
}

void NormalModeKeys() {
  TypePendingCharacter();
  uint32_t event;
  while (TakeKeyEvent(&event))
    if (DispatchNormalKey(event)) return;  // find: the trim waits too
  TrimCursorLine();
}
