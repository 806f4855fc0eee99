// Key codes and KeyEvent bits. A key code is the keyboard's scan code (set
// 1) with the extended-key flag as bit 7; a KeyEvent packs the character
// byte (bits 0-7), the key code (bits 8-15) and the modifiers held.
#pragma once

#include <cstdint>

namespace Key {
inline constexpr uint8_t Esc = 0x01;
inline constexpr uint8_t Digit1 = 0x02, Digit2 = 0x03, Digit3 = 0x04, Digit4 = 0x05, Digit5 = 0x06,
                         Digit6 = 0x07, Digit7 = 0x08, Digit8 = 0x09, Digit9 = 0x0A, Digit0 = 0x0B;
inline constexpr uint8_t Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F;
inline constexpr uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17,
                         O = 0x18, P = 0x19;
inline constexpr uint8_t LeftBracket = 0x1A, RightBracket = 0x1B, Enter = 0x1C, LeftCtrl = 0x1D;
inline constexpr uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25,
                         L = 0x26;
inline constexpr uint8_t Semicolon = 0x27, Quote = 0x28, Backquote = 0x29, LeftShift = 0x2A, Backslash = 0x2B;
inline constexpr uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
inline constexpr uint8_t Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36, LeftAlt = 0x38,
                         Space = 0x39;
inline constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                         F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x57, F12 = 0x58;
// The keypad's digit keys (without the extended flag; with NumLock off they
// are the keypad's cursor keys).
inline constexpr uint8_t Keypad7 = 0x47, Keypad8 = 0x48, Keypad9 = 0x49, Keypad4 = 0x4B, Keypad5 = 0x4C,
                         Keypad6 = 0x4D, Keypad1 = 0x4F, Keypad2 = 0x50, Keypad3 = 0x51, Keypad0 = 0x52;
inline constexpr uint8_t KeypadEnter = 0x9C, RightCtrl = 0x9D, RightAlt = 0xB8;
// The cursor block: extended codes.
inline constexpr uint8_t Home = 0xC7, Up = 0xC8, PageUp = 0xC9, Left = 0xCB, Right = 0xCD, End = 0xCF,
                         Down = 0xD0, PageDown = 0xD1, Insert = 0xD2, Delete = 0xD3;
}  // namespace Key

// KeyEvent modifier bits.
constexpr uint32_t KeyLeftShift = 0x10000, KeyRightShift = 0x20000;
constexpr uint32_t KeyLeftCtrl = 0x40000, KeyRightCtrl = 0x80000;
constexpr uint32_t KeyLeftAlt = 0x100000, KeyRightAlt = 0x200000;
constexpr uint32_t ShiftMask = 0x30000, CtrlMask = 0xC0000, AltMask = 0x300000;
// The event brought a Unicode character (TakenCharacter in input.h), which
// may have no CP437 byte: the event is never 0 then.
constexpr uint32_t KeyUnicodeCharacter = 0x400000;

inline int KeyCodeOf(uint32_t event) { return (event >> 8) & 0xFF; }
inline uint8_t CharOf(uint32_t event) { return event & 0xFF; }
