// The event translator: SDL's events become the calls of input/input.h,
// as the Windows program's window procedure makes them from its messages.
#include <cstring>

#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "platform/display_scale.h"
#include "platform/front_end.h"
#include "platform/sdl/keyboard.h"
#include "platform/sdl/shell.h"

bool PlatformPumpMessages() {
  if (Shell.QuitSeen) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      Shell.QuitSeen = true;
      return false;
    }
    TranslateEvent(event);
  }
  InputSnapshotReadLimit();
  return true;
}

void PlatformWaitForInput(int milliseconds) {
  if (milliseconds > 0) SDL_WaitEventTimeout(nullptr, milliseconds);
}

// Whether the key code is one of the six modifiers (which queue nothing).
static bool IsModifier(uint8_t code) {
  return code == 0x1D || code == 0x9D || code == 0x2A || code == 0x36 || code == 0x38 || code == 0xB8;
}

static void OnKeyDown(const SDL_KeyboardEvent& key) {
  uint8_t code = KeyCodeForScancode(key.keysym.scancode);
  Shell.AwaitingText = false;
  if (code == 0) return;  // a key without a code: its text, if any, comes alone
  InputKeyDown(code, 0);
  if (IsModifier(code)) return;
  if (uint8_t character = KeyPressCharacter(code, Input.ModifierFlags))
    InputCharacter(character);
  else
    Shell.AwaitingText = TextCountsWith(Input.ModifierFlags);
}

static void OnKeyUp(const SDL_KeyboardEvent& key) {
  uint8_t code = KeyCodeForScancode(key.keysym.scancode);
  if (code) InputKeyUp(code, 0);
}

// A character of typed text: it joins the key press that made it, or comes
// as a key event of its own (a character from an input method, or a key
// without a code).
static void TypeCharacter(uint8_t character, uint32_t code) {
  bool untaken = Input.KeyQueue.Write != Input.KeyQueue.Read;
  if (Shell.AwaitingText && untaken) {
    InputCharacter(character, code);
  } else {
    InputKeyDown(0, 0);
    InputCharacter(character, code);
    InputKeyUp(0, 0);
  }
  Shell.AwaitingText = false;
}

// Typed text in UTF-8: each character goes in as itself beside its CP437
// byte (0 when CP437 has none: an 8-bit document says so).
static void OnText(const char* text) {
  if (!TextCountsWith(Input.ModifierFlags)) return;
  size_t length = strlen(text);
  for (size_t at = 0; at < length;) {
    uint32_t point = NextCodePoint(text, length, &at);
    if (point < 32 || point == 0xFFFD) continue;
    uint8_t byte = UnicodeToCp437(point);
    TypeCharacter(byte == '?' && point != '?' ? 0 : byte, point);
  }
}

// The raw-input button flags of one SDL button: down, up.
static uint32_t ButtonFlags(uint8_t button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? 0x1 : 0x2;
    case SDL_BUTTON_RIGHT: return down ? 0x4 : 0x8;
    case SDL_BUTTON_MIDDLE: return down ? 0x10 : 0x20;
    default: return 0;
  }
}

// A press is taken where its event says the pointer was, unless the
// pointer is held still for a glide (relative mode: the event's position is
// the spot it is held at).
static void OnButton(const SDL_MouseButtonEvent& button, bool down) {
  if (down && !SDL_GetRelativeMouseMode()) {
    int x = 0, y = 0;
    DesignPointFromWindow(button.x, button.y, &x, &y);
    InputPointerAt(x, y);
  }
  InputRawMouse(true, 0, 0, ButtonFlags(button.button, down));
}

static void OnMotion(const SDL_MouseMotionEvent& motion) {
  int dx = ScaleMotion(motion.xrel, Shell.Scale, &Shell.MotionRestX);
  int dy = ScaleMotion(motion.yrel, Shell.Scale, &Shell.MotionRestY);
  InputRawMouse(true, dx, dy, 0);
}

static void OnWheel(const SDL_MouseWheelEvent& wheel) {
  // 120 a notch, positive away from the user, as on Windows.
  float notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
  InputWheel(static_cast<int32_t>(notches * 120.0f));
}

static void OnWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: InputActivate(1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Shell.AwaitingText = false;
      InputActivate(0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      UpdateDisplayScale();
      RecordWindowRect();
      break;
    case SDL_WINDOWEVENT_MOVED: RecordWindowRect(); break;
    case SDL_WINDOWEVENT_EXPOSED: Shell.Exposed = true; break;
  }
}

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: OnKeyDown(event.key); break;
    case SDL_KEYUP: OnKeyUp(event.key); break;
    case SDL_TEXTINPUT: OnText(event.text.text); break;
    case SDL_MOUSEMOTION: OnMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_MOUSEWHEEL: OnWheel(event.wheel); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
  }
}

void RecordWindowRect() {
  if (!Shell.Window) return;
  if (SDL_GetWindowFlags(Shell.Window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  SDL_GetWindowPosition(Shell.Window, &WindowRect.Left, &WindowRect.Top);
  SDL_GetWindowSize(Shell.Window, &WindowRect.Width, &WindowRect.Height);
}
