// Input values filled by the window procedure (or the headless driver)
// and consumed once per frame by the KeyHandlers and the viewport.
#pragma once

#include <cstdint>

#include "input/keys.h"

struct KeyQueueRing {
  uint32_t Events[256];
  // The Unicode character each event brought beside its character byte,
  // or 0 when the byte is all there is.
  uint32_t Characters[256];
  int32_t Write, Read, ReadLimit;
};

struct InputValues {
  KeyQueueRing KeyQueue{};
  uint8_t KeyDownState[256]{};  // bit 0: the key is down
  uint32_t ModifierFlags = 0;
  int32_t AppActive = 1;
  // Raw mouse motion and wheel summed since the last frame.
  int32_t MouseDeltaX = 0, MouseDeltaY = 0, WheelDelta = 0;
  // Buttons held now (bit 0 left, 1 right, 2 middle), pressed at any time
  // since the last frame (a click shorter than a frame), and as the
  // previous frame saw them.
  int32_t MouseButtons = 0, PressedSinceFrame = 0, PreviousMouseButtons = 0;
  // Where the pointer was by the last absolute report since the last frame
  // (a button message's own position, a tablet's or a remote desktop's
  // absolute motion), in client pixels; only while PointerReported.
  bool PointerReported = false;
  int32_t PointerX = 0, PointerY = 0;
  // The window's client area in pixels.
  int32_t ClientWidth = 800, ClientHeight = 600;
  uint32_t TakenCharacter = 0;  // the Unicode character of the event taken last
};
extern InputValues Input;

// ---- Called by the window procedure --------------------------------------

// A key went down. Returns false when the message belongs to the default
// window procedure (virtual key 0xFF).
bool InputKeyDown(int keyCode, int virtualKey);
bool InputKeyUp(int keyCode, int virtualKey);
// A character message: ORed into the event just queued, if any is untaken.
// `code` is the Unicode character when the system delivered one (its CP437
// byte, or 0 when CP437 has none, is `character`).
void InputCharacter(uint8_t character, uint32_t code = 0);
// A raw mouse report. `fromDevice` is false for injected input. A button
// press counts only while the application is active and the pointer lies
// in the client area (`pointerInClient`): a click in another window must
// start nothing here. Releases always count.
void InputRawMouse(bool fromDevice, int32_t dx, int32_t dy, uint32_t buttonFlags, bool pointerInClient = true);
void InputWheel(int32_t delta);
// An absolute pointer report: the pointer stands at client pixel (x, y).
void InputPointerAt(int32_t x, int32_t y);
// The activation changed: modifiers, keys and buttons are taken afresh.
void InputActivate(int32_t active);
void InputClientSize(int width, int height);
// The message queue ran empty: the events queued so far are this frame's.
void InputSnapshotReadLimit();

// ---- Called by the frame and the KeyHandlers ------------------------------

// Takes the next event of this frame into *event. False when there is none
// left or the zero event was taken (the handler stops for this frame).
bool TakeKeyEvent(uint32_t* event);
// The Unicode character of the event taken last, or 0 when it brought only
// its character byte.
inline uint32_t TakenCharacter() { return Input.TakenCharacter; }
// ---- Keys typed while an action waits inside a turn ----------------------
// F5 pumps messages while its tool runs: the keys typed meanwhile queue up
// for the turns after it, and the wait may take one kind of key (Esc) out.
struct HeldKeys {
  int32_t ReadLimit;  // this turn's read limit when the wait began
  int32_t Write;      // where the first key typed during the wait goes
};
HeldKeys HoldKeys();
// Takes the first queued, untaken key of `keyCode` out of the queue; the
// keys before and after it stay, and this turn still reads the same keys.
bool TakeHeldKey(HeldKeys* held, int keyCode);
// The wait is over: this turn reads as far as before it. Returns how many
// keys were typed during the wait (the next turns take them).
int32_t ReleaseKeys(const HeldKeys& held);
// How many keys this turn has left to take.
int32_t KeysToTakeThisTurn();

// Whether either Alt key is held down now.
bool AltKeyDown();
// The buttons this frame sees: those held, and those pressed since the last
// frame even when already released, so that no click is lost.
int32_t InputButtonsThisFrame();
// The frame's mouse sums have been used: they start again from zero.
void InputClearMouseSums();
// The frame is over: the buttons it saw are the previous frame's.
void InputEndFrame();
// A system dialog took the button presses: none counts as held.
void InputForgetButtons();

void ResetInput();
