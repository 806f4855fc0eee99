// Golden images: frames the eye judges, compared pixel for pixel with the
// PNGs in tests/golden/. On a mismatch the actual frame and a difference
// picture are written to golden-actual/ in the working folder (the build
// folder under ctest).
//
// To accept an intended change, rewrite the goldens and look at them:
//   YOZ_UPDATE_GOLDEN=1 build/native/yoz_tests --gtest_filter='Golden*'
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "app/frame.h"
#include "dialogs/line_style_picker.h"
#include "driver/driver.h"
#include "editing/cursor.h"
#include "document/text_format.h"
#include "editing/line_draw.h"
#include "document/file_names.h"
#include "screen/gutter.h"
#include "screen_fixture.h"

namespace {

struct Image {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0x00RRGGBB
};

// Reads an 8-bit RGB or RGBA PNG; false when it cannot.
bool ReadPng(const std::string& path, Image* image) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_strip_16(png);
  png_set_palette_to_rgb(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  image->Width = static_cast<int>(png_get_image_width(png, info));
  image->Height = static_cast<int>(png_get_image_height(png, info));
  size_t channels = png_get_channels(png, info);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  image->Pixels.assign(static_cast<size_t>(image->Width) * image->Height, 0);
  for (int y = 0; y < image->Height; y++) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < image->Width; x++) {
      const png_byte* p = &row[x * channels];
      image->Pixels[static_cast<size_t>(y) * image->Width + x] =
          channels >= 3 ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] << 16 | p[0] << 8 | p[0]);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(file);
  return true;
}

std::string GoldenPath(const std::string& name) { return std::string(YOZ_SOURCE_DIR) + "/tests/golden/" + name + ".png"; }

// Compares the framebuffer with the golden image `name`, pixel for pixel.
void ExpectGolden(const std::string& name) {
  ASSERT_NE(Framebuffer.Pixels, nullptr);
  int w = Framebuffer.Width, h = Framebuffer.Height;
  if (getenv("YOZ_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(GoldenPath(name).c_str(), Framebuffer.Pixels, w, h));
    return;
  }
  Image golden;
  ASSERT_TRUE(ReadPng(GoldenPath(name), &golden)) << "no golden " << GoldenPath(name);
  int differing = 0;
  std::vector<uint32_t> diff(static_cast<size_t>(w) * h, 0);
  bool sameSize = golden.Width == w && golden.Height == h;
  for (size_t i = 0; sameSize && i < diff.size(); i++) {
    bool same = golden.Pixels[i] == Framebuffer.Pixels[i];
    differing += !same;
    diff[i] = same ? (Framebuffer.Pixels[i] >> 2 & 0x3F3F3F) : 0xFF0000;
  }
  if (sameSize && differing == 0) return;
  mkdir("golden-actual", 0777);
  std::string actual = "golden-actual/" + name + ".png", diffPath = "golden-actual/" + name + "-diff.png";
  WritePng(actual.c_str(), Framebuffer.Pixels, w, h);
  if (sameSize) WritePng(diffPath.c_str(), diff.data(), w, h);
  ADD_FAILURE() << name << ": " << (sameSize ? std::to_string(differing) + " pixels differ" : "size differs: golden " +
                     std::to_string(golden.Width) + "x" + std::to_string(golden.Height) + ", frame " +
                     std::to_string(w) + "x" + std::to_string(h))
                << "; actual frame in " << actual << ". If the change is intended: YOZ_UPDATE_GOLDEN=1 yoz_tests "
                << "--gtest_filter='Golden*'";
}

// Some source text to draw under the other elements.
const std::vector<std::string> SourceLines = {
    "#include <stdio.h>",
    "",
    "int main(void) {",
    "  int total = 0;",
    "  for (int i = 1; i <= 10; i++)",
    "    total += i * i;",
    "  printf(\"%d\\n\", total);",
    "  return 0;",
    "}",
};

using Golden = ScreenTest;

TEST_F(Golden, AllGlyphsInASixteenBySixteenGrid) {
  std::vector<std::string> lines;
  for (int row = 0; row < 16; row++) {
    std::string line;
    // Byte 9 is a TAB in the text, which shows as the blanks up to its
    // tab stop: its cell shows a space instead.
    for (int column = 0; column < 16; column++) line += 16 * row + column == '\t' ? ' ' : static_cast<char>(16 * row + column);
    lines.push_back(line);
  }
  SetLines(lines);
  Draw(16 * 9, 17 * 16);  // the status line takes the 17th row
  ExpectGolden("glyphs");
}

// Frames one row of a panel: " ║ " text padded to `inner` cells "║ ".
std::string PanelRow(const std::string& text, size_t inner) {
  size_t cells = 0;
  for (char c : text) cells += c != '\r';
  return " \xBA " + text + std::string(inner - cells, ' ') + "\xBA \n";
}

TEST_F(Golden, PanelWithAFieldAndHotKeysOverText) {
  SetLines(SourceLines);
  const size_t inner = 30;
  std::string edge(inner + 1, '\xCD');
  std::string text = " \xC9" + edge + "\xBB \n" + PanelRow("Find what: \xB3hello world", inner) +
                     PanelRow("\rOK  \rCancel  \rHelp", inner) + " \xC8" + edge + "\xBC \n";
  ShowPanel(text.c_str(), EditorMode::FindField);
  size_t field = text.find("hello");
  Panel.FieldRange = {static_cast<int32_t>(field), static_cast<int32_t>(field + 18)};
  Panel.Caret = static_cast<int32_t>(field + 5);
  Frame.Clock.Milliseconds = 128;  // the caret's visible phase
  PointerPos = {2 * 256 + 128, 1 * 256 + 64};
  Draw(360, 160);
  ExpectGolden("panel");
}

TEST_F(Golden, TheThreeHighlightShapes) {
  struct Case {
    const char* Name;
    TextPosition Anchor, End;
    int32_t ColumnBlock;
  };
  const Case cases[] = {
      {"highlight_span", {2, 2}, {2, 5}, 0},
      {"highlight_lines", {1, 9}, {3, 4}, 0},
      {"highlight_column", {2, 14}, {5, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetLines(SourceLines);
    Highlight = {c.Anchor, c.End, HighlightFixed, c.ColumnBlock};
    Draw(270, 112);
    ExpectGolden(c.Name);
  }
}

// TABs show as the blanks up to the next stop of 8: leading TABs, TABs
// that align comments after code, a TAB of one cell before a stop, and a
// span and a column block drawn over TAB cells.
TEST_F(Golden, TabIndentedText) {
  const std::vector<std::string> tabbed = {
      "#define ONE\t1",
      "struct s {",
      "\tint\ta;\t/* first */",
      "\tchar\t*name;\t/* second */",
      "};",
      "1234567\tx\t\ty",
      "\tif (a) {",
      "\t\treturn b;",
      "\t}",
  };
  const struct {
    const char* Name;
    TextPosition Anchor, End;
    int32_t ColumnBlock;
  } cases[] = {{"tabs", {0, 0}, {0, 0}, -1}, {"tabs_span", {2, 8}, {2, 20}, 0}, {"tabs_column", {2, 4}, {7, 12}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetLines(tabbed);
    if (c.ColumnBlock >= 0) Highlight = {c.Anchor, c.End, HighlightFixed, c.ColumnBlock};
    Draw(300, 160);
    ExpectGolden(c.Name);
  }
}

TEST_F(Golden, ViewAtFractionalOffsets) {
  SetLines(SourceLines);
  Display.ShowLineLength = 1;
  ViewOrigin = {2 * 256 + 100, 2 * 256 + 200};  // 3 pixels left, 12 pixels up
  Cursor = {5, 6};
  Modes.OvertypeMode = 1;
  Frame.Clock.Milliseconds = 128;
  PointerPos = {3 * 256 + 128, 2 * 256 + 64};
  Draw(200, 100);
  ExpectGolden("fractional_view");
}

// Moves the pen along `path` (L R U D) from `start` in line-draw `style`.
void DrawPath(int style, TextPosition start, const char* path) {
  Modes.LineDrawMode = static_cast<uint8_t>(style);
  Cursor = start;
  for (const char* p = path; *p; p++)
    LineDrawStep(*p == 'L' ? DirLeft : *p == 'R' ? DirRight : *p == 'U' ? DirUp : DirDown);
}

// A box in each style, split in four by a cross; under each a single line
// crosses a double one and a double line a single one. Every arm must meet
// its neighbour's without a gap or a step.
TEST_F(Golden, LineDrawingInTheFourStyles) {
  SetLines(std::vector<std::string>(9));
  for (int style = 1; style <= 4; style++) {
    int32_t left = 1 + 11 * (style - 1);
    DrawPath(style, {1, left}, "RRRRRRRRDDDDLLLLLLLLUUUU");
    DrawPath(style, {3, left}, "RRRRRRRR");
    DrawPath(style, {1, left + 4}, "DDDD");
  }
  DrawPath(4, {7, 1}, "RRRRRRRR");
  DrawPath(1, {6, 5}, "DD");
  DrawPath(1, {7, 12}, "RRRRRRRR");
  DrawPath(4, {6, 16}, "DD");
  DrawPath(2, {7, 23}, "RRRRRRRR");
  DrawPath(3, {6, 27}, "DD");
  Draw(46 * 9, 10 * 16);
  ExpectGolden("line_draw_styles");
}

TEST_F(Golden, TheLineStylePicker) {
  SetLines(SourceLines);
  LineDrawModeKey(0);
  Draw(360, 256);
  ExpectGolden("line_draw_picker");
}

// A UTF-8 document: accented Latin, Greek, Cyrillic, box drawing beside
// text, a line of Chinese (two cells a character) and an emoji (beyond the
// plane: the replacement glyph over its two cells).
TEST_F(Golden, AUtf8Screen) {
  TextFormat.Encoding = TextEncoding::Utf8;
  SetLines({
      "Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, na\u00efve se\u00f1or, \u0141\u00f3d\u017a, \u0159\u0161\u0148",
      "\u0391\u03b8\u03ae\u03bd\u03b1 \u03b1\u03b2\u03b3 \u03a9\u03c9 \u2014 \u041c\u043e\u0441\u043a\u0432\u0430 \u0436\u0451\u0449",
      "\u250c\u2500\u2500\u252c\u2500\u2500\u2510 \u2554\u2550\u2557",
      "\u2502ab\u2502cd\u2502 \u2551x\u2551 \u2192 \u20ac5",
      "\u2514\u2500\u2500\u2534\u2500\u2500\u2518 \u255a\u2550\u255d",
      "\u4e2d\u6587\u5b57\u7b26 \u65e5\u672c\u8a9e \ud55c\uad6d\uc5b4|",
      "smile \U0001F600 end",
  });
  Draw(44 * 9, 8 * 16);
  TextFormat.Encoding = TextEncoding::Cp437;
  ExpectGolden("utf8_screen");
}

}  // namespace

// Coloured source files with the line-number column: a C file with its
// in-line makefile in `#if 0`, a Python file and a makefile.
TEST_F(Golden, ColouredSourceFiles) {
  struct Case {
    const char* golden;
    const char* path;
    std::vector<std::string> lines;
  } cases[] = {
      {"coloured_c", "/src/hello.c",
       {"#if 0", "hello.exe: hello.c", "  cl /O2 hello.c", "#endif", "#include <stdio.h>", "",
        "/* Squares, added up. */", "int main(void) {", "  int total = 0x10;  // start",
        "  for (int i = 1; i <= 10; i++) total += i * i;", "  printf(\"%d\\n\", total);", "  return 0;", "}"}},
      {"coloured_python", "/src/sums.py",
       {"#!/usr/bin/env python3", "\"\"\"Squares,", "added up.\"\"\"", "import sys", "", "def total(n):",
        "    return sum(i * i for i in range(1, n + 1))  # 1..n", "", "if __name__ == '__main__':",
        "    print(total(int(sys.argv[1]) if len(sys.argv) > 1 else 10), 3.5e2)"}},
      {"coloured_makefile", "/src/Makefile",
       {"# Builds hello.", "CC := gcc", "CFLAGS = -O2 -Wall", "", "hello: hello.o util.o",
        "  $(CC) $(CFLAGS) -o $@ $^", "", "ifeq ($(DEBUG),1)", "CFLAGS += -g", "endif", "", ".PHONY: clean",
        "clean:", "  rm -f hello *.o"}},
  };
  for (const Case& c : cases) {
    snprintf(CurrentFileName, sizeof CurrentFileName, "%s", c.path);
    SetLines(c.lines);
    Gutter.Shown = 1;
    Cursor = {2, 0};  // its line's number brighter
    Draw(60 * 9, 15 * 16);
    ExpectGolden(c.golden);
  }
}
