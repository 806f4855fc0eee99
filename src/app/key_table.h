// The normal-mode key table: key code, modifier condition, action.
#pragma once

#include <cstdint>

#include "screen/panel_texts.h"

// What a row asks of the modifiers (and, for two keys, of the Highlight).
enum class KeyCondition : uint8_t {
  Any,
  Ctrl,            // either Ctrl
  CtrlShift,
  NoCtrl,
  Shift,           // either Shift
  NoShift,
  Alt,             // either Alt
  AltNoCtrl,
  NoCtrlNoAlt,
  ShiftNoCtrl,
  NoCtrlNoShift,
  CtrlHighlight,   // Ctrl, and a Highlight exists
};

// An action gets the whole KeyEvent (its modifiers and key code).
using KeyAction = void (*)(uint32_t event);

struct KeyBinding {
  uint8_t Code;
  KeyCondition Condition;
  KeyAction Action;
  bool StopsTaking;  // the rest of the frame's keys wait (find next/previous)
  QuickHelpEntry Help;
};

// The quick help made from the table (PanelBufferBytes bytes).
void ComposeKeysQuickHelp(char* out);

// The binding for an event, or nullptr when the key is not bound.
const KeyBinding* FindKeyBinding(uint32_t event);
