// The normal-mode handler driven directly: key events go into the Input.KeyQueue
// and one call of the handler is one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/frame.h"
#include "input/input.h"
#include "document/title.h"
#include "document/edit.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "app/normal_mode.h"
#include "core_fixture.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "screen/viewport.h"

namespace {

constexpr uint32_t Shift = KeyLeftShift, Ctrl = KeyLeftCtrl, Alt = KeyLeftAlt;

uint32_t Key(int code, uint32_t modifiers = 0, uint8_t character = 0) {
  return static_cast<uint32_t>(code) << 8 | modifiers | character;
}

class NormalModeTest : public CoreTest {
 protected:

  void Set(const std::vector<std::string>& lines) { SetDocumentLines(lines); }
  std::string Line(int32_t line) { return DocumentLine(line); }
  void Queue(uint32_t event) {
    Input.KeyQueue.Events[Input.KeyQueue.Write] = event;
    Input.KeyQueue.Write = (Input.KeyQueue.Write + 1) & 0xFF;
  }
  void Frame() {
    InputSnapshotReadLimit();
    NormalModeKeys();
  }
};

TEST_F(NormalModeTest, ThePendingCharacterIsTypedOnceAltIsUp) {
  Set({"bc"});
  Highlight.State = HighlightFixed;
  Modes.PendingCharCode = 65;
  Input.KeyDownState[0xB8] = 1;  // right Alt still held: it waits
  Frame();
  EXPECT_EQ(Line(0), "bc");
  EXPECT_EQ(Modes.PendingCharCode, 65);
  Input.KeyDownState[0xB8] = 0;
  Frame();
  EXPECT_EQ(Line(0), "Abc");
  EXPECT_EQ(Cursor.Column, 1);
  EXPECT_EQ(Highlight.State, HighlightNone);
  EXPECT_EQ(Modes.PendingCharCode, -1);
  EXPECT_EQ(Modified, 1);
  for (int code : {9, 256, 300}) {
    Modes.PendingCharCode = code;
    Frame();
    EXPECT_EQ(Line(0), "Abc") << code;
    EXPECT_EQ(Modes.PendingCharCode, -1);
  }
}

TEST_F(NormalModeTest, AShiftedMoveFromAFixedHighlightKeepsItsColumnBlockFlag) {
  Set({"abcdef", "ghijkl"});
  Highlight = {{0, 0}, {1, 3}, HighlightFixed, 1};
  Cursor = {1, 3};
  Queue(Key(0xCD, Shift));
  Frame();
  EXPECT_EQ(Highlight.State, HighlightExtending);
  EXPECT_EQ(Highlight.ColumnBlock, 1);
  EXPECT_EQ(Highlight.Anchor.Line, 1);
  EXPECT_EQ(Highlight.Anchor.Column, 3);
  EXPECT_EQ(Highlight.End.Column, 4);

  Highlight.State = HighlightNone;  // a new Highlight starts as a line block
  Queue(Key(0xCB, Shift));
  Frame();
  EXPECT_EQ(Highlight.ColumnBlock, 0);
  EXPECT_EQ(Highlight.Anchor.Column, 4);
  EXPECT_EQ(Highlight.End.Column, 3);
}

TEST_F(NormalModeTest, ViewScrollsGoToWholeLines) {
  std::vector<std::string> lines(100, "x");
  Set(lines);
  Cursor = {20, 0};
  struct Case {
    int32_t From;
    uint32_t Event;
    int32_t To;
  };
  const Case cases[] = {
      {300, Key(0xC8, Ctrl), 256},  // between lines: to the start of the current one
      {256, Key(0xC8, Ctrl), 0},
      {100, Key(0xC8, Ctrl), 0},
      {300, Key(0xD0, Ctrl), 512},  // to the next whole line
      {255, Key(0xD0, Ctrl), 256},
  };
  for (const Case& c : cases) {
    ViewOrigin.Line = c.From;
    Queue(c.Event);
    Frame();
    EXPECT_EQ(ViewOrigin.Line, c.To) << c.From;
  }
}

TEST_F(NormalModeTest, EnterIsRefusedWhenTheLineTableIsFull) {
  std::vector<ByteRun> empty(static_cast<size_t>(MaxLineCount) - 1, ByteRun{nullptr, 0});
  ASSERT_TRUE(SetDocumentText(empty.data(), static_cast<int32_t>(empty.size())));
  Cursor = {5, 0};
  Queue(Key(0x1C, 0, 13));
  Frame();
  EXPECT_EQ(LineCount, MaxLineCount);
  EXPECT_TRUE(Headless.Messages.empty());
  Modified = 0;

  Queue(Key(0x1C, 0, 13));
  Queue(Key(0x9C, Ctrl, 10));
  Frame();
  EXPECT_EQ(LineCount, MaxLineCount);
  EXPECT_EQ(CheckTextStore(), nullptr);
  EXPECT_EQ(Cursor.Line, 6);
  EXPECT_EQ(Cursor.Column, 0);
  EXPECT_EQ(Modified, 0);
  ASSERT_EQ(Headless.Messages.size(), 2u);
  EXPECT_EQ(Headless.Messages[0].first, "Yoz");
  EXPECT_EQ(Headless.Messages[0].second,
            "The document is full: it may hold at most 4194303 lines. The edit was not made.");
}

// Long random key streams: after every frame the store keeps its
// invariants and the Cursor stands on an existing line.
TEST_F(NormalModeTest, RandomKeyStreamsKeepTheStoreSound) {
  struct Binding {
    int Code;
    uint8_t Character;
  };
  static constexpr Binding Keys[] = {
      {0x0E, 8},  {0x0F, 9},  {0x15, 'y'}, {0x1A, '['}, {0x1B, ']'}, {0x1C, 13}, {0x9C, 13}, {0x43, 0},
      {0x44, 0},  {0xC7, 0},  {0xC8, 0},   {0xC9, 0},   {0xCB, 0},   {0xCD, 0},  {0xCF, 0},  {0xD0, 0},
      {0xD1, 0},  {0xD2, 0},  {0xD3, 0},   {0xCB, 0},   {0xCD, 0},   {0xC8, 0},  {0xD0, 0},  {0xD3, 0},
      {0x0E, 8},  {0x0E, 8},  {0x15, 'y'}, {0xD3, 0},
  };
  std::mt19937 random(20240611);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  int32_t mostLines = 0;
  size_t refusals = 0;
  for (int frame = 0; frame < 100000; frame++) {
    int count = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < count; i++) {
      uint32_t modifiers = (chance(25) ? Shift : 0) | (chance(12) ? Ctrl : 0) | (chance(6) ? Alt : 0);
      if (chance(30)) {
        uint8_t character = static_cast<uint8_t>(chance(20) ? ' ' : 33 + random() % 223);
        Queue(Key(0x1E, modifiers, character));
      } else {
        const Binding& key = Keys[random() % std::size(Keys)];
        uint8_t character = key.Character;
        if (modifiers & Ctrl) character = character >= 'a' ? static_cast<uint8_t>(character & 0x1F) : 0;
        Queue(Key(key.Code, modifiers, character));
      }
    }
    if (chance(3)) Modes.PendingCharCode = static_cast<int32_t>(random() % 300);
    if (chance(2)) {  // the mouse may put the Cursor at any column
      Cursor.Column = static_cast<int32_t>(random() % (chance(5) ? 40000 : 300));
    }
    if (frame % 1500 == 0) {  // a fresh document now and then, as loading gives
      Set({"int main()", "{", "    return 0;", "}"});
      Cursor = {0, 0};
    }
    Frame();

    ASSERT_EQ(CheckTextStore(), nullptr) << "frame " << frame;
    ASSERT_GE(Cursor.Line, 0);
    ASSERT_LT(Cursor.Line, LineCount);
    ASSERT_GE(Cursor.Column, 0);
    mostLines = std::max(mostLines, LineCount);
    refusals = Headless.Messages.size();
  }
  // The streams reached both many lines and a full text.
  EXPECT_GT(mostLines, 50);
  EXPECT_GT(refusals, 0u);
}

}  // namespace
