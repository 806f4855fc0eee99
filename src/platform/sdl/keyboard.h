// The keyboard as the editor expects it: SDL's scan codes become the PC
// key codes (scan code set 1, the extended flag as bit 7), and each key
// press gets the character byte a US layout gives for it. Typed text comes
// separately (the system's own layout) and is turned into CP437.
#pragma once

#include <cstddef>
#include <cstdint>

// The key code of an SDL scan code, or 0 for a key the editor has no code for.
uint8_t KeyCodeForScancode(int scancode);

// The character a key press carries by itself, with the modifier bits held
// (0x10000.. as in a KeyEvent): Ctrl and Alt combinations and the control
// keys (Enter, Tab, Backspace, Esc) as a US layout gives them. 0 when the
// character, if any, comes as typed text instead (or there is none).
uint8_t KeyPressCharacter(uint8_t keyCode, uint32_t modifiers);

// Whether typed text counts while these modifiers are held: not with Ctrl
// or Alt, whose combinations carry the US layout's characters instead.
inline bool TextCountsWith(uint32_t modifiers) { return (modifiers & 0x3C0000) == 0; }

// Reads one character from UTF-8 `text` at *at, advancing *at: its code
// point, or 0xFFFD for a malformed sequence (one byte is skipped).
uint32_t NextCodePoint(const char* text, size_t length, size_t* at);
