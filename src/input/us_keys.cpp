#include "input/us_keys.h"

#include "input/keys.h"

// name, key code, virtual key, plain char, shifted char
static constexpr KeyInfo Keys[] = {
    {"Esc", Key::Esc, 0x1B, 27, 27},       {"1", Key::Digit1, '1', '1', '!'},        {"2", Key::Digit2, '2', '2', '@'},
    {"3", Key::Digit3, '3', '3', '#'},        {"4", Key::Digit4, '4', '4', '$'},        {"5", Key::Digit5, '5', '5', '%'},
    {"6", Key::Digit6, '6', '6', '^'},        {"7", Key::Digit7, '7', '7', '&'},        {"8", Key::Digit8, '8', '8', '*'},
    {"9", Key::Digit9, '9', '9', '('},        {"0", Key::Digit0, '0', '0', ')'},        {"-", Key::Minus, 0xBD, '-', '_'},
    {"=", Key::Equals, 0xBB, '=', '+'},       {"Backspace", Key::Backspace, 0x08, 8, 8},   {"Tab", Key::Tab, 0x09, 9, 9},
    {"q", Key::Q, 'Q', 'q', 'Q'},        {"w", Key::W, 'W', 'w', 'W'},        {"e", Key::E, 'E', 'e', 'E'},
    {"r", Key::R, 'R', 'r', 'R'},        {"t", Key::T, 'T', 't', 'T'},        {"y", Key::Y, 'Y', 'y', 'Y'},
    {"u", Key::U, 'U', 'u', 'U'},        {"i", Key::I, 'I', 'i', 'I'},        {"o", Key::O, 'O', 'o', 'O'},
    {"p", Key::P, 'P', 'p', 'P'},        {"[", Key::LeftBracket, 0xDB, '[', '{'},       {"]", Key::RightBracket, 0xDD, ']', '}'},
    {"Enter", Key::Enter, 0x0D, 13, 13},     {"a", Key::A, 'A', 'a', 'A'},        {"s", Key::S, 'S', 's', 'S'},
    {"d", Key::D, 'D', 'd', 'D'},        {"f", Key::F, 'F', 'f', 'F'},        {"g", Key::G, 'G', 'g', 'G'},
    {"h", Key::H, 'H', 'h', 'H'},        {"j", Key::J, 'J', 'j', 'J'},        {"k", Key::K, 'K', 'k', 'K'},
    {"l", Key::L, 'L', 'l', 'L'},        {";", Key::Semicolon, 0xBA, ';', ':'},       {"'", Key::Quote, 0xDE, '\'', '"'},
    {"`", Key::Backquote, 0xC0, '`', '~'},       {"\\", Key::Backslash, 0xDC, '\\', '|'},     {"z", Key::Z, 'Z', 'z', 'Z'},
    {"x", Key::X, 'X', 'x', 'X'},        {"c", Key::C, 'C', 'c', 'C'},        {"v", Key::V, 'V', 'v', 'V'},
    {"b", Key::B, 'B', 'b', 'B'},        {"n", Key::N, 'N', 'n', 'N'},        {"m", Key::M, 'M', 'm', 'M'},
    {",", Key::Comma, 0xBC, ',', '<'},       {".", Key::Period, 0xBE, '.', '>'},       {"/", Key::Slash, 0xBF, '/', '?'},
    {"Space", Key::Space, 0x20, ' ', ' '},   {"F1", Key::F1, 0x70, 0, 0},          {"F2", Key::F2, 0x71, 0, 0},
    {"F3", Key::F3, 0x72, 0, 0},          {"F4", Key::F4, 0x73, 0, 0},          {"F5", Key::F5, 0x74, 0, 0},
    {"F6", Key::F6, 0x75, 0, 0},          {"F7", Key::F7, 0x76, 0, 0},          {"F8", Key::F8, 0x77, 0, 0},
    {"F9", Key::F9, 0x78, 0, 0},          {"F10", Key::F10, 0x79, 0, 0},         {"F11", Key::F11, 0x7A, 0, 0},
    {"F12", Key::F12, 0x7B, 0, 0},         {"KP7", Key::Keypad7, 0x67, '7', 0},       {"KP8", Key::Keypad8, 0x68, '8', 0},
    {"KP9", Key::Keypad9, 0x69, '9', 0},       {"KP4", Key::Keypad4, 0x64, '4', 0},       {"KP5", Key::Keypad5, 0x65, '5', 0},
    {"KP6", Key::Keypad6, 0x66, '6', 0},       {"KP1", Key::Keypad1, 0x61, '1', 0},       {"KP2", Key::Keypad2, 0x62, '2', 0},
    {"KP3", Key::Keypad3, 0x63, '3', 0},       {"KP0", Key::Keypad0, 0x60, '0', 0},       {"KPEnter", Key::KeypadEnter, 0x0D, 13, 13},
    {"Home", Key::Home, 0x24, 0, 0},        {"Up", Key::Up, 0x26, 0, 0},          {"PgUp", Key::PageUp, 0x21, 0, 0},
    {"Left", Key::Left, 0x25, 0, 0},        {"Right", Key::Right, 0x27, 0, 0},       {"End", Key::End, 0x23, 0, 0},
    {"Down", Key::Down, 0x28, 0, 0},        {"PgDn", Key::PageDown, 0x22, 0, 0},        {"Insert", Key::Insert, 0x2D, 0, 0},
    {"Delete", Key::Delete, 0x2E, 0, 0},      {"Shift", Key::LeftShift, 0x10, 0, 0},       {"RShift", Key::RightShift, 0x10, 0, 0},
    {"Ctrl", Key::LeftCtrl, 0x11, 0, 0},        {"RCtrl", Key::RightCtrl, 0x11, 0, 0},       {"Alt", Key::LeftAlt, 0x12, 0, 0},
    {"RAlt", Key::RightAlt, 0x12, 0, 0},
};

const KeyInfo* FindKey(const std::string& name) {
  for (const KeyInfo& key : Keys)
    if (name == key.Name) return &key;
  return nullptr;
}

const KeyInfo* KeyForByte(uint8_t byte, bool* shift) {
  for (const KeyInfo& key : Keys) {
    if (key.Code >= Key::Keypad7 && key.Code <= Key::Keypad0) continue;  // keypad: prefer the main keys
    if (key.Code == Key::KeypadEnter) continue;
    if (key.Plain && static_cast<uint8_t>(key.Plain) == byte) {
      *shift = false;
      return &key;
    }
  }
  for (const KeyInfo& key : Keys) {
    if (key.Shifted && static_cast<uint8_t>(key.Shifted) == byte && key.Shifted != key.Plain) {
      *shift = true;
      return &key;
    }
  }
  return nullptr;
}

// The control character that Ctrl with this key gives on a US layout.
static uint8_t ControlCharacter(const KeyInfo& key, bool shift) {
  if (key.Plain >= 'a' && key.Plain <= 'z') return static_cast<uint8_t>(key.Plain & 0x1F);
  switch (key.Code) {
    case Key::LeftBracket: return 0x1B;
    case Key::RightBracket: return 0x1D;
    case Key::Backslash: return 0x1C;
    case Key::Enter: case Key::KeypadEnter: return 0x0A;
    case Key::Backspace: return 0x7F;
    case Key::Space: return ' ';
    case Key::Esc: return 27;
    case Key::Digit6: return shift ? 0x1E : 0;
    case Key::Minus: return shift ? 0x1F : 0;
    default: return 0;
  }
}

uint8_t CharacterFor(const KeyInfo& key, uint32_t modifiers, bool numLock) {
  bool shift = modifiers & ShiftMask, ctrl = modifiers & CtrlMask, alt = modifiers & AltMask;
  bool keypadDigit = key.Code >= Key::Keypad7 && key.Code <= Key::Keypad0 && key.Code != 0x4A && key.Code != 0x4E;
  if (keypadDigit) return (numLock && !alt && !ctrl && !shift) ? static_cast<uint8_t>(key.Plain) : 0;
  if (ctrl && alt) return 0;  // no AltGr characters on a US layout
  if (ctrl) return ControlCharacter(key, shift);
  return static_cast<uint8_t>(shift ? key.Shifted : key.Plain);
}

const KeyInfo* KeyWithCode(uint8_t code) {
  for (const KeyInfo& key : Keys)
    if (key.Code == code) return &key;
  return nullptr;
}
