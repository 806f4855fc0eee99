#include "editing/internal_buffer.h"

// Zero-initialised, so the table costs the program file nothing.
static int32_t RowOffsets[InternalOffsetsSize + 1];
InternalBufferValues InternalBuffer = {-1, 0, RowOffsets};

void ResetInternalBuffer() {
  InternalBuffer.Rows = -1;
  InternalBuffer.Column = 0;
  InternalBuffer.Offsets[0] = 0;
}
