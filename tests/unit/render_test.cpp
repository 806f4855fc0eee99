// The renderer's rules that a golden image would hide: sizes and clipping,
// the ninth column, the status text, spooky letters, line-length bands, the
// cursor's blink and shapes, the overlay text and the panel geometry.
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "document/cell_layout.h"
#include "document/file_io.h"
#include "document/status_message.h"
#include "document/text_format.h"
#include "editing/cursor.h"
#include "editing/line_chars.h"
#include "document/utf8.h"
#include "platform/cp437_unicode.h"
#include "screen/fonts.h"
#include "screen/render.h"
#include "screen/unifont.h"
#include "screen_fixture.h"

namespace {

constexpr uint32_t Black = 0x000000, Blue = 0x0000AA, Cyan = 0x00AAAA, LightGrey = 0xAAAAAA, White = 0xFFFFFF;

using Render = ScreenTest;

TEST_F(Render, CellCountsFollowTheWindowSize) {
  struct Case {
    int32_t Width, Height, Columns, Rows;
  };
  for (Case c : {Case{9, 16, 2, 2}, Case{800, 600, 89, 38}, Case{8, 15, 1, 1}, Case{1920, 1080, 214, 68}}) {
    Draw(c.Width, c.Height);
    EXPECT_EQ(Visible.Columns, c.Columns) << c.Width;
    EXPECT_EQ(Visible.Rows, c.Rows) << c.Height;
  }
}

// Every step reaches for pixels beyond the edges here: the view, cursor,
// pointer, highlight and panel all lie partly or wholly outside. The
// sanitizer build catches any write past the framebuffer; the checks below
// catch writes that wrap into the next row.
TEST_F(Render, NothingIsDrawnOutsideTheFramebufferAtAnySize) {
  SetLines({"a line of text", std::string(300, 'x'), "", "\xDA\xC4\xC4\xBF"});
  Display.ShowFps = Display.ShowLineLength = 1;
  Frame.Clock = {1.0, 128, 0.01};
  Modes.OvertypeMode = 1;
  Highlight = {{0, 3}, {3, 200}, HighlightFixed, 1};
  std::string wide = " " + std::string(200, '#') + " \n";
  ShowPanel((wide + wide + wide + "tail").c_str(), EditorMode::FindField);
  Panel.Caret = 5;
  struct Place {
    SubCell View, Pointer;
    TextPosition CursorAt;
  };
  const Place places[] = {
      {{0, 0}, {0, 0}, {0, 0}},
      {{0x7FFF00, 0x7FFF00}, {INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}},
      {{255, 255}, {-1000, 70000}, {3, INT32_MAX - 1}},
      {{-512, -300}, {INT32_MIN, INT32_MIN}, {-5, -5}},
  };
  const int32_t sizes[][2] = {{0, 0}, {0, 600}, {600, 0}, {1, 1}, {5, 3}, {9, 16}, {17, 1}, {1, 40}, {100, 30}};
  for (const auto& size : sizes) {
    for (const Place& place : places) {
      DeleteFramebuffer();  // a fresh exact-size buffer for the sanitizer
      ViewOrigin = place.View;
      PointerPos = place.Pointer;
      Cursor = place.CursorAt;
      Draw(size[0], size[1]);
      if (size[0] <= 0 || size[1] <= 0) {
        EXPECT_EQ(Framebuffer.Pixels, nullptr);
        continue;
      }
      ASSERT_NE(Framebuffer.Pixels, nullptr);
    }
  }
  // A cursor standing across the right edge stays on its own rows.
  Panel.Buffer[0] = 0;
  Display.ShowFps = 0;
  Highlight.State = HighlightNone;
  ViewOrigin = {0, 0};
  PointerPos = {-1 << 20, -1 << 20};
  SetLines({""});
  Cursor = {0, 11};  // x = 99 in a 100-pixel window
  Draw(100, 64);
  EXPECT_EQ(Pixel(99, 0), LightGrey);
  EXPECT_EQ(Count(LightGrey, 0, 0, 99, 48), 0);
}

// A canvas inside a wider picture: rows `Stride` pixels apart, a border
// around it. The frame drawn there is the framebuffer's, pixel for pixel,
// and the border keeps its colour.
TEST_F(Render, TheRendererDrawsIntoTheCanvasItIsHandedAndNothingBeyond) {
  SetLines({"int main(void) {", std::string(40, 'x'), "}"});
  Highlight = {{1, 2}, {1, 9}, HighlightFixed, 0};
  ShowStatusMessage("Saved");
  ShowInfoPanel(" \xC9\xCD\xBB \n \xBAo\xBA \n");
  Display.ShowFps = 1;
  Frame.Clock = {1.0, 128, 0.01};
  ViewOrigin = {100, 40};
  constexpr int32_t Width = 100, Height = 70, Stride = 131, Left = 7, Top = 3;
  Draw(Width, Height);
  const std::vector<uint32_t> expected(Framebuffer.Pixels, Framebuffer.Pixels + Width * Height);
  constexpr uint32_t Border = 0x123456;
  std::vector<uint32_t> picture(static_cast<size_t>(Stride) * (Height + 2 * Top), Border);
  Canvas canvas{picture.data() + Top * Stride + Left, Width, Height, Stride};
  Display.FpsAverage = 0;  // the counter shows the same rate again
  ViewOrigin = {100, 40};
  ASSERT_TRUE(DrawFrame(canvas, {Frame.Clock.Milliseconds, Frame.Clock.Duration}));
  int differing = 0, border = 0;
  for (int32_t y = 0; y < Height + 2 * Top; y++)
    for (int32_t x = 0; x < Stride; x++) {
      uint32_t pixel = picture[static_cast<size_t>(y * Stride + x)];
      bool inside = x >= Left && x < Left + Width && y >= Top && y < Top + Height;
      if (inside)
        differing += pixel != expected[static_cast<size_t>((y - Top) * Width + x - Left)];
      else
        border += pixel == Border;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(border, Stride * (Height + 2 * Top) - Width * Height);
}

TEST_F(Render, AnEmptyWindowDrawsNothingAndTheNextSizeDrawsAgain) {
  Draw(90, 32);
  Draw(0, 32);
  EXPECT_EQ(Framebuffer.Pixels, nullptr);
  EXPECT_EQ(Visible.Columns, 11);  // kept from the last frame drawn
  Draw(45, 32);
  ASSERT_NE(Framebuffer.Pixels, nullptr);
  EXPECT_EQ(Framebuffer.Width, 45);
  EXPECT_EQ(Visible.Columns, 6);
}

TEST_F(Render, OnlyTheLineCharactersThatReachTheRightEdgeFillTheNinthColumn) {
  for (int c = 0; c < 256; c++) {
    for (int r = 0; r < 16; r++) {
      bool edge = CellFont[16 * c + r] & 1;
      bool ninth = GlyphMasks[r][c] >> 8 & 1;
      EXPECT_EQ(ninth, edge && c >= 0xC0 && c <= 0xDF) << std::hex << c << " row " << r;
    }
  }
  // On screen: ─ runs on into the next cell, ┐ does not.
  SetLines({"\xC4\xBF "});
  Draw(90, 32);
  EXPECT_EQ(Pixel(8, 7), LightGrey);
  EXPECT_EQ(Pixel(8, 8), LightGrey);
  for (int y = 0; y < 16; y++) EXPECT_EQ(Pixel(17, y), Black) << y;
}

// Rows of cells drawn at any offset and length, by every cell drawing the
// processor has: each pixel is its glyph bit's colour, and nothing outside
// the cells or the canvas is touched. The attributes come in runs of one,
// one background under a foreground a cell (coloured text), or anything.
// Rows a stride of whole 32-byte lines apart and rows not, each drawn
// alone or all sixteen as one band, as the renderer draws a cell row.
TEST_F(Render, CellRowsMatchTheirGlyphsAtEveryOffset) {
  for (int32_t Stride : {443, 448}) {
  constexpr int32_t Width = 437, Height = 16;
  std::vector<uint32_t> pixels(static_cast<size_t>(Stride * Height));
  uint32_t seed = 12345;
  auto next = [&](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  const bool wideToo = UseWideCells(true);
  enum Mix { Runs, OneBackground, Any };
  for (int trial = 0; trial < 600; trial++) {
    const Mix mix = static_cast<Mix>(trial % 3);
    int32_t count = static_cast<int32_t>(next(60)), x = static_cast<int32_t>(next(80)) - 30;
    std::vector<uint16_t> cells(static_cast<size_t>(count));
    uint16_t attribute = 0x07;
    const uint32_t background = next(16);
    for (int32_t i = 0; i < count; i++) {
      if (mix == Runs && next(9) == 0) attribute = static_cast<uint16_t>(next(256));
      // Now and then a cell of another background breaks a group.
      if (mix == OneBackground) attribute = static_cast<uint16_t>((next(40) ? background : next(16)) << 4 | next(16));
      if (mix == Any) attribute = static_cast<uint16_t>(next(256));
      cells[static_cast<size_t>(i)] = static_cast<uint16_t>(attribute << 8 | next(256));
    }
    for (int way = 0; way < 3; way++) {
      // Row by row four cells at a time, row by row eight at a time, or the
      // sixteen rows as one band.
      bool wide = way > 0;
      if (wide && !wideToo) continue;
      UseWideCells(wide);
      SCOPED_TRACE(testing::Message() << "stride " << Stride << " trial " << trial << " mix " << mix << " x " << x
                                        << " count " << count << " way " << way);
      std::fill(pixels.begin(), pixels.end(), 0xDEADBEEFu);
      int32_t x0 = std::max(x, 0), x1 = std::min(x + CellWidth * count, Width);
      if (way < 2 || x0 >= x1)
        DrawCells({pixels.data(), Width, Height, Stride}, x, 0, cells.data(), count);
      else
        DrawCellBand(pixels.data() + x0, Stride, cells.data() + (x0 - x) / CellWidth, 0, Height, (x0 - x) % CellWidth,
                     x1 - x0);
      int bad = 0;
      for (int32_t y = 0; y < Height; y++) {
        for (int32_t px = 0; px < Stride; px++) {
          uint32_t want = 0xDEADBEEFu;
          int64_t i = (static_cast<int64_t>(px) - x) / CellWidth, k = (static_cast<int64_t>(px) - x) % CellWidth;
          if (px < Width && px >= x && i < count) {
            uint16_t cell = cells[static_cast<size_t>(i)];
            const ColourPair& pair = ColourPairs[cell >> 8];
            want = GlyphMasks[y][cell & 0xFF] >> k & 1 ? pair.Foreground : pair.Background;
          }
          if (pixels[static_cast<size_t>(y * Stride + px)] != want && bad++ < 3)
            ADD_FAILURE() << "pixel " << px << "," << y;
        }
      }
      ASSERT_EQ(bad, 0);
    }
  }
  }
  UseWideCells(true);
}

// Each arm of a line character meets its cell edge on exactly its lines, so
// any two neighbours whose arms face each other join.
TEST_F(Render, LineCharactersJoinTheirNeighbours) {
  // Pixel columns of a vertical arm and pixel rows of a horizontal one.
  const uint16_t vertical[] = {0, 1 << 3 | 1 << 4, 1 << 3 | 1 << 5};
  const uint16_t horizontal[] = {0, 1 << 7 | 1 << 8, 1 << 6 | 1 << 8};
  for (const LineArms& a : LineCharacterArms) {
    SCOPED_TRACE(testing::Message() << std::hex << a.Code);
    EXPECT_EQ(GlyphMasks[0][a.Code], vertical[a.Up]);
    EXPECT_EQ(GlyphMasks[15][a.Code], vertical[a.Down]);
    uint16_t leftRows = 0, rightRows = 0;
    for (int r = 0; r < 16; r++) {
      leftRows |= static_cast<uint16_t>((GlyphMasks[r][a.Code] & 1) << r);
      rightRows |= static_cast<uint16_t>((GlyphMasks[r][a.Code] >> 8 & 1) << r);
    }
    EXPECT_EQ(leftRows, horizontal[a.Left]);
    // A right arm reaches the next cell only through the ninth column.
    EXPECT_EQ(rightRows, a.Code >= 0xC0 ? horizontal[a.Right] : 0);
    if (a.Code < 0xC0) {
      EXPECT_EQ(a.Right, 0);
    }
  }
}

TEST_F(Render, TellingGlyphsAreExact) {
  struct Glyph {
    int Code;
    uint8_t Rows[16];
  };
  const Glyph cell[] = {
      {0x41, {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      {0xDA, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x07, 0x0E, 0x0C, 0x1C, 0x18, 0x18, 0x18, 0x18}},
      {0xC9, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0x09, 0x0A, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14}},
      {0xC5, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0xFF, 0xFF, 0x3C, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},
      {0xB0, {0x92, 0x00, 0x49, 0x00, 0x92, 0x00, 0x49, 0x00, 0x92, 0x00, 0x49, 0x00, 0x92, 0x00, 0x49, 0x00}},
  };
  for (const Glyph& g : cell)
    for (int r = 0; r < 16; r++) EXPECT_EQ(CellFont[16 * g.Code + r], g.Rows[r]) << std::hex << g.Code << " " << r;
  struct Small {
    char Code;
    uint8_t Columns[6];
  };
  const Small small[] = {
      {'0', {0x00, 0x3E, 0x51, 0x49, 0x45, 0x3E}}, {'4', {0x00, 0x18, 0x14, 0x12, 0x7F, 0x10}},
      {'7', {0x00, 0x01, 0x71, 0x09, 0x05, 0x03}}, {'.', {0x00, 0x00, 0x60, 0x60, 0x00, 0x00}},
      {'F', {0x00, 0x7F, 0x09, 0x09, 0x09, 0x01}}, {'S', {0x00, 0x26, 0x49, 0x49, 0x49, 0x32}},
  };
  for (const Small& g : small)
    for (int k = 0; k < 6; k++) EXPECT_EQ(SmallFont[6 * g.Code + k], g.Columns[k]) << g.Code << " " << k;
  for (int c = 0x21; c < 0x7F; c++) {
    int ink = 0;
    for (int k = 0; k < 6; k++) ink += SmallFont[6 * c + k] != 0;
    EXPECT_GT(ink, 0) << "no small glyph for " << static_cast<char>(c);
  }
}

TEST_F(Render, StatusLineIsRightAlignedOnTheBottomRow) {
  std::vector<std::string> lines(1234);
  SetLines(lines);
  Cursor = {200, 10};
  SaveFormat.LineEndMode = 0;
  SaveFormat.TabMode = 0;
  char text[64];
  FormatStatusLine(text, sizeof text);
  EXPECT_STREQ(text, "11:201:1234 LF TAB");
  Draw(300, 100);
  std::string s = text;
  int32_t x0 = 300 - 9 * static_cast<int32_t>(s.size());
  for (size_t i = 0; i < s.size(); i++)
    EXPECT_TRUE(ShowsCell(x0 + 9 * static_cast<int32_t>(i), 84, static_cast<uint8_t>(s[i]), 0x08)) << i;

  SetLines({""});
  Cursor = {0, 0};
  SaveFormat.LineEndMode = SaveFormat.TabMode = 1;
  FormatStatusLine(text, sizeof text);
  EXPECT_STREQ(text, "1:1:1 CRLF SPACE");
}

// The message stands at the left of the bottom row in the status colours,
// leaves one blank cell before the status text, and goes with the next key
// or five seconds after the first frame that showed it.
TEST_F(Render, StatusMessageStandsAtTheLeftUntilAKeyOrFiveSeconds) {
  const std::string status = "1:1:1 CRLF SPACE";  // 16 cells from x 156 in a 300-pixel row
  ShowStatusMessage("Not found: abc");
  Draw(300, 100);
  std::string message = "Not found: abc";
  for (size_t i = 0; i < message.size(); i++)
    EXPECT_TRUE(ShowsCell(9 * static_cast<int32_t>(i), 84, static_cast<uint8_t>(message[i]), 0x07)) << i;
  EXPECT_TRUE(ShowsCell(156, 84, '1', 0x08));  // the position keeps its own colour
  EXPECT_EQ(WholeStatusLine(300), message + std::string(3, ' ') + status);

  ShowStatusMessage(std::string(100, 'm'));  // replaces the first, cut to the room left
  EXPECT_EQ(WholeStatusLine(300), std::string(16, 'm') + " " + status);
  EXPECT_EQ(WholeStatusLine(150), status);  // no room at all
  Draw(300, 100);
  EXPECT_TRUE(ShowsCell(9 * 15, 84, 'm', 0x07));
  EXPECT_FALSE(ShowsCell(9 * 16, 84, 'm', 0x07));

  AgeStatusMessage(1000);  // dated by its first frame
  AgeStatusMessage(5999);
  EXPECT_EQ(StatusMessage().size(), 100u);
  AgeStatusMessage(6000);
  EXPECT_TRUE(StatusMessage().empty());
  EXPECT_EQ(WholeStatusLine(300), status);

  ShowStatusMessage("Saved a.txt");
  EditorFrame();  // no key: it stays
  EXPECT_EQ(StatusMessage(), "Saved a.txt");
  InputKeyDown(Key::Down, 0x28);
  InputSnapshotReadLimit();
  EditorFrame();
  EXPECT_TRUE(StatusMessage().empty());
}

// The first hint stands dimmed on the first row of an empty document, in
// view, and never on a document with text.
TEST_F(Render, FirstHintIsDimmedOnTheEmptyDocumentsFirstRow) {
  const std::string hint = "F1 help   Alt+F file   Alt+S search   F5 build   Ctrl+F1 about";
  Display.FirstHint = 1;
  Draw(800, 100);
  for (size_t i = 0; i < hint.size(); i++)
    EXPECT_TRUE(ShowsCell(9 * static_cast<int32_t>(i), 0, static_cast<uint8_t>(hint[i]), 0x08)) << i;
  ViewOrigin = {3 << 8, 0};  // three columns to the right
  Draw(800, 100);
  EXPECT_TRUE(ShowsCell(0, 0, 'h', 0x08));
  ViewOrigin = {0, 0};
  SetLines({"x"});
  Draw(800, 100);
  EXPECT_TRUE(ShowsCell(0, 0, 'x', 0x07));
  EXPECT_TRUE(ShowsCell(9, 0, ' ', 0x07));
  SetLines({""});
  Display.FirstHint = 0;
  Draw(800, 100);
  EXPECT_TRUE(ShowsCell(0, 0, ' ', 0x07));
}

TEST_F(Render, SpookyLettersChangeOnlyTheirCells) {
  SetLines({"Hello 42!"});
  Display.Spooky = 1;
  Draw(180, 64);
  const uint8_t shown[] = {0xD7, 0xEE, 0x9C, 0x9C, 0xE9, ' ', '4', '2', '!'};
  for (int i = 0; i < 9; i++) EXPECT_TRUE(ShowsCell(9 * i, 0, shown[i], 0x07)) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(LineBytes(0)), 9), "Hello 42!");
  // Both cases of a letter look alike, and no capital shows as itself (a
  // few show as their small letter).
  std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", lower = "abcdefghijklmnopqrstuvwxyz";
  SetLines({upper, lower});
  Draw(250, 48);
  for (int i = 0; i < 26; i++) {
    EXPECT_FALSE(ShowsCell(9 * i, 0, static_cast<uint8_t>(upper[i]), 0x07)) << upper[i];
    for (int y = 0; y < 16; y++)
      for (int x = 9 * i; x < 9 * i + 9; x++) ASSERT_EQ(Pixel(x, y), Pixel(x, y + 16)) << upper[i];
  }
}

TEST_F(Render, LineLengthBandsCoverExactlyTheText) {
  SetLines({"   ", "", "ab"});
  Display.ShowLineLength = 1;
  Draw(90, 64);
  EXPECT_EQ(Count(Blue, 0, 0, 90, 16), 3 * 9 * 16);
  EXPECT_EQ(Count(Blue, 0, 0, 27, 16), 3 * 9 * 16);
  EXPECT_EQ(Count(Blue, 0, 16, 90, 16), 0);
  EXPECT_TRUE(ShowsCell(0, 32, 'a', 0x17));
  EXPECT_TRUE(ShowsCell(18, 32, ' ', 0x07));
}

TEST_F(Render, SpanHighlightStopsBeforeItsLastColumnAndAtTheLineEnd) {
  SetLines({"abcdefgh"});
  struct Case {
    int32_t From, To;
    std::vector<int> Highlighted;
  };
  const Case cases[] = {{2, 5, {2, 3, 4}}, {5, 2, {2, 3, 4}}, {6, 12, {6, 7}}, {3, 3, {}}};
  for (const Case& c : cases) {
    Highlight = {{0, c.From}, {0, c.To}, HighlightFixed, 0};
    Draw(180, 48);
    for (int column = 0; column < 20; column++) {
      bool on = std::find(c.Highlighted.begin(), c.Highlighted.end(), column) != c.Highlighted.end();
      uint8_t ch = column < 8 ? static_cast<uint8_t>('a' + column) : ' ';
      EXPECT_TRUE(ShowsCell(9 * column, 0, ch, on ? 0x70 : 0x07)) << c.From << ".." << c.To << " at " << column;
    }
  }
}

TEST_F(Render, CursorBlinksEvery128MillisecondsInBothShapes) {
  SetLines({"abc"});
  Cursor = {0, 1};
  struct Case {
    int32_t Milliseconds;
    uint8_t Overtype;
    int Rows;  // pixel rows of the cell covered
  };
  for (Case c : {Case{0, 0, 0}, Case{127, 0, 0}, Case{128, 0, 2}, Case{255, 1, 16}, Case{256, 1, 0}, Case{384, 0, 2}}) {
    Frame.Clock.Milliseconds = c.Milliseconds;
    Modes.OvertypeMode = c.Overtype;
    Draw(90, 48);
    EXPECT_EQ(Count(LightGrey, 9, 16 - c.Rows, 9, c.Rows), 9 * c.Rows) << c.Milliseconds;
    if (c.Rows == 0) {
      EXPECT_TRUE(ShowsCell(9, 0, 'b', 0x07)) << c.Milliseconds;
    }
  }
}

TEST_F(Render, APanelCaretTakesTheCursorInWhiteAndAPanelWithoutOneHidesIt) {
  SetLines({"abc"});
  Cursor = {0, 0};
  Frame.Clock.Milliseconds = 128;
  PointerPos = {4 * 256, 2 * 256};  // the dot at (36, 32)
  ShowPanel(" Find: xyz \n", EditorMode::FindField);
  Draw(117, 48);  // the panel is 11 cells: x0 = (117 - 99) / 2 = 9, y0 = 16
  EXPECT_EQ(Count(LightGrey, 0, 14, 9, 2), 0);
  EXPECT_EQ(Count(White, 0, 0, 117, 48), 0);
  EXPECT_EQ(Pixel(36, 32), LightGrey);

  Panel.Caret = 8;  // on 'y': cell 8 of the row
  Draw(117, 48);
  EXPECT_EQ(Count(White, 9 + 72, 16 + 14, 9, 2), 18);
  EXPECT_EQ(Count(LightGrey, 0, 14, 9, 2), 0);
  EXPECT_EQ(Pixel(36, 32), White);

  Panel.Caret = 11;  // on the line feed: just past the row's last cell
  Draw(117, 48);
  EXPECT_EQ(Count(White, 9 + 99, 16 + 14, 9, 2), 18);
  for (int32_t caret : {12, 400, -1}) {  // past the text, or none
    Panel.Caret = caret;
    Draw(117, 48);
    EXPECT_EQ(Count(White, 0, 0, 117, 48), 0) << caret;
  }
}

TEST_F(Render, PanelIsCentredByAnArithmeticShift) {
  SetLines({""});
  std::string row = " " + std::string(50, '\xB3') + " \n";  // 52 cells
  ShowPanel((row + row + row).c_str(), EditorMode::FindField);
  Draw(900, 600);
  // Left edge (900 - 468) / 2 = 216, top (600 - 48) / 2 = 276.
  EXPECT_EQ(Pixel(215, 280), Black);
  EXPECT_EQ(Pixel(216, 280), Cyan);
  EXPECT_EQ(Pixel(216 + 467, 323), Cyan);
  EXPECT_EQ(Pixel(216 + 468, 323), Black);
  EXPECT_EQ(Pixel(220, 275), Black);
  EXPECT_EQ(Pixel(220, 276), Cyan);
  EXPECT_EQ(Pixel(220, 324), Black);

  // Wider than the window: (101 - 468) >> 1 = -184 (rounding down), so the
  // first pixel column is glyph column 4 of cell 20 and the last glyph
  // column 5 of cell 31.
  Draw(101, 600);
  EXPECT_TRUE(ShowsCell(-184 + 9 * 20, 276, 0xB3, 0x30));
  EXPECT_TRUE(ShowsCell(-184 + 9 * 31, 276, 0xB3, 0x30));
}

TEST_F(Render, PanelHotKeysFieldsAndRowsAfterTheLastLineFeed) {
  SetLines({""});
  std::string text = " \xBA \rOK \xBA \n \xBA hi \xBA \nnot drawn, not counted in the width";
  ShowPanel(text.c_str(), EditorMode::InfoPanel);
  Panel.FieldRange = {0, static_cast<int32_t>(text.size())};  // all of it; the first cell of a row stays
  Draw(90, 80);
  // 8 cells by 2 rows: x0 = (90 - 72) / 2 = 9, y0 = (80 - 32) / 2 = 24.
  const uint8_t cells[] = {' ', 0xBA, ' ', 'O', 'K', ' ', 0xBA, ' '};
  const uint8_t colours[] = {0x30, 0x0F, 0x0F, 0x3E, 0x0F, 0x0F, 0x0F, 0x0F};
  for (int i = 0; i < 8; i++) EXPECT_TRUE(ShowsCell(9 + 9 * i, 24, cells[i], colours[i])) << i;
  EXPECT_TRUE(ShowsCell(9, 40, ' ', 0x30));
  EXPECT_TRUE(ShowsCell(9 + 9 * 3, 40, 'h', 0x0F));
  EXPECT_EQ(Count(Cyan, 0, 56, 90, 8), 0);

  Panel.FieldRange = {0, 0};
  Draw(90, 80);
  EXPECT_TRUE(ShowsCell(9 + 9 * 3, 24, 'O', 0x3E));
  EXPECT_TRUE(ShowsCell(9 + 9 * 4, 24, 'K', 0x30));
}

TEST_F(Render, OverlayTextFollowsTheTabRuleAndKeepsABackgroundOfMinusOne) {
  Draw(64, 16);
  auto Fill = [] { std::fill(Framebuffer.Pixels, Framebuffer.Pixels + 64 * 16, 0x123456u); };
  auto ShowsSmall = [this](int32_t x, uint8_t c, uint32_t fg, int64_t bg) {
    for (int k = 0; k < 6; k++)
      for (int r = 0; r < 8; r++) {
        bool on = SmallFont[6 * c + k] >> r & 1;
        uint32_t want = on ? fg : bg < 0 ? 0x123456u : static_cast<uint32_t>(bg);
        if (Pixel(x + k, 2 + r) != want) return false;
      }
    return true;
  };
  Fill();
  DrawOverlayText(FrameCanvas(), 0, 2, 0xFFFFFF, 0x000000, "1\t%d", 2);
  EXPECT_TRUE(ShowsSmall(0, '1', White, 0));
  EXPECT_EQ(Count(Black, 6, 2, 18, 8), 18 * 8);  // the tab's glyph and 12 more columns
  EXPECT_TRUE(ShowsSmall(24, '2', White, 0));
  EXPECT_EQ(Count(0x123456, 0, 10, 64, 6), 64 * 6);

  Fill();
  DrawOverlayText(FrameCanvas(), 0, 2, 0xFFFFFF, -1, "1\t2");
  EXPECT_TRUE(ShowsSmall(24, '2', White, -1));
  EXPECT_EQ(Count(0x123456, 6, 2, 18, 8), 18 * 8);

  Fill();
  DrawOverlayText(FrameCanvas(), -3, -4, 0xFFFFFF, 0, "88888888888888888888");  // clipped on three sides
  EXPECT_EQ(Count(0x123456, 0, 4, 64, 12), 64 * 12);
}

TEST_F(Render, FpsCounterSmoothsTheFrameDurationOnlyWhileShown) {
  SetLines({""});
  Frame.Clock.Duration = 0.01;
  Draw(200, 64);
  EXPECT_EQ(Display.FpsAverage, 0.0f);
  Display.ShowFps = 1;
  Draw(200, 64);
  EXPECT_FLOAT_EQ(Display.FpsAverage, 0.0002f);  // the first frame reads 5000.0 FPS
  int white = Count(White, 0, 56, 200, 8);
  EXPECT_GT(white, 0);
  EXPECT_EQ(Count(White, 0, 0, 200, 56), 0);
  for (int i = 0; i < 400; i++) Draw(200, 64);
  EXPECT_NEAR(1.0f / Display.FpsAverage, 100.0f, 0.1f);
}

// Every row drawn shows what the line's layout says its cells show, for
// random lines of TABs, wide characters, marks and invalid bytes in either
// encoding, at several tab widths and horizontal scrolls.
TEST_F(Render, DrawnCellsAreTheLayoutsCells) {
  const char* const pieces[] = {"a", "Z", " ", "\t", "\t\t", "\xC3\xA9", "\xCE\xBB", "\xE6\x97\xA5", "\xCC\x81",
                                "\xF0\x9F\x98\x80", "\xFF", "\xC3", "\xE2\x94\x80", "\xB3"};
  srand(4242);
  for (int round = 0; round < 40; round++) {
    std::vector<std::string> lines;
    for (int line = 0; line < 8; line++) {
      std::string text;
      for (int n = rand() % 30; n > 0; n--) text += pieces[rand() % std::size(pieces)];
      lines.push_back(text);
    }
    SetLines(lines);
    TextFormat.Encoding = round % 2 ? TextEncoding::Utf8 : TextEncoding::Cp437;
    TextFormat.TabWidth = 1 + round % 9;
    int32_t left = round % 3 == 0 ? 0 : round % 13;
    ViewOrigin = {left * 256, 0};
    Draw(400, 200);
    for (int32_t row = 0; row < 8; row++) {
      const std::string& text = lines[static_cast<size_t>(row)];
      std::vector<uint32_t> codes(40);
      FillCellCodes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), left, 40,
                    codes.data());
      std::vector<ShownRow> shown = ShownTextRows(40);
      for (int32_t column = 0; column < 40; column++) {
        uint32_t code = codes[static_cast<size_t>(column)];
        // A character CP437 lacks (the second cell of a wide one too) comes
        // from Unifont: the cell shows the character itself.
        bool cp437 = TextFormat.Encoding == TextEncoding::Cp437 || (code != 0 && (UnicodeToCp437(code) != '?' || code == '?'));
        if (!cp437) {
          ASSERT_EQ(shown[static_cast<size_t>(row)].Codes[static_cast<size_t>(column)], code)
              << "round " << round << ", line " << row << ", cell " << left + column;
          continue;
        }
        uint8_t expected = TextFormat.Encoding == TextEncoding::Cp437 ? static_cast<uint8_t>(code) : UnicodeToCp437(code);
        ASSERT_EQ(DrawnTextCell(row, column) & 0xFF, expected)
            << "round " << round << ", line " << row << ", cell " << left + column;
      }
    }
  }
  ResetTextFormat();
}

}  // namespace

namespace {

// Whether the cell at (x, y) shows the Unifont glyph of `code` (its second
// half when `right`) in light grey on black, the text's colours.
bool ShowsUnifont(int32_t x, int32_t y, uint32_t code, bool right) {
  for (int32_t r = 0; r < 16; r++)
    for (int32_t k = 0; k < 9; k++) {
      bool on = UnicodeGlyphRow(code, r, right) >> k & 1;
      if (Framebuffer.Pixels[(y + r) * Framebuffer.Width + x + k] != (on ? Palette[7] : Palette[0])) return false;
    }
  return true;
}

// More different characters in a row than it has glyph bytes to lend are
// painted over their cells; a wide character cut by the view's left edge
// shows its second half.
TEST_F(Render, UnifontCharactersDrawExactlyWhateverTheirNumber) {
  TextFormat.Encoding = TextEncoding::Utf8;
  std::string many, wide = "\xe4\xb8\xad\xe6\x96\x87";  // two wide characters
  for (uint32_t code = 0x410; code < 0x410 + 100; code++) {
    uint8_t bytes[4];
    many.append(reinterpret_cast<char*>(bytes), static_cast<size_t>(EncodeUtf8(code, bytes)));
  }
  SetLines({"x" + many, "x" + wide});
  ViewOrigin = {2 * 256, 0};  // the view starts at cell 2: the first wide character's second half
  PointerPos = {-1 << 20, -1 << 20};
  Cursor = {1, 50};  // off the cells looked at
  Draw(100 * 9, 4 * 16);
  for (int32_t i = 0; i < 98; i++)
    EXPECT_TRUE(ShowsUnifont(9 * i, 0, 0x410 + 1 + static_cast<uint32_t>(i), false)) << "cell " << i;
  EXPECT_TRUE(ShowsUnifont(0, 16, 0x4E2D, true));
  EXPECT_TRUE(ShowsUnifont(9, 16, 0x6587, false));
  EXPECT_TRUE(ShowsUnifont(18, 16, 0x6587, true));
  TextFormat.Encoding = TextEncoding::Cp437;
}

}  // namespace
