// A fixture for drawing frames in-process: a document set line by line, a
// client size, and readers for the framebuffer it leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "document/text_store.h"
#include "harness.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "screen/panel.h"
#include "screen/render.h"
#include "screen/viewport.h"

class ScreenTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> block;

  void SetUp() override {
    DeleteFramebuffer();
    ResetHeadless();
    ResetAllState();
    block.assign(1 << 20, 0);
    AttachStore(block.data(), static_cast<uint32_t>(block.size()));
    ResetDocument();
    BuildFontTables();
    PointerPos = {-1 << 20, -1 << 20};  // off the window: no pointer cell or dot
  }
  void TearDown() override {
    DeleteFramebuffer();
    AttachStore(nullptr, 0);
  }

  // Makes the document exactly these lines.
  void SetLines(const std::vector<std::string>& lines) {
    SetDocumentLines(lines);
    ASSERT_EQ(CheckTextStore(), nullptr);
  }

  void Draw(int32_t width, int32_t height) {
    Input.ClientWidth = width;
    Input.ClientHeight = height;
    DrawAndPresentFrame();
  }

  // The framebuffer as a canvas to draw into directly.
  Canvas FrameCanvas() const { return {Framebuffer.Pixels, Framebuffer.Width, Framebuffer.Height, Framebuffer.Width}; }

  uint32_t Pixel(int32_t x, int32_t y) const { return Framebuffer.Pixels[y * Framebuffer.Width + x]; }

  // Whether the 9 x 16 cell whose top-left pixel is (x, y) shows `character`
  // in `attribute`, over the part of it inside the framebuffer.
  bool ShowsCell(int32_t x, int32_t y, uint8_t character, uint8_t attribute) const {
    for (int32_t r = 0; r < 16; r++) {
      for (int32_t k = 0; k < 9; k++) {
        int32_t px = x + k, py = y + r;
        if (px < 0 || py < 0 || px >= Framebuffer.Width || py >= Framebuffer.Height) continue;
        bool on = GlyphMasks[r][character] >> k & 1;
        uint32_t want = on ? ColourPairs[attribute].Foreground : ColourPairs[attribute].Background;
        if (Pixel(px, py) != want) return false;
      }
    }
    return true;
  }

  // The number of pixels of one colour inside a rectangle.
  int Count(uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height) const {
    int n = 0;
    for (int32_t py = y; py < y + height; py++)
      for (int32_t px = x; px < x + width; px++) n += Pixel(px, py) == colour;
    return n;
  }
};
