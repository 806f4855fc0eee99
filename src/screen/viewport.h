// The view onto the document, in 1/256 of a cell, and the mouse pointer.
#pragma once

#include <cstdint>

struct SubCell {
  int32_t Column;  // 1/256 of a column
  int32_t Line;    // 1/256 of a line
};
extern SubCell ViewOrigin, PointerPos, DocPointer;

void UpdateViewport();
void ShowSystemPointer();
void ResetViewport();
