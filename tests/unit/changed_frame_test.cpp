// Frames that redraw only the rows that changed: what the window shows after
// each present must be, pixel for pixel, the whole frame drawn from scratch.
#include <random>

#include "app/modes.h"
#include "document/file_names.h"
#include "document/status_message.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "screen/gutter.h"
#include "screen_fixture.h"

namespace {

using ChangedFrames = ScreenTest;

// The whole frame drawn anew into a canvas of its own, with the FPS counter
// folded from the same average as the frame it is compared with.
std::vector<uint32_t> WholeFrame(int32_t width, int32_t height, float fpsBefore) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0x123456);
  float fpsAfter = Display.FpsAverage;
  Display.FpsAverage = fpsBefore;
  EXPECT_TRUE(DrawFrame({pixels.data(), width, height, width}, {Frame.Clock.Milliseconds, Frame.Clock.Duration}));
  EXPECT_EQ(Display.FpsAverage, fpsAfter);
  return pixels;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); i++) count += a[i] != b[i];
  return count;
}

// Random steps of everything that shows: typing, the cursor, whole-line and
// sub-cell views, the highlight, the pointer, panels, messages, the blink,
// the modes and display toggles, and now and then another window size.
TEST_F(ChangedFrames, EveryPresentLeavesTheWindowAsAWholeFrameWouldDrawIt) {
  Headless.KeepScreen = true;
  snprintf(CurrentFileName, sizeof CurrentFileName, "%s", "/src/box.c");  // coloured
  SetLines({"int main(void) {", "  return 0;", "}", "\xDA\xC4\xC4\xBF box", std::string(120, 'w')});
  std::mt19937 random(29);
  auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  int32_t width = 301, height = 203;
  Frame.Clock = {1.0, 0, 0.016};
  for (int step = 0; step < 1500; step++) {
    switch (pick(16)) {
      case 0: TypeCharacter(static_cast<uint8_t>('a' + pick(26))); break;
      case 1: Cursor = {pick(LineCount), pick(40)}; break;  // the cursor stays within the lines
      case 2: ViewOrigin = {pick(6) * 256, pick(4) * 256}; break;
      case 3: ViewOrigin = {pick(6 * 256), pick(4 * 256)}; break;  // a glide between cells
      case 4: Highlight = {{pick(6), pick(30)}, {pick(6), pick(30)}, HighlightFixed, static_cast<uint8_t>(pick(2))}; break;
      case 5: Highlight.State = HighlightNone; break;
      case 6: PointerPos = {pick(20 * 256), pick(40 * 256)}; break;
      case 7: ShowInfoPanel(pick(2) ? " \xC9\xCD\xCD\xBB \n \xBA\rok\xBA \n \xC8\xCD\xCD\xBC " : " a longer panel row \n b \n"); break;
      case 8: ClosePanel(); break;
      case 9: ShowStatusMessage(pick(2) ? "Saved" : "Not found: abc"); break;
      case 10: ClearStatusMessage(); break;
      case 11: Frame.Clock.Milliseconds += pick(300); break;  // the cursor blinks
      case 12: Modes.OvertypeMode ^= 1; break;
      case 13:
        Display.ShowLineLength ^= pick(4) == 0;
        Display.Spooky ^= pick(4) == 0;
        Gutter.Shown ^= pick(4) == 0;  // the number column: unshifted cells beside shifted ones
        break;
      case 14: Display.ShowFps ^= pick(3) == 0; break;
      case 15:
        if (pick(4) == 0) {
          width = 40 + pick(400);
          height = 20 + pick(300);
        }
        break;
    }
    float fpsBefore = Display.FpsAverage;
    Draw(width, height);
    ASSERT_NE(Framebuffer.Pixels, nullptr);
    std::vector<uint32_t> framebuffer(Framebuffer.Pixels, Framebuffer.Pixels + Framebuffer.Width * Framebuffer.Height);
    std::vector<uint32_t> whole = WholeFrame(width, height, fpsBefore);
    ASSERT_EQ(Differing(framebuffer, whole), 0) << "step " << step;
    ASSERT_EQ(Differing(Headless.Screen, whole), 0) << "step " << step;
  }
}

// The total of the rows a frame presented.
int32_t PresentedRows(const FrameChange& change) {
  int32_t rows = 0;
  for (int32_t i = 0; i < change.Count; i++) rows += change.Bands[i].Bottom - change.Bands[i].Top;
  return rows;
}

TEST_F(ChangedFrames, AKeyRedrawsItsOwnRowAndTheStatusLineAndAnUnchangedFrameNothing) {
  SetLines({"first line", "second line", "third line"});
  Frame.Clock = {1.0, 0, 0.016};
  Draw(1920, 1080);
  FrameTime time{Frame.Clock.Milliseconds, Frame.Clock.Duration};
  FrameChange change{};
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), time, &change));
  EXPECT_EQ(change.Count, 0);

  Cursor = {1, 3};
  TypeCharacter('x');
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), time, &change));
  ASSERT_EQ(change.Count, 2);
  // The line typed in, from the new character to the line's end ("secxond
  // line"), the cursor's old and new cells inside that.
  EXPECT_EQ(change.Bands[0].Top, 16);
  EXPECT_EQ(change.Bands[0].Bottom, 32);
  EXPECT_EQ(change.Bands[0].Left, 3 * 9);
  EXPECT_EQ(change.Bands[0].Right, 12 * 9);
  // The status line's column moved: the bottom row stands across two grid
  // rows of a window 67.5 cells high.
  EXPECT_EQ(change.Bands[1].Top, 1056);
  EXPECT_EQ(change.Bands[1].Bottom, 1080);
  // Only a few cells of the status text, which stands at the right.
  EXPECT_GT(change.Bands[1].Left, 1600);
  EXPECT_LE(change.Bands[1].Right - change.Bands[1].Left, 4 * 9);

  // Another canvas, a forgotten frame, a glide between cells: all of it.
  ViewOrigin = {40, 0};
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), time, &change));
  EXPECT_EQ(PresentedRows(change), 1080);
  ForgetDrawnFrame();
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), time, &change));
  EXPECT_EQ(PresentedRows(change), 1080);
}

// The cursor's blink shows and hides one overlay call: only the cursor's
// row is presented, not the pointer dot or the FPS counter drawn after it.
TEST_F(ChangedFrames, ABlinkPresentsOnlyTheCursorsRow) {
  SetLines({"first line", "second line", "third line"});
  Cursor = {2, 4};
  PointerPos = {100 * 256, 40 * 256};  // the dot in grid row 40
  Display.ShowFps = true;
  Frame.Clock = {1.0, 0, 0.016};
  Draw(1920, 1080);
  FrameChange change{};
  Display.FpsAverage = 0.016f;
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), {0, 0.016}, &change));  // the counter's figure settles
  for (int32_t milliseconds : {128, 256, 384, 512}) {
    SCOPED_TRACE(milliseconds);
    Display.FpsAverage = 0.016f;  // the counter shows the same figure
    ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), {milliseconds, 0.016}, &change));
    ASSERT_EQ(change.Count, 1);
    EXPECT_EQ(change.Bands[0].Top, 2 * 16);
    EXPECT_EQ(change.Bands[0].Bottom, 3 * 16);
  }
}

// Far more changed rows than bands: the bands are joined over the smallest
// gaps, and every changed row stays inside one.
TEST_F(ChangedFrames, ManyChangedRowsJoinIntoAtMostEightBandsThatCoverThemAll) {
  std::vector<std::string> lines(60, "line");
  SetLines(lines);
  Frame.Clock = {1.0, 0, 0.016};
  Draw(200, 60 * 16);
  std::vector<int32_t> changed = {0, 2, 3, 9, 10, 20, 30, 31, 40, 44, 50, 52, 55};
  for (int32_t line : changed) {
    Cursor = {line, 0};
    TypeCharacter('#');
  }
  Cursor = {0, 0};
  FrameChange change{};
  ASSERT_TRUE(DrawChangedFrame(FrameCanvas(), {Frame.Clock.Milliseconds, Frame.Clock.Duration}, &change));
  ASSERT_EQ(change.Count, MaxChangedBands);
  for (int32_t i = 1; i < change.Count; i++) EXPECT_GT(change.Bands[i].Top, change.Bands[i - 1].Bottom);
  for (int32_t line : changed) {
    bool covered = false;
    for (int32_t i = 0; i < change.Count; i++)
      covered |= change.Bands[i].Top <= 16 * line && 16 * line + 16 <= change.Bands[i].Bottom;
    EXPECT_TRUE(covered) << line;
  }
  EXPECT_LT(PresentedRows(change), 60 * 16);
}

}  // namespace
