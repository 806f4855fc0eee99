#include "platform/display_scale.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "screen_fixture.h"

TEST(DisplayScale, FollowsTheDisplayOrTheSetting) {
  struct Case {
    int Setting, Dpi, Expected;
  };
  const Case cases[] = {
      {0, 96, 1},  {0, 143, 1}, {0, 144, 2}, {0, 192, 2}, {0, 239, 2}, {0, 240, 3},
      {0, 0, 1},   {0, 960, 4}, {2, 96, 2},  {4, 96, 4},  {1, 288, 1}, {5, 192, 2}, {-1, 288, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDisplayScale(c.Setting, c.Dpi), c.Expected) << c.Setting << " " << c.Dpi;
}

// Each pixel of the editor's frame, compared with every device pixel of the
// block it became.
static void ExpectScaled(const std::vector<uint32_t>& source, int width, int height, int scale) {
  std::vector<uint32_t> target(source.size() * scale * scale, 0xDEADBEEF);
  ScalePixels(source.data(), width, height, scale, target.data());
  const int targetWidth = width * scale;
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < targetWidth; ++x)
      ASSERT_EQ(target[static_cast<size_t>(y) * targetWidth + x], source[(y / scale) * width + x / scale])
          << "scale " << scale << " at " << x << "," << y;
}

TEST(DisplayScale, EachPixelBecomesABlock) {
  std::mt19937 random(7);
  for (int scale = 1; scale <= MaxDisplayScale; ++scale)
    for (auto [width, height] : {std::pair{1, 1}, {9, 16}, {37, 5}}) {
      std::vector<uint32_t> frame(width * height);
      for (uint32_t& pixel : frame) pixel = random();
      ExpectScaled(frame, width, height, scale);
    }
}

class DisplayScaleFrames : public ScreenTest {};

TEST_F(DisplayScaleFrames, ADrawnFrameScalesPixelForPixel) {
  SetLines({"int main(void) {", "  return 0;  // \xC9\xCD\xBB", "}"});
  Draw(200, 120);
  const std::vector<uint32_t> frame(Framebuffer.Pixels, Framebuffer.Pixels + 200 * 120);
  for (int scale : {2, 3}) ExpectScaled(frame, 200, 120, scale);
}

TEST(DisplayScale, APointerLandsOnTheCellUnderIt) {
  // At scale 2 a cell is 18 x 32 device pixels: device x 17 is still column
  // 0, x 18 starts column 1; y 63 is row 1, y 64 row 2.
  struct Case {
    int X, Y, Column, Row;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, {17, 31, 0, 0}, {18, 32, 1, 1}, {179, 63, 9, 1}, {180, 64, 10, 2}}) {
    EXPECT_EQ(DesignFromDevice(c.X, 2) / 9, c.Column) << c.X;
    EXPECT_EQ(DesignFromDevice(c.Y, 2) / 16, c.Row) << c.Y;
  }
  EXPECT_EQ(DesignFromDevice(-1, 2), -1);  // left of the client area stays outside it
  EXPECT_EQ(DesignFromDevice(-2, 2), -1);
  EXPECT_EQ(DesignFromDevice(-3, 2), -2);
}

TEST(DisplayScale, SlowMotionAddsUp) {
  int rest = 0, total = 0;
  for (int i = 0; i < 7; ++i) total += ScaleMotion(1, 2, &rest);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(rest, 1);
  for (int i = 0; i < 7; ++i) total += ScaleMotion(-1, 2, &rest);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(ScaleMotion(-5, 3, &rest), -1);
  EXPECT_EQ(rest, -2);
}
