#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/cell_layout.h"
#include "document/text_format.h"
#include "document/utf8.h"

namespace {

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
int32_t L(const std::string& s) { return static_cast<int32_t>(s.size()); }

// Each test sets the format it reads the bytes in.
class CellLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetTextFormat(); }
  static void Use(TextEncoding encoding, int32_t tabWidth = 8) {
    TextFormat.Encoding = encoding;
    TextFormat.TabWidth = tabWidth;
  }
  static std::vector<uint32_t> Cells(const std::string& s, int32_t first, int32_t count) {
    std::vector<uint32_t> out(static_cast<size_t>(count), 0xDEAD);
    FillCellCodes(U(s), L(s), first, count, out.data());
    return out;
  }
};

TEST(Utf8, DecodesValidSequencesAndRejectsEveryMalformedForm) {
  struct Case {
    std::string Bytes;
    uint32_t Code;
    int32_t Length;
    bool Valid;
  } cases[] = {
      {"a", 'a', 1, true},
      {"\xC3\xA9", 0xE9, 2, true},
      {"\xE2\x82\xAC", 0x20AC, 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"\xC0\xAF", 0xC0, 1, false},          // overlong '/'
      {"\xE0\x80\xAF", 0xE0, 1, false},      // overlong, three bytes
      {"\xED\xA0\x80", 0xED, 1, false},      // a surrogate
      {"\xF4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0xF5, 1, false},
      {"\x80", 0x80, 1, false},              // a lone continuation byte
      {"\xC3", 0xC3, 1, false},              // cut short by the end
      {"\xE2\x82", 0xE2, 1, false},
      {"\xC3(", 0xC3, 1, false},             // not followed by a continuation byte
  };
  for (const Case& c : cases) {
    Utf8Char got = DecodeUtf8(U(c.Bytes), L(c.Bytes));
    EXPECT_EQ(got.Code, c.Code) << c.Bytes;
    EXPECT_EQ(got.Length, c.Length) << c.Bytes;
    EXPECT_EQ(got.Valid, c.Valid) << c.Bytes;
  }
  EXPECT_TRUE(IsValidUtf8(U("plain ascii and caf\xC3\xA9 and \xE2\x82\xAC"), 26));
  EXPECT_FALSE(IsValidUtf8(U("0123456789abcdef\xC3"), 17));  // the cut comes after the fast ASCII words
  EXPECT_FALSE(IsValidUtf8(U("ab\xFF" "cd"), 5));
}

TEST(Utf8, EncodingGivesBackWhatDecodingReads) {
  for (uint32_t code : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu}) {
    uint8_t out[MaxUtf8Bytes];
    int32_t n = EncodeUtf8(code, out);
    ASSERT_GT(n, 0) << code;
    Utf8Char back = DecodeUtf8(out, n);
    EXPECT_TRUE(back.Valid);
    EXPECT_EQ(back.Code, code);
    EXPECT_EQ(back.Length, n);
  }
  uint8_t out[MaxUtf8Bytes];
  EXPECT_EQ(EncodeUtf8(0xD800, out), 0);
  EXPECT_EQ(EncodeUtf8(0x110000, out), 0);
}

TEST(CellWidths, WideCombiningAndPlainCharacters) {
  struct Case {
    uint32_t Code;
    int32_t Cells;
  } cases[] = {{'a', 1}, {0xE9, 1}, {0x301, 0}, {0x20D7, 0}, {0x200B, 0}, {0x4E2D, 2}, {0xAC00, 2},
               {0xFF21, 2}, {0x1F600, 2}, {0x3B1, 1}, {0x2500, 1}, {0xAD, 1}};
  for (const Case& c : cases) EXPECT_EQ(CharacterCells(c.Code), c.Cells) << std::hex << c.Code;
}

TEST_F(CellLayoutTest, ATabFillsUpToTheNextStopFromEveryColumn) {
  for (int32_t width : {8, 4, 1, 16}) {
    Use(TextEncoding::Cp437, width);
    for (int32_t before = 0; before <= 2 * width; before++) {
      std::string line = std::string(static_cast<size_t>(before), 'x') + "\ty";
      int32_t stop = (before / width + 1) * width;
      EXPECT_EQ(CellCount(U(line), L(line)), stop + 1) << width << " " << before;
      EXPECT_EQ(CellOfByte(U(line), L(line), before + 1), stop);
      for (int32_t cell = before; cell < stop; cell++) {
        LaidChar c = CharAtCell(U(line), L(line), cell);
        EXPECT_EQ(c.Byte, before);
        EXPECT_EQ(c.Cell, before);
        EXPECT_EQ(c.Cells, stop - before);
      }
      EXPECT_EQ(CharAtCell(U(line), L(line), stop).Code, 'y');
      EXPECT_EQ(CharBeforeCell(U(line), L(line), stop).Byte, before);
    }
  }
}

TEST_F(CellLayoutTest, Utf8CharactersTakeTheirCells) {
  Use(TextEncoding::Utf8, 4);
  // a, é (2 bytes), 中 (wide, 3 bytes), e + combining acute, TAB, z
  std::string line = "a\xC3\xA9\xE4\xB8\xAD" "e\xCC\x81\tz";
  struct Case {
    int32_t Cell, Byte, Bytes, Start, Cells;
    uint32_t Code;
  } cases[] = {
      {0, 0, 1, 0, 1, 'a'},  {1, 1, 2, 1, 1, 0xE9}, {2, 3, 3, 2, 2, 0x4E2D}, {3, 3, 3, 2, 2, 0x4E2D},
      {4, 6, 3, 4, 1, 'e'},  {5, 9, 1, 5, 3, '\t'}, {7, 9, 1, 5, 3, '\t'},   {8, 10, 1, 8, 1, 'z'},
      {9, 11, 0, 9, 1, ' '}, {12, 14, 0, 12, 1, ' '},
  };
  for (const Case& c : cases) {
    LaidChar got = CharAtCell(U(line), L(line), c.Cell);
    EXPECT_EQ(got.Byte, c.Byte) << c.Cell;
    EXPECT_EQ(got.Bytes, c.Bytes) << c.Cell;
    EXPECT_EQ(got.Cell, c.Start) << c.Cell;
    EXPECT_EQ(got.Cells, c.Cells) << c.Cell;
    EXPECT_EQ(got.Code, c.Code) << c.Cell;
  }
  EXPECT_EQ(CellCount(U(line), L(line)), 9);
  // Every byte of a character, marks included, lies at that character's first cell.
  int32_t cellOf[] = {0, 1, 1, 2, 2, 2, 4, 4, 4, 5, 8, 9, 10, 11};
  for (int32_t byte = 0; byte <= L(line) + 2; byte++) EXPECT_EQ(CellOfByte(U(line), L(line), byte), cellOf[byte]) << byte;
  EXPECT_EQ(Cells(line, 0, 10), (std::vector<uint32_t>{'a', 0xE9, 0x4E2D, 0, 'e', ' ', ' ', ' ', 'z', ' '}));
  EXPECT_EQ(Cells(line, 3, 3), (std::vector<uint32_t>{0, 'e', ' '}));  // starting on a wide character's second cell
}

TEST_F(CellLayoutTest, InvalidBytesAndLoneMarks) {
  // In an 8-bit document every byte is a cell, whatever UTF-8 would make of it.
  Use(TextEncoding::Cp437);
  std::string line = "\xC3\xA9\xFF\xCC\x81";
  EXPECT_EQ(CellCount(U(line), L(line)), 5);
  EXPECT_EQ(Cells(line, 0, 6), (std::vector<uint32_t>{0xC3, 0xA9, 0xFF, 0xCC, 0x81, ' '}));
  // In a UTF-8 document an invalid byte is one cell of its own and a mark at
  // the line's start has no character to draw over: it takes a cell.
  Use(TextEncoding::Utf8);
  line = "\xCC\x81x\xFF\xC3";
  EXPECT_EQ(CellCount(U(line), L(line)), 4);
  EXPECT_EQ(Cells(line, 0, 4), (std::vector<uint32_t>{0x301, 'x', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(CharAtCell(U(line), L(line), 2).Bytes, 1);
}

TEST_F(CellLayoutTest, PlainLinesAreTheirBytes) {
  Use(TextEncoding::Utf8);
  std::string line = "int main() { return 0; }";
  EXPECT_TRUE(IsDirectRun(U(line), L(line)));
  EXPECT_EQ(CellCount(U(line), L(line)), L(line));
  EXPECT_EQ(CharBeforeCell(U(line), L(line), 30).Byte, 29);  // a space beyond the end
  EXPECT_FALSE(IsDirectRun(U("a\tb"), 3));
  EXPECT_FALSE(IsDirectRun(U("\xC3\xA9"), 2));
  Use(TextEncoding::Cp437);
  EXPECT_TRUE(IsDirectRun(U("\xC3\xA9"), 2));
}

}  // namespace
