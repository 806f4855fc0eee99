// The text pieces of the editor's own panels: framed rows, and names that
// must come back byte for byte whatever they hold.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/panel_rows.h"

namespace {

TEST(PanelRows, NamesSurviveTheWayThroughCodePointsByteForByte) {
  const std::string names[] = {
      "plain.c", "caf\xC3\xA9.txt", "\xE4\xB8\xAD\xE6\x96\x87", "emoji \xF0\x9F\x98\x80",
      "latin1 \xE9t\xE9",         // not UTF-8
      "cut \xE4\xB8",             // a sequence cut short at the end
      "overlong \xC0\xAF",        // a slash in two bytes
      "surrogate \xED\xA0\x80",   // UTF-16 halves are not characters
  };
  for (const std::string& name : names) EXPECT_EQ(EncodeUtf8(DecodeUtf8(name)), name);
  EXPECT_EQ(DecodeUtf8("caf\xC3\xA9").size(), 4u);
  EXPECT_EQ(DecodeUtf8("\xC0\xAF").size(), 2u);  // never a '/'
  EXPECT_NE(DecodeUtf8("\xC0\xAF")[1], U'/');
}

TEST(PanelRows, ShownTextIsOneCellPerCharacterAndNeverBreaksARow) {
  struct Case {
    const char* Utf8;
    const char* Cells;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // box drawing
      {"\xE4\xB8\xAD", "?"},                     // no CP437 form
      {"a\nb\rc", "a?b?c"},
      {"x\xFFy", "x?y"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.Utf8), c.Cells) << c.Utf8;
}

TEST(PanelRows, RowsAfterASpaceFillTheInteriorWithHotMarksTakingNoCell) {
  PanelComposer panel(8);
  panel.Top();
  int32_t first = RowAfterSpace(panel, "\rOK");
  RowAfterSpace(panel, "much too long for it");
  panel.Rule();
  panel.Bottom();
  EXPECT_EQ(std::string(panel.Text()),
            " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB \n"
            " \xBA \rOK     \xBA \n"
            " \xBA much to\xBA \n"
            " \xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6 \n"
            " \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC \n");
  EXPECT_EQ(panel.Text()[first], '\r');
}

}  // namespace
