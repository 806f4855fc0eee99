#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/line_gaps.h"
#include "document/text_store.h"
#include "harness.h"

namespace {

// A small document on a block of its own.
class TextStoreTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> block = std::vector<uint8_t>(1 << 16);
  void SetUp() override { AttachStore(block.data(), static_cast<uint32_t>(block.size())); }
  void TearDown() override { AttachStore(nullptr, 0); }

  void Set(const std::vector<std::string>& lines) {
    ResetDocument();
    SetDocumentLines(lines);
  }
  std::vector<std::string> Get() {
    EXPECT_EQ(CheckTextStore(), nullptr);
    return DocumentLines();
  }
};

using Lines = std::vector<std::string>;

// Empty lines hold no byte, so an offset is never theirs; the end of the
// text belongs to the last line, empty or not.
TEST_F(TextStoreTest, TheLineOfAnOffsetPassesOverEmptyLines) {
  struct Case {
    Lines Text;
    int32_t Offset, Line;
  } cases[] = {
      {{"ab", "", "", "cd"}, 0, 0}, {{"ab", "", "", "cd"}, 1, 0}, {{"ab", "", "", "cd"}, 2, 3},
      {{"ab", "", "", "cd"}, 4, 3}, {{"", "", "x"}, 0, 2},        {{"ab", ""}, 2, 1},
      {{""}, 0, 0},
  };
  for (const Case& c : cases) {
    Set(c.Text);
    EXPECT_EQ(LineOfOffset(c.Offset), c.Line) << c.Offset << " in " << c.Text.size() << " lines";
  }
}

TEST_F(TextStoreTest, OpenGapInsertsSpacesClampedToTheLine) {
  Set({"abc", "def"});
  OpenGap(1, 0, 2);
  EXPECT_EQ(Get(), (Lines{"a  bc", "def"}));
  OpenGap(99, 0, 1);  // beyond the end: at the end
  EXPECT_EQ(Get(), (Lines{"a  bc ", "def"}));
  OpenGap(3, 1, 2);  // last line: the end entry moves
  EXPECT_EQ(Get(), (Lines{"a  bc ", "def  "}));
  EXPECT_EQ(LineTable[LineCount], 11);
}

TEST_F(TextStoreTest, GapsWithZeroOrNegativeCountChangeNothing) {
  Set({"abc", "def"});
  for (int count : {0, -1, -100}) {
    OpenGap(1, 0, count);
    CloseGap(1, 0, count);
  }
  EXPECT_EQ(Get(), (Lines{"abc", "def"}));
}

TEST_F(TextStoreTest, CloseGapOfAWholeLineThenJoinRemovesIt) {
  Set({"abc", "def", "ghi"});
  CloseGap(0, 1, 3);
  EXPECT_EQ(Get(), (Lines{"abc", "", "ghi"}));
  JoinLines(0);
  EXPECT_EQ(Get(), (Lines{"abc", "ghi"}));
}

TEST_F(TextStoreTest, SplitLineAtStartAndBeyondEnd) {
  Set({"abc"});
  SplitLine(0, 0);
  EXPECT_EQ(Get(), (Lines{"", "abc"}));
  SplitLine(1, 10);
  EXPECT_EQ(Get(), (Lines{"", "abc", ""}));
  SplitLine(1, 1);
  EXPECT_EQ(Get(), (Lines{"", "a", "bc", ""}));
  JoinLines(1);
  EXPECT_EQ(Get(), (Lines{"", "abc", ""}));
}

TEST_F(TextStoreTest, ResetMakesOneEmptyLine) {
  Set({"abc", "def"});
  ResetDocument();
  EXPECT_EQ(Get(), (Lines{""}));
  EXPECT_EQ(LineTable[1], 0);
}

TEST_F(TextStoreTest, InvariantCheckFindsBrokenTables) {
  Set({"abc", "def"});
  LineTable[1] = 5;
  LineTable[2] = 4;
  EXPECT_NE(CheckTextStore(), nullptr);
  Set({"abc"});
  LineTable[1] = TextCapacity + 1;
  EXPECT_NE(CheckTextStore(), nullptr);
}

TEST_F(TextStoreTest, RoomChecks) {
  Set({"abc"});
  EXPECT_TRUE(TextHasRoom(TextCapacity - 3));
  EXPECT_FALSE(TextHasRoom(TextCapacity - 2));
  EXPECT_TRUE(LinesHaveRoom(MaxLineCount - 1));
  EXPECT_FALSE(LinesHaveRoom(MaxLineCount));
}

}  // namespace
