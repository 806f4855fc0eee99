// The colours of a document's text as the renderer draws them, and the
// looks that stay over them.
#include <cstring>

#include "document/edit.h"
#include "document/file_names.h"
#include "document/history.h"
#include "editing/cursor.h"
#include "screen/colouring.h"
#include "screen/gutter.h"
#include "screen_fixture.h"

namespace {

class RenderColours : public ScreenTest {
 protected:
  void Name(const char* path) { snprintf(CurrentFileName, sizeof CurrentFileName, "%s", path); }
  // Whether the first cells of cell row `row` show the line's text in the
  // attributes of `classes` (letters as the lexer tests spell them).
  void ExpectRow(int32_t row, const std::string& text, const std::string& classes) {
    static const std::string letters = ".KCSND";
    const uint8_t attributes[] = {0x07, 0x0F, 0x03, 0x0E, 0x0D, 0x0A};
    for (size_t i = 0; i < text.size(); i++)
      EXPECT_TRUE(ShowsCell(9 * static_cast<int32_t>(i), 16 * row, static_cast<uint8_t>(text[i]),
                            attributes[letters.find(classes[i])]))
          << text << " at " << i;
  }
};

TEST_F(RenderColours, ACFileIsDrawnInItsClassesColours) {
  Name("/src/a.c");
  SetLines({"int x = 12; // c", "#if 0", "all: x.o", "#endif", "s = \"a\";"});
  Draw(200, 120);
  ExpectRow(0, "int x = 12; // c", "KKK.....NN..CCCC");
  ExpectRow(1, "#if 0", "CCCCC");
  ExpectRow(2, "all: x.o", "CCCCCCCC");
  ExpectRow(3, "#endif", "CCCCCC");
  ExpectRow(4, "s = \"a\";", "....SSS.");
  // Past the line's end the cells stay blank in the text colour.
  EXPECT_TRUE(ShowsCell(9 * 17, 0, ' ', 0x07));
}

TEST_F(RenderColours, NoLanguageOrColoursOffDrawsTheTextColour) {
  SetLines({"int x = 12; // c"});
  for (const char* name : {"/src/a.txt", "", "/src/a.c"}) {
    Name(name);
    Colouring.On = name[0] && strcmp(name, "/src/a.c") != 0;  // a.c with colours off
    Draw(200, 48);
    ExpectRow(0, "int x = 12; // c", "................");
  }
}

TEST_F(RenderColours, HighlightBandSpookyAndPointerKeepTheirLooks) {
  Name("/src/a.c");
  SetLines({"int x;", "int y;"});
  Highlight = {{0, 0}, {0, 2}, HighlightFixed, 0};
  PointerPos = {4 << 8, 1 << 8};
  Draw(200, 64);
  EXPECT_TRUE(ShowsCell(0, 0, 'i', 0x70));
  EXPECT_TRUE(ShowsCell(9, 0, 'n', 0x70));
  EXPECT_TRUE(ShowsCell(18, 0, 't', 0x0F));
  EXPECT_GT(Count(0xAA0000, 36, 16, 9, 16), 0);  // the pointer's red under the y
  EXPECT_TRUE(ShowsCell(0, 16, 'i', 0x0F));
  Highlight = {};
  Display.ShowLineLength = 1;
  Draw(200, 64);
  EXPECT_TRUE(ShowsCell(0, 0, 'i', 0x17));
  Display.ShowLineLength = 0;
  Display.Spooky = 1;
  Draw(200, 64);
  EXPECT_TRUE(ShowsCell(45, 0, ';', 0x07));
  EXPECT_TRUE(ShowsCell(27, 0, ' ', 0x07));
}

// A comment opened at the top reaches a line 10,000 lines down; closing it
// and undoing each step bring that line's colours back in turn.
TEST_F(RenderColours, EditsAtTheTopRecolourALineFarBelow) {
  Name("/src/a.c");
  SetLines(std::vector<std::string>(20000, "int x;"));
  ClearHistory();
  Cursor = {10000, 0};
  ViewOrigin = {0, 10000 << 8};
  Draw(200, 48);
  ExpectRow(0, "int x;", "KKK...");
  const uint8_t open[] = {'/', '*'}, close[] = {'*', '/'};
  auto edit = [](int32_t line, const uint8_t* text) {
    BeginHistoryStep(CaretState{}, false);
    ASSERT_TRUE(ReplaceInLine(line, 0, 0, {text, 2}));
    EndHistoryStep(CaretState{});
  };
  edit(0, open);
  Draw(200, 48);
  ExpectRow(0, "int x;", "CCCCCC");
  edit(5000, close);
  Draw(200, 48);
  ExpectRow(0, "int x;", "KKK...");
  CaretState caret;
  bool hasCaret;
  ASSERT_TRUE(UndoStep(&caret, &hasCaret));
  Draw(200, 48);
  ExpectRow(0, "int x;", "CCCCCC");
  ASSERT_TRUE(UndoStep(&caret, &hasCaret));
  Draw(200, 48);
  ExpectRow(0, "int x;", "KKK...");
  ASSERT_TRUE(RedoStep(&caret, &hasCaret));
  Draw(200, 48);
  ExpectRow(0, "int x;", "CCCCCC");
}

TEST_F(RenderColours, TheNumberColumnIsRightAlignedDimAndBrightOnTheCursorsLine) {
  Name("/src/a.c");
  std::vector<std::string> lines(12, "x");
  lines[0] = "int a;";
  SetLines(lines);
  Gutter.Shown = 1;
  Cursor = {10, 0};
  Draw(200, 16 * 13);
  struct Row {
    int32_t row;
    const char* cells;  // the column's three cells
    uint8_t attribute;
  } rows[] = {{0, " 1 ", 0x08}, {8, " 9 ", 0x08}, {9, "10 ", 0x08}, {10, "11 ", 0x07}, {11, "12 ", 0x08}};
  for (const Row& r : rows)
    for (int32_t i = 0; i < 2; i++)
      EXPECT_TRUE(ShowsCell(9 * i, 16 * r.row, static_cast<uint8_t>(r.cells[i]), r.cells[i] == ' ' ? 0x07 : r.attribute))
          << r.row << " cell " << i;
  // The text starts after the column.
  EXPECT_TRUE(ShowsCell(27, 0, 'i', 0x0F));
  EXPECT_TRUE(ShowsCell(54, 0, ' ', 0x07));
  // Past the document's end the column is blank.
  EXPECT_TRUE(ShowsCell(9, 16 * 12, ' ', 0x07));
  // Half a cell sideways moves the text, not the numbers.
  ViewOrigin = {128, 0};
  Draw(200, 16 * 13);
  EXPECT_TRUE(ShowsCell(9, 0, '1', 0x08));
  uint32_t shifted[9 * 16], unshifted[9 * 16];
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 9; x++) shifted[y * 9 + x] = Pixel(27 + 9 - 4 + x, y);  // 4 pixels: half a cell
  ViewOrigin = {0, 0};
  Draw(200, 16 * 13);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 9; x++) unshifted[y * 9 + x] = Pixel(27 + 9 + x, y);
  EXPECT_EQ(memcmp(shifted, unshifted, sizeof shifted), 0) << "the n of int moved by the fraction";
}

}  // namespace
