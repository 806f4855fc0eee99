#include "syntax/line_states.h"

LineStatesValues LineStates;

void SetStatesLanguage(int32_t language) {
  LineStates.Language = language;
  LineStates.Checkpoints.assign(1, StartState);
  LineStates.KnownLine = -1;
}

void ForgetStatesFrom(int32_t line) {
  if (line < 0) line = 0;
  // Checkpoint k depends on the lines above k * CheckpointLines only.
  size_t keep = static_cast<size_t>(line / CheckpointLines) + 1;
  if (LineStates.Checkpoints.size() > keep) LineStates.Checkpoints.resize(keep);
  if (LineStates.KnownLine > line) LineStates.KnownLine = -1;
}

// Lexes lines [from, to) for their states alone, starting in `state`.
static LineState LexLines(int32_t from, int32_t to, LineState state, LineReader read) {
  for (int32_t line = from; line < to; line++) {
    LineText text = read(line);
    state = LexLine(LineStates.Language, text.Bytes, text.Length, state, nullptr);
  }
  return state;
}

LineState StateAtLine(int32_t line, LineReader read) {
  LineStatesValues& s = LineStates;
  if (s.Language < 0 || line <= 0) return StartState;
  if (s.Checkpoints.empty()) s.Checkpoints.assign(1, StartState);
  size_t wanted = static_cast<size_t>(line / CheckpointLines);
  while (s.Checkpoints.size() <= wanted) {
    int32_t from = static_cast<int32_t>(s.Checkpoints.size() - 1) * CheckpointLines;
    s.Checkpoints.push_back(LexLines(from, from + CheckpointLines, s.Checkpoints.back(), read));
  }
  int32_t from = static_cast<int32_t>(wanted) * CheckpointLines;
  LineState state = s.Checkpoints[wanted];
  if (s.KnownLine >= from && s.KnownLine <= line) {
    from = s.KnownLine;
    state = s.KnownState;
  }
  state = LexLines(from, line, state, read);
  s.KnownLine = line;
  s.KnownState = state;
  return state;
}

void ResetLineStates() { LineStates = {}; }
