// The lexer's state at the start of any line, kept at checkpoints along
// the document: made only as far down as a caller asks, and forgotten from
// a changed line down.
#pragma once

#include <cstdint>
#include <vector>

#include "syntax/lexer.h"

// A line's bytes, as the caller's document gives them.
struct LineText {
  const uint8_t* Bytes;
  int32_t Length;
};
using LineReader = LineText (*)(int32_t line);

// A checkpoint every this many lines.
constexpr int32_t CheckpointLines = 128;

struct LineStatesValues {
  int32_t Language = -1;
  // Checkpoints[k]: the state at the start of line k * CheckpointLines,
  // as far as known.
  std::vector<LineState> Checkpoints;
  // The last line asked for and its state, so that asking for the lines of
  // a view in turn lexes each line once.
  int32_t KnownLine = -1;
  LineState KnownState = StartState;
};
extern LineStatesValues LineStates;

// Starts over for a document in `language` (-1: none).
void SetStatesLanguage(int32_t language);
// Lines from `line` on changed: the states after it are no longer known.
void ForgetStatesFrom(int32_t line);
// The state at the start of `line`, lexing (states only) from the nearest
// known state above it; `read` gives the lines above it.
LineState StateAtLine(int32_t line, LineReader read);

void ResetLineStates();
