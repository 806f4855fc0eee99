// Typed characters as the wide message loop delivers them, one UTF-16 unit
// at a time: a surrogate pair's halves are joined into one character before
// it goes to the portable input.
#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "platform/win32/shell.h"

void TakeCharacterUnit(wchar_t unit) {
  static wchar_t high = 0;  // the first half of a surrogate pair
  char32_t code = unit;
  if (unit >= 0xD800 && unit < 0xDC00) {
    high = unit;
    return;
  }
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!high) return;  // half a pair is no character
    code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  high = 0;
  uint8_t byte = UnicodeToCp437(code);
  // The byte is the character's CP437 form, 0 when it has none.
  InputCharacter(byte == '?' && code != '?' ? 0 : byte, code);
}
