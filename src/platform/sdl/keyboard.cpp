#include "platform/sdl/keyboard.h"

#include <SDL2/SDL_scancode.h>

#include "input/keys.h"
#include "input/us_keys.h"

// SDL scan code (USB usage) and the PC key code it stands for.
struct ScancodeKey {
  SDL_Scancode Scancode;
  uint8_t Code;
};

static constexpr ScancodeKey ScancodeKeys[] = {
    // scan code                  key code
    {SDL_SCANCODE_ESCAPE, Key::Esc},
    {SDL_SCANCODE_1, Key::Digit1},         {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},         {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},         {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},         {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},         {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_MINUS, Key::Minus},      {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_T, Key::T}, {SDL_SCANCODE_Y, Key::Y}, {SDL_SCANCODE_U, Key::U}, {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_O, Key::O}, {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_RETURN, Key::Enter},     {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S}, {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G}, {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon}, {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_GRAVE, Key::Backquote},  {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash}, {SDL_SCANCODE_NONUSHASH, Key::Backslash},
    {SDL_SCANCODE_Z, Key::Z}, {SDL_SCANCODE_X, Key::X}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_N, Key::N}, {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_COMMA, Key::Comma},      {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},      {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},      {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_SPACE, Key::Space},      {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F2, Key::F2}, {SDL_SCANCODE_F3, Key::F3}, {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5}, {SDL_SCANCODE_F6, Key::F6}, {SDL_SCANCODE_F7, Key::F7}, {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9}, {SDL_SCANCODE_F10, Key::F10}, {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_PAUSE, 0x45},            {SDL_SCANCODE_SCROLLLOCK, 0x46},
    // The keypad: its digit keys without the extended flag, whatever NumLock says.
    {SDL_SCANCODE_KP_7, Key::Keypad7},     {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},     {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, Key::Keypad4},     {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},     {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, Key::Keypad1},     {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},     {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, 0x53},        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    // Extended keys.
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, Key::RightAlt},    {SDL_SCANCODE_NUMLOCKCLEAR, 0xC5},
    {SDL_SCANCODE_HOME, Key::Home},        {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},      {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_DOWN, Key::Down},        {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_INSERT, Key::Insert},    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_LGUI, 0xDB},             {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

uint8_t KeyCodeForScancode(int scancode) {
  for (const ScancodeKey& key : ScancodeKeys)
    if (key.Scancode == scancode) return key.Code;
  return 0;
}

uint8_t KeyPressCharacter(uint8_t keyCode, uint32_t modifiers) {
  const KeyInfo* key = KeyWithCode(keyCode);
  if (!key) return 0;
  // The keypad's digits type their digit as text (NumLock on) or nothing.
  if (keyCode >= Key::Keypad7 && keyCode <= Key::Keypad0 && keyCode != 0x4A && keyCode != 0x4E) return 0;
  uint8_t character = CharacterFor(*key, modifiers, false);
  if (TextCountsWith(modifiers) && character >= 32) return 0;  // comes as typed text
  return character;
}

uint32_t NextCodePoint(const char* text, size_t length, size_t* at) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t first = byte(*at);
  int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
  static constexpr uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (extra < 0 || *at + extra >= length) {
    ++*at;
    return 0xFFFD;
  }
  uint32_t point = extra == 0 ? first : first & (0x3F >> extra);
  for (int i = 1; i <= extra; i++) {
    uint8_t next = byte(*at + i);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return 0xFFFD;
    }
    point = (point << 6) | (next & 0x3F);
  }
  if (point < Smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++*at;
    return 0xFFFD;
  }
  *at += extra + 1;
  return point;
}
