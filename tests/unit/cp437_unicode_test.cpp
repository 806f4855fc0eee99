// The CP437 <-> Unicode table of the clipboard: every byte goes out as its
// character and comes back as itself; characters without a CP437 form come
// in as '?'.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437_unicode.h"

namespace {

TEST(Cp437Unicode, EveryByteGoesOutAndComesBackAsItself) {
  uint8_t bytes[256];
  for (int b = 0; b < 256; b++) bytes[b] = static_cast<uint8_t>(b);
  char16_t text[256];
  Cp437ToUtf16(bytes, 256, text);
  uint8_t back[256];
  ASSERT_EQ(Utf16ToCp437(text, 256, back), 256u);
  for (int b = 0; b < 256; b++) EXPECT_EQ(back[b], b) << "byte " << b << " as U+" << std::hex << int(text[b]);
  // A few characters a reader can check against the font.
  const struct {
    uint8_t Byte;
    char16_t Code;
  } known[] = {{'A', u'A'}, {0x01, u'\u263A'}, {0x09, u'\t'}, {0x0A, u'\n'}, {0x0D, u'\r'}, {0x1A, u'\u2192'},
               {0x7F, u'\u2302'}, {0x82, u'\u00E9'}, {0x9E, u'\u20A7'}, {0xB3, u'\u2502'}, {0xC9, u'\u2554'},
               {0xDB, u'\u2588'}, {0xE1, u'\u00DF'}, {0xFF, u'\u00A0'}};
  for (auto k : known) EXPECT_EQ(text[k.Byte], k.Code) << int(k.Byte);
}

TEST(Cp437Unicode, CharactersWithoutACp437FormComeInAsQuestionMarks) {
  const struct {
    std::u16string In;
    std::string Out;
  } cases[] = {
      {u"caf\u00E9 \u2013 na\u00EFve \u2192 \u20AC5", "caf\x82 ? na\x8Bve \x1A ?5"},
      {u"\u250C\u2500\u2510", "\xDA\xC4\xBF"},
      {u"a\U0001F600b", "a?b"},               // outside the plane: one character, one '?'
      {u"\xD800x\xDC00", "?x?"},              // lone surrogates
      {u"\u0001\u001B\u007F", "\x01\x1B\x7F"},  // control characters come in as their bytes
      {u"\u00A0\uFFFF", "\xFF?"},
  };
  for (const auto& c : cases) {
    std::string out(c.In.size(), '\0');
    size_t n = Utf16ToCp437(c.In.data(), c.In.size(), reinterpret_cast<uint8_t*>(out.data()));
    out.resize(n);
    EXPECT_EQ(out, c.Out);
  }
}

}  // namespace
