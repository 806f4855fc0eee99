// The Linux front end's keyboard: SDL scan codes to the editor's key codes,
// the characters a key press carries, and the UTF-8 reader of typed text.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "input/keys.h"
#include "input/us_keys.h"
#include "platform/sdl/keyboard.h"

TEST(LinuxKeyboard, ScancodesGiveThePcKeyCodes) {
  struct Case {
    SDL_Scancode Scancode;
    uint8_t Code;
  } cases[] = {
      {SDL_SCANCODE_A, 0x1E},         {SDL_SCANCODE_Y, 0x15},        {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_DELETE, 0xD3},    {SDL_SCANCODE_F5, 0x3F},       {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_KP_8, 0x48},      {SDL_SCANCODE_KP_0, 0x52},     {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_RCTRL, 0x9D},     {SDL_SCANCODE_LALT, 0x38},     {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_RSHIFT, 0x36},    {SDL_SCANCODE_GRAVE, 0x29},    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_UNKNOWN, 0},      {SDL_SCANCODE_F13, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeForScancode(c.Scancode), c.Code) << SDL_GetScancodeName(c.Scancode);
}

// Every key the headless driver can press can be pressed here too, and no
// two scan codes share a key code except the two backslash keys.
TEST(LinuxKeyboard, EveryDriverKeyHasOneScancode) {
  int owners[256] = {};
  for (int s = 0; s < SDL_NUM_SCANCODES; s++)
    if (uint8_t code = KeyCodeForScancode(s)) owners[code]++;
  for (int code = 0; code < 256; code++) {
    if (code == Key::Backslash) continue;
    EXPECT_LE(owners[code], 1) << "key code " << code;
  }
  for (int code = 1; code < 256; code++) {
    if (!KeyWithCode(static_cast<uint8_t>(code))) continue;
    EXPECT_GE(owners[code], 1) << "key code " << code;
  }
}

TEST(LinuxKeyboard, KeyPressCharactersFollowTheUsLayout) {
  struct Case {
    uint8_t Code;
    uint32_t Modifiers;
    uint8_t Character;
  } cases[] = {
      {Key::A, 0, 0},                                 // typed text brings it
      {Key::A, KeyLeftShift, 0},                      //
      {Key::Space, 0, 0},                             //
      {Key::A, KeyLeftCtrl, 0x01},                    // control bytes
      {Key::Y, KeyRightCtrl, 0x19},                   //
      {Key::LeftBracket, KeyLeftCtrl, 0x1B},          //
      {Key::Equals, KeyLeftCtrl, 0},                  // Ctrl+= carries nothing
      {Key::A, KeyLeftAlt, 'a'},                      // Alt: the letter
      {Key::S, KeyLeftAlt | KeyLeftShift, 'S'},       //
      {Key::A, KeyLeftCtrl | KeyRightAlt, 0},         // no AltGr characters
      {Key::Enter, 0, 13},        {Key::KeypadEnter, 0, 13}, {Key::Tab, 0, 9},
      {Key::Backspace, 0, 8},     {Key::Esc, 0, 27},         {Key::Up, 0, 0},
      {Key::F5, KeyLeftShift, 0}, {Key::Keypad8, KeyLeftAlt, 0}, {Key::Keypad8, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyPressCharacter(c.Code, c.Modifiers), c.Character)
        << "key " << int(c.Code) << " modifiers " << std::hex << c.Modifiers;
}

TEST(LinuxKeyboard, Utf8IsReadOneCharacterAtATime) {
  struct Case {
    const char* Text;
    std::vector<uint32_t> Points;
  } cases[] = {
      {"a\xC3\xA9", {'a', 0xE9}},                    // é
      {"\xE2\x94\x80", {0x2500}},                   // ─
      {"\xF0\x9F\x98\x80", {0x1F600}},              // four bytes
      {"\xC3", {0xFFFD}},                           // cut short
      {"\xC0\x80z", {0xFFFD, 0xFFFD, 'z'}},         // overlong: each byte rejected
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},   // a surrogate
      {"\xFF" "b", {0xFFFD, 'b'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> points;
    size_t length = strlen(c.Text);
    for (size_t at = 0; at < length;) points.push_back(NextCodePoint(c.Text, length, &at));
    EXPECT_EQ(points, c.Points) << c.Text;
  }
}
