#include "platform/headless/keys.h"

#include "app/input.h"

// name, key code, virtual key, plain char, shifted char
static constexpr KeyInfo Keys[] = {
    {"Esc", 0x01, 0x1B, 27, 27},       {"1", 0x02, '1', '1', '!'},        {"2", 0x03, '2', '2', '@'},
    {"3", 0x04, '3', '3', '#'},        {"4", 0x05, '4', '4', '$'},        {"5", 0x06, '5', '5', '%'},
    {"6", 0x07, '6', '6', '^'},        {"7", 0x08, '7', '7', '&'},        {"8", 0x09, '8', '8', '*'},
    {"9", 0x0A, '9', '9', '('},        {"0", 0x0B, '0', '0', ')'},        {"-", 0x0C, 0xBD, '-', '_'},
    {"=", 0x0D, 0xBB, '=', '+'},       {"Backspace", 0x0E, 0x08, 8, 8},   {"Tab", 0x0F, 0x09, 9, 9},
    {"q", 0x10, 'Q', 'q', 'Q'},        {"w", 0x11, 'W', 'w', 'W'},        {"e", 0x12, 'E', 'e', 'E'},
    {"r", 0x13, 'R', 'r', 'R'},        {"t", 0x14, 'T', 't', 'T'},        {"y", 0x15, 'Y', 'y', 'Y'},
    {"u", 0x16, 'U', 'u', 'U'},        {"i", 0x17, 'I', 'i', 'I'},        {"o", 0x18, 'O', 'o', 'O'},
    {"p", 0x19, 'P', 'p', 'P'},        {"[", 0x1A, 0xDB, '[', '{'},       {"]", 0x1B, 0xDD, ']', '}'},
    {"Enter", 0x1C, 0x0D, 13, 13},     {"a", 0x1E, 'A', 'a', 'A'},        {"s", 0x1F, 'S', 's', 'S'},
    {"d", 0x20, 'D', 'd', 'D'},        {"f", 0x21, 'F', 'f', 'F'},        {"g", 0x22, 'G', 'g', 'G'},
    {"h", 0x23, 'H', 'h', 'H'},        {"j", 0x24, 'J', 'j', 'J'},        {"k", 0x25, 'K', 'k', 'K'},
    {"l", 0x26, 'L', 'l', 'L'},        {";", 0x27, 0xBA, ';', ':'},       {"'", 0x28, 0xDE, '\'', '"'},
    {"`", 0x29, 0xC0, '`', '~'},       {"\\", 0x2B, 0xDC, '\\', '|'},     {"z", 0x2C, 'Z', 'z', 'Z'},
    {"x", 0x2D, 'X', 'x', 'X'},        {"c", 0x2E, 'C', 'c', 'C'},        {"v", 0x2F, 'V', 'v', 'V'},
    {"b", 0x30, 'B', 'b', 'B'},        {"n", 0x31, 'N', 'n', 'N'},        {"m", 0x32, 'M', 'm', 'M'},
    {",", 0x33, 0xBC, ',', '<'},       {".", 0x34, 0xBE, '.', '>'},       {"/", 0x35, 0xBF, '/', '?'},
    {"Space", 0x39, 0x20, ' ', ' '},   {"F1", 0x3B, 0x70, 0, 0},          {"F2", 0x3C, 0x71, 0, 0},
    {"F3", 0x3D, 0x72, 0, 0},          {"F4", 0x3E, 0x73, 0, 0},          {"F5", 0x3F, 0x74, 0, 0},
    {"F6", 0x40, 0x75, 0, 0},          {"F7", 0x41, 0x76, 0, 0},          {"F8", 0x42, 0x77, 0, 0},
    {"F9", 0x43, 0x78, 0, 0},          {"F10", 0x44, 0x79, 0, 0},         {"F11", 0x57, 0x7A, 0, 0},
    {"F12", 0x58, 0x7B, 0, 0},         {"KP7", 0x47, 0x67, '7', 0},       {"KP8", 0x48, 0x68, '8', 0},
    {"KP9", 0x49, 0x69, '9', 0},       {"KP4", 0x4B, 0x64, '4', 0},       {"KP5", 0x4C, 0x65, '5', 0},
    {"KP6", 0x4D, 0x66, '6', 0},       {"KP1", 0x4F, 0x61, '1', 0},       {"KP2", 0x50, 0x62, '2', 0},
    {"KP3", 0x51, 0x63, '3', 0},       {"KP0", 0x52, 0x60, '0', 0},       {"KPEnter", 0x9C, 0x0D, 13, 13},
    {"Home", 0xC7, 0x24, 0, 0},        {"Up", 0xC8, 0x26, 0, 0},          {"PgUp", 0xC9, 0x21, 0, 0},
    {"Left", 0xCB, 0x25, 0, 0},        {"Right", 0xCD, 0x27, 0, 0},       {"End", 0xCF, 0x23, 0, 0},
    {"Down", 0xD0, 0x28, 0, 0},        {"PgDn", 0xD1, 0x22, 0, 0},        {"Insert", 0xD2, 0x2D, 0, 0},
    {"Delete", 0xD3, 0x2E, 0, 0},      {"Shift", 0x2A, 0x10, 0, 0},       {"RShift", 0x36, 0x10, 0, 0},
    {"Ctrl", 0x1D, 0x11, 0, 0},        {"RCtrl", 0x9D, 0x11, 0, 0},       {"Alt", 0x38, 0x12, 0, 0},
    {"RAlt", 0xB8, 0x12, 0, 0},
};

const KeyInfo* FindKey(const std::string& name) {
  for (const KeyInfo& key : Keys)
    if (name == key.Name) return &key;
  return nullptr;
}

const KeyInfo* KeyForByte(uint8_t byte, bool* shift) {
  for (const KeyInfo& key : Keys) {
    if (key.Code >= 0x47 && key.Code <= 0x52) continue;  // keypad: prefer the main keys
    if (key.Code == 0x9C) continue;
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
    case 0x1A: return 0x1B;  // [
    case 0x1B: return 0x1D;  // ]
    case 0x2B: return 0x1C;  // backslash
    case 0x1C: case 0x9C: return 0x0A;  // Enter
    case 0x0E: return 0x7F;  // Backspace
    case 0x39: return ' ';
    case 0x01: return 27;
    case 0x07: return shift ? 0x1E : 0;  // 6
    case 0x0C: return shift ? 0x1F : 0;  // -
    default: return 0;
  }
}

uint8_t CharacterFor(const KeyInfo& key, uint32_t modifiers, bool numLock) {
  bool shift = modifiers & ShiftMask, ctrl = modifiers & CtrlMask, alt = modifiers & AltMask;
  bool keypadDigit = key.Code >= 0x47 && key.Code <= 0x52 && key.Code != 0x4A && key.Code != 0x4E;
  if (keypadDigit) return (numLock && !alt && !ctrl && !shift) ? static_cast<uint8_t>(key.Plain) : 0;
  if (ctrl && alt) return 0;  // no AltGr characters on a US layout
  if (ctrl) return ControlCharacter(key, shift);
  return static_cast<uint8_t>(shift ? key.Shifted : key.Plain);
}
