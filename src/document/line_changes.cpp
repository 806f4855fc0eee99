#include "document/line_changes.h"

#include <algorithm>

#include "document/text_store.h"

namespace {
// A ring of the newest changes, each with the generation that made it. A
// change to the same line as the newest one only moves that entry to the
// new generation: a run of typing is one entry, and every reader still
// learns of it.
constexpr int32_t LogEntries = 64;
struct ChangeEntry {
  uint64_t Generation;
  int32_t FirstLine;
};
struct ChangeLogValues {
  uint64_t Generation = 1;  // of the newest change; readers start at 0
  uint64_t Entries = 0;     // entries ever made; the ring keeps the last LogEntries
  uint64_t Dropped = 1;     // a reader that has not seen this generation missed changes
  ChangeEntry Ring[LogEntries] = {};
};
}  // namespace

static ChangeLogValues ChangeLog;

void NoteLinesChanged(int32_t first) {
  ChangeLogValues& log = ChangeLog;
  log.Generation++;
  if (log.Entries > 0) {
    ChangeEntry& newest = log.Ring[(log.Entries - 1) % LogEntries];
    if (newest.FirstLine == first) {
      newest.Generation = log.Generation;
      return;
    }
  }
  ChangeEntry& slot = log.Ring[log.Entries % LogEntries];
  if (log.Entries >= LogEntries) log.Dropped = slot.Generation;
  slot = {log.Generation, first};
  log.Entries++;
}

LineChanges TakeLineChanges(ChangeReader& reader) {
  const ChangeLogValues& log = ChangeLog;
  LineChanges changes;
  if (reader.Seen < log.Dropped) {
    changes.FirstLine = 0;
  } else {
    // Newest first, until the entries the reader has seen.
    uint64_t kept = std::min<uint64_t>(log.Entries, LogEntries);
    for (uint64_t k = 1; k <= kept; k++) {
      const ChangeEntry& entry = log.Ring[(log.Entries - k) % LogEntries];
      if (entry.Generation <= reader.Seen) break;
      changes.FirstLine = std::min(changes.FirstLine, entry.FirstLine);
    }
  }
  if (reader.Seen != 0) changes.LineDelta = LineCount - reader.Lines;
  reader = {log.Generation, LineCount};
  return changes;
}

// Generations keep rising across a reset, so that a reader from before it
// starts again too.
void ResetLineChanges() {
  uint64_t generation = ChangeLog.Generation + 1;
  ChangeLog = {};
  ChangeLog.Generation = ChangeLog.Dropped = generation;
}
