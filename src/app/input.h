// Input values filled by the window procedure (or the headless driver)
// and consumed once per frame by the KeyHandlers and the viewport.
#pragma once

#include <cstdint>

// KeyEvent bits.
constexpr uint32_t KeyLeftShift = 0x10000, KeyRightShift = 0x20000;
constexpr uint32_t KeyLeftCtrl = 0x40000, KeyRightCtrl = 0x80000;
constexpr uint32_t KeyLeftAlt = 0x100000, KeyRightAlt = 0x200000;
constexpr uint32_t ShiftMask = 0x30000, CtrlMask = 0xC0000, AltMask = 0x300000;

inline int KeyCodeOf(uint32_t event) { return (event >> 8) & 0xFF; }
inline uint8_t CharOf(uint32_t event) { return event & 0xFF; }

struct KeyQueueRing {
  uint32_t Events[256];
  int32_t Write, Read, ReadLimit;
};
extern KeyQueueRing KeyQueue;
extern uint8_t KeyDownState[256];
extern uint32_t ModifierFlags;
extern int32_t AppActive;
extern int32_t MouseDeltaX, MouseDeltaY, MouseButtons, WheelDelta;

// ---- Called by the window procedure --------------------------------------

// A key went down. Returns false when the message belongs to the default
// window procedure (virtual key 0xFF).
bool InputKeyDown(int keyCode, int virtualKey);
bool InputKeyUp(int keyCode, int virtualKey);
// A character message: ORed into the event just queued, if any is untaken.
void InputCharacter(uint8_t character);
// A raw mouse report. `fromDevice` is false for injected input.
void InputRawMouse(bool fromDevice, int32_t dx, int32_t dy, uint32_t buttonFlags);
void InputWheel(int32_t delta);
void InputActivate(int32_t active);
void InputClientSize(int width, int height);
// The message queue ran empty: the events queued so far are this frame's.
void InputSnapshotReadLimit();

// ---- Called by the KeyHandlers -------------------------------------------

// Takes the next event of this frame into *event. False when there is none
// left or the zero event was taken (the handler stops for this frame).
bool TakeKeyEvent(uint32_t* event);

void ResetInput();
