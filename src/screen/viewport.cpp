#include "screen/viewport.h"

SubCell ViewOrigin, PointerPos, DocPointer = {-1, 0};

void UpdateViewport() {}
void ShowSystemPointer() {}

void ResetViewport() {
  ViewOrigin = PointerPos = {0, 0};
  DocPointer = {-1, 0};
}
