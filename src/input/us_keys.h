// The US keyboard layout as Windows delivers it: each key's name (those of
// the headless driver's scripts), key code, virtual key, and the character
// it gives with the modifiers. The driver and the Linux front end share it.
#pragma once

#include <cstdint>
#include <string>

struct KeyInfo {
  const char* Name;
  uint8_t Code;        // scan code, bit 7 the extended flag
  uint8_t VirtualKey;
  char Plain, Shifted; // characters without and with Shift; 0 for none
};

// The key of that name, or nullptr.
const KeyInfo* FindKey(const std::string& name);
// The key that types `byte` and whether it needs Shift; nullptr for none.
const KeyInfo* KeyForByte(uint8_t byte, bool* shift);
// The character Windows delivers for a key with the modifier bits held
// (0x10000.. as in a KeyEvent), or 0.
uint8_t CharacterFor(const KeyInfo& key, uint32_t modifiers, bool numLock);
// The key with that key code, or nullptr.
const KeyInfo* KeyWithCode(uint8_t code);
