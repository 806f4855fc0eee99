// The shared text buffer for text that F5 formats and uses at once
// (a command line, a tool's output, a panel being built). Nothing keeps
// text in it from one key event to the next.
#pragma once

#include <cstdint>

constexpr int32_t WorkBufferBytes = 131072;
extern char WorkBuffer[WorkBufferBytes];
