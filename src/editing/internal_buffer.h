// The InternalBuffer: text copied with Ctrl+Insert or cut with Delete,
// held in the ScratchArea in the TextStore's own layout.
#pragma once

#include <cstdint>

constexpr int32_t InternalOffsetsSize = 0x400000;
struct InternalBufferValues {
  int32_t Rows;     // -1 until something is copied
  int32_t Column;   // 1 for a column block
  int32_t* Offsets;  // InternalOffsetsSize + 1 row offsets
};
extern InternalBufferValues InternalBuffer;

void ResetInternalBuffer();
