#include "document/changed_lines.h"

#include <algorithm>

#include "document/text_store.h"

// Ranges of changed lines, in today's numbers once settled. The change
// noted last is settled when the next one comes or a reader asks: only then
// is the number of lines it added or removed known. A frame changes a few
// places at most; past the table's size the ranges merge into one.
struct LineRange {
  int32_t First, Last;  // Last < First: empty
};
constexpr int32_t MaxChangedRanges = 16;

struct ChangedLineValues {
  LineRange Ranges[MaxChangedRanges];
  int32_t Count = 0;
  bool Pending = false;
  int32_t PendingFirst = 0, PendingCount = 0, LinesBefore = 0;
};
static ChangedLineValues Changed;

static void AddRange(LineRange range) {
  if (range.Last < range.First) return;
  ChangedLineValues& c = Changed;
  if (c.Count == MaxChangedRanges) {
    for (int32_t i = 1; i < c.Count; i++) {
      c.Ranges[0].First = std::min(c.Ranges[0].First, c.Ranges[i].First);
      c.Ranges[0].Last = std::max(c.Ranges[0].Last, c.Ranges[i].Last);
    }
    c.Count = 1;
  }
  c.Ranges[c.Count++] = range;
}

// Moves the kept ranges past the pending change and adds the lines it left.
static void SettlePending() {
  ChangedLineValues& c = Changed;
  if (!c.Pending) return;
  c.Pending = false;
  int32_t first = c.PendingFirst, end = first + c.PendingCount, delta = LineCount - c.LinesBefore;
  LineRange old[MaxChangedRanges];
  int32_t oldCount = c.Count;
  std::copy(c.Ranges, c.Ranges + oldCount, old);
  c.Count = 0;
  for (int32_t i = 0; i < oldCount; i++) {
    // The part inside the change is what the change left (added below); the
    // parts around it stay or move with the lines after the change.
    LineRange r = old[i];
    AddRange({r.First, std::min(r.Last, first - 1)});
    AddRange({std::max(r.First, end) + delta, r.Last + delta});
  }
  AddRange({first, end + delta - 1});
}

void NoteLinesChanging(int32_t first, int32_t count) {
  SettlePending();
  Changed.Pending = true;
  Changed.PendingFirst = first;
  Changed.PendingCount = count;
  Changed.LinesBefore = LineCount;
}

bool LineChangedSinceLastLook(int32_t line) {
  SettlePending();
  for (int32_t i = 0; i < Changed.Count; i++)
    if (line >= Changed.Ranges[i].First && line <= Changed.Ranges[i].Last) return true;
  return false;
}

void ForgetChangedLines() { Changed = {}; }
