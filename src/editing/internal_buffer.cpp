#include "editing/internal_buffer.h"

InternalBufferValues InternalBuffer = {-1, 0, {}};

void ResetInternalBuffer() {
  InternalBuffer.Rows = -1;
  InternalBuffer.Column = 0;
  InternalBuffer.Offsets[0] = 0;
}
