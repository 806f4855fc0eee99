// The view onto the document, in 1/256 of a cell, and the mouse pointer:
// capture and the virtual pointer, the view that eases after the pointer or
// the cursor, the wheel, and the system pointer's visibility.
#pragma once

#include <cstdint>

struct SubCell {
  int32_t Column;  // 1/256 of a column
  int64_t Line;    // 1/256 of a line: a document may hold more lines than 2^23
};
// Cells of a client area, the partly visible last ones included.
struct VisibleCells {
  int32_t Columns = 89, Rows = 38;  // those of the 800 x 600 start-up size
};
VisibleCells VisibleCellsOf(int32_t width, int32_t height);
// The cells of the last frame drawn.
extern VisibleCells Visible;
// A frame `width` x `height` pixels is being drawn: its cells become
// Visible.
void FitVisibleCells(int32_t width, int32_t height);

// The document position at the window's top-left corner; never below 0.
extern SubCell ViewOrigin;
// The pointer relative to the window's top-left corner: the system pointer
// without a button held, the virtual pointer while one is.
extern SubCell PointerPos;
// ViewOrigin + PointerPos while a button is held; column -1 at other times.
extern SubCell DocPointer;
constexpr SubCell NoDocPointer = {-1, 0};

// The viewport step of each turn, before the frame is drawn: capture, the
// pointer, the mouse highlight, the view and the wheel. Returns whether
// something moves, so that the next turn should come soon.
bool UpdateViewport();
// Shows the system pointer if it is hidden (before a system dialog).
void ShowSystemPointer();
void ResetViewport();
// The view's top-left corner goes to `origin` (0 or more in each direction).
void PutView(SubCell origin);
// Puts back a view kept earlier: its origin and its held pointer's place.
void RestoreView(SubCell origin, SubCell docPointer);

// Ctrl+Up and Ctrl+Down: the view moves by a line (normal-mode actions).
void ScrollUpKey(uint32_t event);
void ScrollDownKey(uint32_t event);
