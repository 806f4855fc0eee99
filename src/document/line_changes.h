// What changed in the document, for readers that keep something per line
// (laid-out rows, colours). Each reader holds a ChangeReader of its own and
// asks before it uses what it keeps; the document logs only the lowest line
// each change touched and knows nothing of its readers, so any number of
// them can ask, each about the changes since its own last ask.
#pragma once

#include <cstdint>

constexpr int32_t NoLineChanged = INT32_MAX;

struct LineChanges {
  int32_t FirstLine = NoLineChanged;  // the lowest line changed: every line above it is as it was
  int32_t LineDelta = 0;              // lines now less lines at the last ask
  bool Any() const { return FirstLine != NoLineChanged; }
};

struct ChangeReader {
  uint64_t Seen = 0;  // the change generation of the last ask; 0: never asked
  int32_t Lines = 0;  // the line count then
};

// The changes since `reader` last asked, and makes now its last ask. A
// reader that never asked gets every line, from 0, with no delta; one that
// asked before a reset, or fell further behind than the log keeps, gets
// every line from 0 too.
LineChanges TakeLineChanges(ChangeReader& reader);

// For the document's own edits: the lines from `first` on change now.
void NoteLinesChanged(int32_t first);
void ResetLineChanges();
