#include <gtest/gtest.h>

#include <vector>

#include "app/frame.h"
#include "input/input.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "screen/render.h"
#include "screen/viewport.h"

namespace {

// The view step on its own, over a document of empty lines, in an
// 800 x 600 window (89 columns and 38 rows visible, partial ones included).
class ViewportTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> block = std::vector<uint8_t>(1 << 16);
  void SetUp() override {
    ResetHeadless();
    ResetAllState();
    AttachStore(block.data(), static_cast<uint32_t>(block.size()));
    SetDocumentLines(std::vector<std::string>(500));
    Headless.PointerX = 400;  // over the window, no button: the cursor leads
    Headless.PointerY = 300;
  }
  void TearDown() override { AttachStore(nullptr, 0); }

  // One turn as the main loop makes it; returns whether the picture moved.
  bool Turn() {
    bool moved = UpdateViewport();
    InputClearMouseSums();
    InputEndFrame();
    return moved;
  }
  // Turns until the view stands still; returns the turns it moved in.
  int Settle() {
    for (int moving = 0; moving < 1000; moving++) {
      SubCell before = ViewOrigin;
      Turn();
      if (before.Column == ViewOrigin.Column && before.Line == ViewOrigin.Line) return moving;
    }
    return -1;
  }
};

TEST_F(ViewportTest, CursorJumpsScrollOverSeveralTurnsToTheMarginsExactly) {
  struct Case {
    int32_t Line, Column, StartLine, StartColumn, Line0, Column0;
  } cases[] = {
      // below view row 34: the cursor ends on view row 34 (Visible.Rows - 4)
      {100, 0, 0, 0, (100 + 4 - 38) * 256, 0},
      // above view row 4: the cursor ends on view row 4
      {50, 0, 20000, 0, (50 - 4) * 256, 0},
      // near the top the view stops at line 0
      {2, 0, 20000, 0, 0, 0},
      // columns alike; at column 0 the origin settles at exactly 0
      {0, 200, 0, 0, 0, (200 + 4 - 89) * 256},
      {0, 0, 0, 12345, 0, 0},
      {0, 30, 0, 777776, 0, (30 - 4) * 256},
  };
  for (const Case& c : cases) {
    ViewOrigin = {c.StartColumn, c.StartLine};
    Cursor = {c.Line, c.Column};
    int moving = Settle();
    EXPECT_GT(moving, 2) << c.Line << "," << c.Column;
    EXPECT_EQ(ViewOrigin.Line, c.Line0) << c.Line;
    EXPECT_EQ(ViewOrigin.Column, c.Column0) << c.Column;
    EXPECT_EQ(Cursor.Line, c.Line);  // the view never moves the cursor
  }
}

TEST_F(ViewportTest, EachTurnCoversAboutAQuarterAndMayPassTheMarginByUnderASixteenth) {
  ViewOrigin = {0, 5};  // off the 1/16 grid: the last step may overshoot
  Cursor = {100, 0};
  int32_t target = (100 + 4 - 38) * 256, before = ViewOrigin.Line;
  Turn();
  int32_t d = target - before;
  EXPECT_EQ(ViewOrigin.Line - before, 16 * ((d >> 6) + 1));
  Settle();
  EXPECT_GE(ViewOrigin.Line, target);
  EXPECT_LT(ViewOrigin.Line, target + 16);
  EXPECT_FALSE(Turn());  // settled: the loop may idle
}

TEST_F(ViewportTest, AHugeCursorColumnStopsTheViewWithoutOverflow) {
  Cursor = {0, 100000000};
  Settle();
  EXPECT_EQ(ViewOrigin.Column, (0x7FFF00 + 4 - 89) * 256);
  Cursor = {0, 0};
  Settle();
  EXPECT_EQ(ViewOrigin.Column, 0);
}

TEST_F(ViewportTest, MotionPendingFollowsThePixelNotTheSubCell) {
  // A column is 9 pixels: 200/256 and 216/256 of one fall on pixel 7.
  ViewOrigin = {200, 0};
  Cursor = {0, 86};
  EXPECT_FALSE(Turn());
  EXPECT_EQ(ViewOrigin.Column, 216);
  EXPECT_TRUE(Turn());  // 232/256: pixel 8
  EXPECT_EQ(ViewOrigin.Column, 232);
}

}  // namespace

// The system pointer is shown, hidden, confined, freed and moved only when
// its state changes, never as a matter of course each turn: on a real
// display each of these calls is a round trip to the window server.
TEST_F(ViewportTest, SystemPointerCallsComeOnlyWithAChange) {
  struct Step {
    const char* name;
    void (*change)();
    void (*eachTurn)();
    int calls;  // over five turns
  };
  const Step steps[] = {
      {"resting over the window", [] {}, [] {}, 0},
      {"moved off the window: shown", [] { Headless.PointerX = -5; }, [] {}, 1},
      {"back over it: hidden", [] { Headless.PointerX = 400; }, [] {}, 1},
      {"left button held and moving: confined once",
       [] { InputRawMouse(true, 0, 0, 0x1); }, [] { InputRawMouse(true, 8, 4, 0); }, 1},
      {"released: freed and put at the red cell", [] { InputRawMouse(true, 0, 0, 0x2); }, [] {}, 2},
      {"another program active: shown", [] { InputActivate(0); }, [] {}, 1},
      {"active again over the window: hidden", [] { InputActivate(1); }, [] {}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Headless.PointerCalls = 0;
    step.change();
    for (int turn = 0; turn < 5; turn++) {
      step.eachTurn();
      Turn();
    }
    EXPECT_EQ(Headless.PointerCalls, step.calls);
  }
}

