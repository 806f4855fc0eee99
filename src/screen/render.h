// The character-cell renderer: the cell grid, the status line, the cursor,
// the pointer and the FPS counter, drawn into the canvas it is handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/front_end.h"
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

// What the frame's clock tells the renderer: the cursor's blink phase and
// the frame rate.
struct FrameTime {
  int32_t Milliseconds;  // since start-up
  double Duration;       // of the previous frame, in seconds
};

// Draws the whole frame from the editor's state into `canvas`, which
// covers the client area. False when nothing could be drawn: the cell grid
// for a canvas of this size could not be made.
bool DrawFrame(const Canvas& canvas, const FrameTime& time);

// The pixels a frame changed: bands of rows top to bottom, apart, each
// cut to the columns that changed in it.
constexpr int32_t MaxChangedBands = 8;
struct FrameChange {
  int32_t Count;
  PixelBand Bands[MaxChangedBands];
};
// The same into a canvas that still shows the last frame drawn by this
// call: only the rows that differ from it are drawn, and `change` says
// which. The whole frame is drawn when the canvas, its size or the view's
// fraction changed, or after ForgetDrawnFrame. The pixels are those a whole
// frame would have.
bool DrawChangedFrame(const Canvas& canvas, const FrameTime& time, FrameChange* change);
// The canvas no longer shows the last frame (it was made anew or drawn
// over): the next DrawChangedFrame draws it whole.
void ForgetDrawnFrame();
// Gives back the memory of the cell grids (shutdown).
void ReleaseCellGrid();

// Whether the first hint is on screen: not yet dismissed, and the document
// empty.
bool FirstHintShown();
// The hint's text: the keys a new user looks for first.
extern const char FirstHintText[];

// Formats the status-line text into out (StatusTextBytes bytes).
void FormatStatusLine(char* out, int capacity);
// Room for the longest status text and its zero.
constexpr int StatusTextBytes = 80;
// The whole bottom row as a client area `width` pixels wide shows it: the
// status message at the left, blanks, then the status text at the right;
// the status text alone while there is no message.
std::string WholeStatusLine(int32_t width);

// The glyph (low byte) and attribute (high byte) of text cell `column` of
// text row `row` in the grid last built; 0 outside it.
uint16_t DrawnTextCell(int32_t row, int32_t column);

void ResetRenderState();

// The text rows of the frame drawn last, `columns` cells each, as drawn:
// each cell's Unicode character (U+0000 on the second cell of a wide one)
// and its attribute byte.
struct ShownRow {
  std::vector<uint32_t> Codes;
  std::vector<uint8_t> Attributes;
};
std::vector<ShownRow> ShownTextRows(int32_t columns);
