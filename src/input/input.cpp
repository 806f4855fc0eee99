#include "input/input.h"

InputValues Input;

constexpr int32_t WheelLimit = 0x7FFF0000;

// The modifier bit a key code stands for, or 0 for other keys. Modifiers
// are told apart by scan code and the extended flag (bit 7 of the code).
static uint32_t ModifierBit(int keyCode) {
  switch (keyCode) {
    case Key::LeftCtrl: return KeyLeftCtrl;
    case Key::RightCtrl: return KeyRightCtrl;
    case Key::LeftShift: return KeyLeftShift;
    case Key::RightShift: return KeyRightShift;
    case Key::LeftAlt: return KeyLeftAlt;
    case Key::RightAlt: return KeyRightAlt;
    default: return 0;
  }
}

// a + b, held at the int32_t limits instead of wrapping.
static int32_t SaturatingSum(int32_t a, int32_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

bool InputKeyDown(int keyCode, int virtualKey) {
  keyCode &= 0xFF;
  Input.KeyDownState[keyCode] |= 1;
  if ((virtualKey & 0xFF) == 0xFF) return false;
  if (uint32_t bit = ModifierBit(keyCode)) {
    Input.ModifierFlags |= bit;
    return true;
  }
  KeyQueueRing& queue = Input.KeyQueue;
  queue.Events[queue.Write] = (static_cast<uint32_t>(keyCode) << 8) | Input.ModifierFlags;
  queue.Characters[queue.Write] = 0;
  queue.Write = (queue.Write + 1) & 0xFF;
  // A full ring drops its oldest unread event.
  if (queue.Write == queue.Read) queue.Read = (queue.Read + 1) & 0xFF;
  return true;
}

bool InputKeyUp(int keyCode, int virtualKey) {
  keyCode &= 0xFF;
  Input.KeyDownState[keyCode] &= ~1;
  if ((virtualKey & 0xFF) == 0xFF) return false;
  if (uint32_t bit = ModifierBit(keyCode)) {
    // Releasing either Shift clears both.
    if (bit & ShiftMask) bit = ShiftMask;
    Input.ModifierFlags &= ~bit;
  }
  return true;
}

void InputCharacter(uint8_t character, uint32_t code) {
  KeyQueueRing& queue = Input.KeyQueue;
  if (queue.Write == queue.Read) return;
  queue.Events[(queue.Write - 1) & 0xFF] |= character;
  if (!code) return;
  queue.Events[(queue.Write - 1) & 0xFF] |= KeyUnicodeCharacter;
  queue.Characters[(queue.Write - 1) & 0xFF] = code;
}

void InputRawMouse(bool fromDevice, int32_t dx, int32_t dy, uint32_t buttonFlags, bool pointerInClient) {
  if (!fromDevice) return;  // injected by software
  if (!Input.AppActive || !pointerInClient) buttonFlags &= ~(0x1u | 0x4u | 0x10u);  // presses meant for elsewhere
  Input.MouseDeltaX = SaturatingSum(Input.MouseDeltaX, dx);
  Input.MouseDeltaY = SaturatingSum(Input.MouseDeltaY, dy);
  static constexpr struct { uint32_t Down, Up; int32_t Bit; } Buttons[] = {
      {0x1, 0x2, 1}, {0x4, 0x8, 2}, {0x10, 0x20, 4}};
  for (const auto& b : Buttons) {
    if (buttonFlags & b.Down) {
      Input.MouseButtons |= b.Bit;
      Input.PressedSinceFrame |= b.Bit;
    }
    if (buttonFlags & b.Up) Input.MouseButtons &= ~b.Bit;
  }
}

void InputWheel(int32_t delta) {
  int64_t sum = static_cast<int64_t>(Input.WheelDelta) + delta;
  if (sum > WheelLimit) sum = WheelLimit;
  if (sum <= -WheelLimit) sum = -WheelLimit;
  Input.WheelDelta = static_cast<int32_t>(sum);
}

void InputActivate(int32_t active) {
  Input.AppActive = active;
  Input.ModifierFlags = 0;
  for (uint8_t& state : Input.KeyDownState) state = 0;
  // A button held or clicked across the change belongs to another window.
  InputForgetButtons();
}

void InputClientSize(int width, int height) {
  Input.ClientWidth = width & 0xFFFF;
  Input.ClientHeight = height & 0xFFFF;
}

void InputSnapshotReadLimit() { Input.KeyQueue.ReadLimit = Input.KeyQueue.Write; }

bool TakeKeyEvent(uint32_t* event) {
  KeyQueueRing& queue = Input.KeyQueue;
  if (queue.Read == queue.ReadLimit) return false;
  *event = queue.Events[queue.Read];
  Input.TakenCharacter = queue.Characters[queue.Read];
  queue.Read = (queue.Read + 1) & 0xFF;
  return *event != 0;
}

HeldKeys HoldKeys() { return {Input.KeyQueue.ReadLimit, Input.KeyQueue.Write}; }

// Where `index` of the key ring lies counted from its read position.
static int32_t RingDistance(int32_t index) { return (index - Input.KeyQueue.Read) & 0xFF; }

bool TakeHeldKey(HeldKeys* held, int keyCode) {
  KeyQueueRing& queue = Input.KeyQueue;
  for (int32_t i = queue.Read; i != queue.Write; i = (i + 1) & 0xFF) {
    if (KeyCodeOf(queue.Events[i]) != keyCode) continue;
    for (int32_t j = i; ((j + 1) & 0xFF) != queue.Write; j = (j + 1) & 0xFF)
      queue.Events[j] = queue.Events[(j + 1) & 0xFF];
    if (RingDistance(i) < RingDistance(held->ReadLimit)) held->ReadLimit = (held->ReadLimit - 1) & 0xFF;
    if (RingDistance(i) < RingDistance(held->Write)) held->Write = (held->Write - 1) & 0xFF;
    queue.Write = (queue.Write - 1) & 0xFF;
    return true;
  }
  return false;
}

int32_t ReleaseKeys(const HeldKeys& held) {
  Input.KeyQueue.ReadLimit = held.ReadLimit;
  return (Input.KeyQueue.Write - held.Write) & 0xFF;
}

int32_t KeysToTakeThisTurn() { return RingDistance(Input.KeyQueue.ReadLimit); }

bool AltKeyDown() { return (Input.KeyDownState[Key::LeftAlt] | Input.KeyDownState[Key::RightAlt]) & 1; }

void InputPointerAt(int32_t x, int32_t y) {
  Input.PointerReported = true;
  Input.PointerX = x;
  Input.PointerY = y;
}

void InputClearMouseSums() {
  Input.MouseDeltaX = Input.MouseDeltaY = Input.WheelDelta = 0;
  Input.PointerReported = false;
}
int32_t InputButtonsThisFrame() { return Input.MouseButtons | Input.PressedSinceFrame; }

void InputEndFrame() {
  Input.PreviousMouseButtons = InputButtonsThisFrame();
  Input.PressedSinceFrame = 0;
}

void InputForgetButtons() { Input.MouseButtons = Input.PressedSinceFrame = 0; }

void ResetInput() { Input = {}; }
