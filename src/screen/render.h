// The character-cell renderer: framebuffer, cell grid, status line, cursor,
// pointer and the FPS counter.
#pragma once

#include <cstdint>
#include <string>

#include "screen/canvas.h"
#include "screen/viewport.h"

// Display toggles, kept for the run only.
struct DisplayValues {
  uint8_t ShowLineLength = 0, Spooky = 0, ShowFps = 0;
  float FpsAverage = 0;       // smoothed frame duration in seconds (FPS counter)
  uint8_t WasMaximised = 0;   // the window was maximised when F4 minimised it
  // The first hint: set at start-up, gone with the first key. It shows on
  // the first row while the document is empty.
  uint8_t FirstHint = 0;
};
extern DisplayValues Display;

struct FramebufferValues {
  uint32_t* Pixels;  // 0x00RRGGBB, top row first; nullptr when absent
  int32_t Width, Height;
};
extern FramebufferValues Framebuffer;

// What the frame's clock tells the renderer: the cursor's blink phase and
// the frame rate.
struct FrameTime {
  int32_t Milliseconds;  // since start-up
  double Duration;       // of the previous frame, in seconds
};

// Draws the whole frame from the editor's state and presents it. Draws
// nothing while there is no framebuffer or the client area is empty.
void DrawFrame(const FrameTime& time);
void DeleteFramebuffer();

// Whether the first hint is on screen: not yet dismissed, and the document
// empty.
bool FirstHintShown();

// Formats the status-line text into out (at least 64 bytes).
void FormatStatusLine(char* out, int capacity);
// The whole bottom row as a client area `width` pixels wide shows it: the
// status message at the left, blanks, then the status text at the right;
// the status text alone while there is no message.
std::string WholeStatusLine(int32_t width);

void ResetRenderState();
