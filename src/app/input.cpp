#include "app/input.h"

#include <cstring>

#include "app/frame.h"

KeyQueueRing KeyQueue;
uint8_t KeyDownState[256];
uint32_t ModifierFlags;
int32_t AppActive = 1;
int32_t MouseDeltaX, MouseDeltaY, MouseButtons, WheelDelta;

constexpr int32_t WheelLimit = 0x7FFF0000;

// The modifier bit a key code stands for, or 0 for other keys. Modifiers
// are told apart by scan code and the extended flag (bit 7 of the code).
static uint32_t ModifierBit(int keyCode) {
  switch (keyCode) {
    case 0x1D: return KeyLeftCtrl;
    case 0x9D: return KeyRightCtrl;
    case 0x2A: return KeyLeftShift;
    case 0x36: return KeyRightShift;
    case 0x38: return KeyLeftAlt;
    case 0xB8: return KeyRightAlt;
    default: return 0;
  }
}

bool InputKeyDown(int keyCode, int virtualKey) {
  keyCode &= 0xFF;
  KeyDownState[keyCode] |= 1;
  if ((virtualKey & 0xFF) == 0xFF) return false;
  if (uint32_t bit = ModifierBit(keyCode)) {
    ModifierFlags |= bit;
    return true;
  }
  KeyQueue.Events[KeyQueue.Write] = (static_cast<uint32_t>(keyCode) << 8) | ModifierFlags;
  KeyQueue.Write = (KeyQueue.Write + 1) & 0xFF;
  // A full ring drops its oldest unread event.
  if (KeyQueue.Write == KeyQueue.Read) KeyQueue.Read = (KeyQueue.Read + 1) & 0xFF;
  return true;
}

bool InputKeyUp(int keyCode, int virtualKey) {
  keyCode &= 0xFF;
  KeyDownState[keyCode] &= ~1;
  if ((virtualKey & 0xFF) == 0xFF) return false;
  if (uint32_t bit = ModifierBit(keyCode)) {
    // Releasing either Shift clears both.
    if (bit & ShiftMask) bit = ShiftMask;
    ModifierFlags &= ~bit;
  }
  return true;
}

void InputCharacter(uint8_t character) {
  if (KeyQueue.Write == KeyQueue.Read) return;
  KeyQueue.Events[(KeyQueue.Write - 1) & 0xFF] |= character;
}

void InputRawMouse(bool fromDevice, int32_t dx, int32_t dy, uint32_t buttonFlags) {
  if (!fromDevice) return;  // injected by software
  MouseDeltaX += dx;
  MouseDeltaY += dy;
  static constexpr struct { uint32_t Down, Up; int32_t Bit; } Buttons[] = {
      {0x1, 0x2, 1}, {0x4, 0x8, 2}, {0x10, 0x20, 4}};
  for (const auto& b : Buttons) {
    if (buttonFlags & b.Down) MouseButtons |= b.Bit;
    if (buttonFlags & b.Up) MouseButtons &= ~b.Bit;
  }
}

void InputWheel(int32_t delta) {
  int64_t sum = static_cast<int64_t>(WheelDelta) + delta;
  if (sum > WheelLimit) sum = WheelLimit;
  if (sum <= -WheelLimit) sum = -WheelLimit;
  WheelDelta = static_cast<int32_t>(sum);
}

void InputActivate(int32_t active) {
  AppActive = active;
  ModifierFlags = 0;
  memset(KeyDownState, 0, sizeof KeyDownState);
}

void InputClientSize(int width, int height) {
  ClientWidth = width & 0xFFFF;
  ClientHeight = height & 0xFFFF;
}

void InputSnapshotReadLimit() { KeyQueue.ReadLimit = KeyQueue.Write; }

bool TakeKeyEvent(uint32_t* event) {
  if (KeyQueue.Read == KeyQueue.ReadLimit) return false;
  *event = KeyQueue.Events[KeyQueue.Read];
  KeyQueue.Read = (KeyQueue.Read + 1) & 0xFF;
  return *event != 0;
}

void ResetInput() {
  memset(&KeyQueue, 0, sizeof KeyQueue);
  memset(KeyDownState, 0, sizeof KeyDownState);
  ModifierFlags = 0;
  AppActive = 1;
  MouseDeltaX = MouseDeltaY = MouseButtons = WheelDelta = 0;
}
