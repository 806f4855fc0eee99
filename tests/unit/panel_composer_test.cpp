#include "screen/panel_composer.h"

#include <gtest/gtest.h>

#include <string>

TEST(PanelComposer, EdgesRulesAndRowsOfTwoColumns) {
  PanelComposer panel({3, 2});
  panel.Note("oops");
  panel.Top();
  panel.Row({"ab", "c"});
  panel.Rule();
  panel.Row({"x"});  // the second column stays blank
  panel.Bottom();
  EXPECT_EQ(std::string(panel.Text()),
            " oops \n"
            " \xC9\xCD\xCD\xCD\xD1\xCD\xCD\xBB \n"
            " \xBA" "ab \xB3" "c \xBA \n"
            " \xC7\xC4\xC4\xC4\xC5\xC4\xC4\xB6 \n"
            " \xBAx  \xB3  \xBA \n"
            " \xC8\xCD\xCD\xCD\xCF\xCD\xCD\xBC \n");
  EXPECT_EQ(panel.Length(), 7 + 5 * 11);
  EXPECT_FALSE(panel.Overflowed());
}

TEST(PanelComposer, RowsArePaddedAndCutByCellsAndAHotKeyMarkTakesNone) {
  struct Case {
    const char* Text;
    bool Marked;
    const char* Row;  // between the frame's sides
  };
  const Case cases[] = {
      {"", false, "    "},
      {"\rab", false, "\rab  "},
      {"\rE\rS\rC-x", false, "\rE\rS\rC-"},  // cut after four cells
      {"abcd\rx", false, "abcd"},           // the mark goes with its cut character
      {"abcdef", false, "abcd"},
      {"abcd", true, "abcd"},    // fits: no mark
      {"abcde", true, "abc\xAF"},  // cut one cell early for the mark
      {"a\rbcde", true, "a\rbc\xAF"},
  };
  for (const Case& c : cases) {
    PanelComposer panel(4);
    if (c.Marked)
      panel.MarkedRow(c.Text, '\xAF');
    else
      panel.Row(c.Text);
    EXPECT_EQ(std::string(panel.Text()), std::string(" \xBA") + c.Row + "\xBA \n") << c.Text;
  }
}

TEST(PanelComposer, ARowWithoutRoomIsLeftOutWholeAndSaidSo) {
  PanelComposer panel(100);  // rows of 105 bytes
  panel.Top();
  int32_t rows = 1;
  while (!panel.Overflowed()) {
    panel.Row("text");
    rows++;
  }
  const std::string text = panel.Text();
  EXPECT_EQ(static_cast<int32_t>(text.size()), panel.Length());
  EXPECT_EQ(panel.Length(), (rows - 1) * 105);  // the last row was left out
  EXPECT_LT(panel.Length(), PanelBufferBytes);
  EXPECT_GE(panel.Length() + 105, PanelBufferBytes);
  EXPECT_EQ(text.back(), '\n');
}
