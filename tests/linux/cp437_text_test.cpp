// CP437 and Unicode at the Linux program's boundary.
#include <gtest/gtest.h>

#include "platform/sdl/cp437_text.h"

// Every byte the user can see comes back from its character; the symbols
// of the tab and the line ends do not turn into those bytes.
TEST(Cp437Text, EveryByteComesBackFromItsCharacter) {
  for (int byte = 1; byte < 256; byte++) {
    uint32_t point = UnicodeFromCp437(static_cast<uint8_t>(byte));
    if (byte == 0x09 || byte == 0x0A || byte == 0x0D) {
      EXPECT_EQ(Cp437FromUnicode(point), -1) << byte;
    } else {
      EXPECT_EQ(Cp437FromUnicode(point), byte) << byte;
    }
  }
}

TEST(Cp437Text, KnownCharacters) {
  struct Case {
    uint32_t Point;
    int Byte;
  } cases[] = {
      {'A', 'A'},     {'\n', '\n'},   {0xE9, 0x82},   {0xC7, 0x80},  {0x2500, 0xC4}, {0x2550, 0xCD},
      {0x2554, 0xC9}, {0x2588, 0xDB}, {0x263A, 0x01}, {0x2302, 0x7F}, {0xA0, 0xFF},  {0x20AC, -1},
      {0x2013, -1},   {0x2019, -1},   {0x1F600, -1},  {0xFFFD, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUnicode(c.Point), c.Byte) << std::hex << c.Point;
  EXPECT_EQ(UnicodeFromCp437(0xC4), 0x2500u);
  EXPECT_EQ(UnicodeFromCp437(0x82), 0xE9u);
}
