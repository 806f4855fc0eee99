// The colours of a document's text as the renderer draws them, and the
// looks that stay over them.
#include <cstring>
#include <random>

#include "document/edit.h"
#include "document/file_names.h"
#include "document/text_format.h"
#include "document/history.h"
#include "editing/cursor.h"
#include "screen/colouring.h"
#include "screen/gutter.h"
#include "syntax/line_states.h"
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

// Rows laid out through the layout (a TAB, UTF-8 characters) take their
// colours from their characters' bytes.
TEST_F(RenderColours, TabbedAndUnicodeRowsTakeTheirBytesColours) {
  Name("/src/a.c");
  TextFormat.Encoding = TextEncoding::Utf8;
  TextFormat.TabWidth = 4;
  SetLines({"\tint x;", "s = \"\xC3\xA9\"; // \xC3\xA9 int"});
  Draw(300, 64);
  EXPECT_TRUE(ShowsCell(0, 0, ' ', 0x07));
  ExpectRow(0, "    int x;", "....KKK...");
  // "é" is one cell: the string's cells, then the comment's.
  EXPECT_TRUE(ShowsCell(9 * 4, 16, '"', 0x0E));
  EXPECT_TRUE(ShowsCell(9 * 6, 16, '"', 0x0E));
  EXPECT_TRUE(ShowsCell(9 * 7, 16, ';', 0x07));
  EXPECT_TRUE(ShowsCell(9 * 9, 16, '/', 0x03));
  EXPECT_TRUE(ShowsCell(9 * 14, 16, 'i', 0x03));
}

// The colours kept from frame to frame are those a frame made afresh would
// have, whatever edits and moves of the view come between.
TEST_F(RenderColours, KeptRowColoursMatchAFreshColouringAfterEdits) {
  Name("/src/a.c");
  std::vector<std::string> lines;
  for (int i = 0; i < 40; i++) lines.push_back(i % 3 ? "int x = 1; // c" : "s = \"a\";");
  SetLines(lines);
  const char* pieces[] = {"/*", "*/", "\"", "#if 0", "#endif", "#else", "x", "int ", "'"};
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  for (int step = 0; step < 300; step++) {
    const char* piece = pieces[pick(std::size(pieces))];
    ByteRun run{reinterpret_cast<const uint8_t*>(piece), static_cast<int32_t>(strlen(piece))};
    int32_t line = pick(LineCount);
    switch (pick(5)) {
      case 0: ASSERT_TRUE(InsertLines(line, &run, 1)); break;
      case 1: if (LineCount > 1) RemoveLines(line, 1); break;
      case 2: Cursor = {pick(LineCount), 0}; ViewOrigin = {pick(3) * 256, pick(12) * 256}; break;
      default: ASSERT_TRUE(ReplaceInLine(line, pick(LineLength(line) + 1), 0, run));
    }
    Draw(200, 160);
    std::vector<uint32_t> kept(Framebuffer.Pixels, Framebuffer.Pixels + Framebuffer.Width * Framebuffer.Height);
    // The fresh frame is made from nothing kept; what was kept goes on to
    // the next step, so that kept colours build on kept colours.
    ColouringValues keptColours = Colouring;
    Colouring.View.Valid = false;
    ForgetStatesFrom(0);
    Draw(200, 160);
    ASSERT_EQ(memcmp(kept.data(), Framebuffer.Pixels, kept.size() * sizeof(uint32_t)), 0) << "step " << step;
    Colouring = keptColours;
  }
}

}  // namespace
