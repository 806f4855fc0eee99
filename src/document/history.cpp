#include "document/history.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/changed_lines.h"
#include "document/line_changes.h"
#include "document/occurrence_record.h"
#include "document/refusals.h"
#include "document/saved_text.h"
#include "document/text_store.h"
#include "document/title.h"

// Lines kept as one block: their lengths (int32_t each), then their bytes.
struct LineBlock {
  uint8_t* Data = nullptr;
  int32_t Lines = 0;
  int64_t Bytes = 0;
  int64_t Size() const { return Bytes + int64_t{Lines} * 4; }
  const int32_t* Lengths() const { return reinterpret_cast<const int32_t*>(Data); }
  const uint8_t* Text() const { return Data + int64_t{Lines} * 4; }
};

// One recorded change: the range starting at First holds LiveLines lines in
// the document; putting Kept back in their place gives a document of
// ResultText bytes in ResultLines lines. A change with Occurrences is a
// Change all kept by its occurrences instead: swapping them gives that
// document.
struct Change {
  int32_t First = 0;
  int32_t LiveLines = 0;
  LineBlock Kept;
  int32_t ResultText = 0, ResultLines = 0;
  int32_t LinesAtRecord = 0;  // LineCount when recorded; sets LiveLines
  OccurrenceRecord* Occurrences = nullptr;
  int64_t Size() const {
    return (Occurrences ? OccurrenceRecordBytes(*Occurrences) : Kept.Size()) + int64_t{sizeof(Change)};
  }
};

constexpr int64_t ChangeOverhead = sizeof(Change);

struct Step {
  std::vector<Change> Changes;
  CaretState Before, After;
  bool HasCaret = false;
  uint64_t Id = 0;
  int64_t Bytes = 0;
};

static void FreeStep(Step& step) {
  for (Change& change : step.Changes) {
    free(change.Kept.Data);
    FreeOccurrenceRecord(change.Occurrences);
  }
  step.Changes.clear();
}

struct HistoryValues {
  // The kept lines go with the history, at exit too.
  ~HistoryValues() {
    for (Step& step : Steps) FreeStep(step);
  }
  std::vector<Step> Steps;
  int32_t Done = 0;          // Steps[0 .. Done) can be undone, the rest redone
  uint64_t NextId = 1;
  uint64_t BaseId = 0;       // the state before Steps[0]
  uint64_t SavedId = 0;      // the state last loaded or saved
  uint64_t LastEndedId = 0;  // the step the last EndHistoryStep closed
  int64_t Bytes = 0;
  bool StepOpen = false;     // between BeginHistoryStep and EndHistoryStep
  bool Recording = false;    // Steps.back() takes the changes
  bool Broken = false;       // the open step lost a change: it is not kept
  bool Replaying = false;    // undo or redo is changing the document
  bool Changed = false;      // a change was recorded since BeginHistoryStep
  uint64_t ChangesAtStepStart = 0;  // ChangeCount at BeginHistoryStep
  bool Restored = false;     // no change since the last undo or redo
  bool Folding = false;      // between BeginFold and EndFold
  bool Folded = false;       // a change was folded in since BeginFold
  uint64_t ChangeCount = 0;  // every change of the text, recorded or not
  CaretState OpenCaret;
};
static HistoryValues History;

int64_t HistoryLimit() { return std::min<int64_t>(int64_t{64} << 20, int64_t{TextCapacity} * 2); }

static uint64_t CurrentId() { return History.Done > 0 ? History.Steps[History.Done - 1].Id : History.BaseId; }

// The saved state of the history, or another state with the same text.
static bool AtSavedText() { return HistoryAtSavedState() || TextMatchesSaved(); }

// Drops the oldest steps, then the furthest redo steps, until the history
// fits; the step being recorded stays.
static void TrimHistory() {
  HistoryValues& h = History;
  while (h.Bytes > HistoryLimit()) {
    bool frontFree = h.Done > 0 && !(h.Recording && h.Steps.size() == 1);
    if (frontFree) {
      h.BaseId = h.Steps.front().Id;
      h.Bytes -= h.Steps.front().Bytes;
      FreeStep(h.Steps.front());
      h.Steps.erase(h.Steps.begin());
      h.Done--;
    } else if (static_cast<int32_t>(h.Steps.size()) > h.Done) {
      h.Bytes -= h.Steps.back().Bytes;
      FreeStep(h.Steps.back());
      h.Steps.pop_back();
    } else {
      break;
    }
  }
}

// Empties the history; the present state gets a new id of its own.
static void EmptyHistory(uint64_t* savedId) {
  for (Step& step : History.Steps) FreeStep(step);
  History.Steps.clear();
  History.Done = 0;
  History.Bytes = 0;
  History.Recording = false;
  History.LastEndedId = 0;
  History.Restored = false;
  History.BaseId = History.NextId++;
  if (savedId) *savedId = History.BaseId;
}

void ClearHistory() {
  EmptyHistory(&History.SavedId);
  ForgetChangedLines();
}

void ResetHistory() {
  EmptyHistory(nullptr);
  ForgetChangedLines();
  History = {};
}

// The open step lost a change it could not keep: the history cannot reach
// back past this point any more.
static void GiveUpHistory() {
  EmptyHistory(nullptr);
  History.Broken = true;
  Refuse("This change is too large to be undone: the undo history was emptied.");
}

// Sets the last change's line count in the document from LineCount.
static void SettleLastChange() {
  if (!History.Recording || History.Steps.back().Changes.empty()) return;
  Change& last = History.Steps.back().Changes.back();
  if (last.Occurrences) return;
  last.LiveLines = last.Kept.Lines + (LineCount - last.LinesAtRecord);
}

// Starts a step for the changes that follow, dropping the redo steps.
static void StartRecording(const CaretState* before) {
  HistoryValues& h = History;
  while (static_cast<int32_t>(h.Steps.size()) > h.Done) {
    h.Bytes -= h.Steps.back().Bytes;
    FreeStep(h.Steps.back());
    h.Steps.pop_back();
  }
  Step step;
  step.Id = h.NextId++;
  step.HasCaret = before != nullptr;
  if (before) step.Before = step.After = *before;
  h.Steps.push_back(std::move(step));
  h.Done++;
  h.Recording = true;
}

void BeginHistoryStep(const CaretState& before, bool continueRun) {
  HistoryValues& h = History;
  SettleLastChange();
  h.Recording = false;
  h.Broken = false;
  h.Changed = false;
  h.StepOpen = true;
  h.ChangesAtStepStart = h.ChangeCount;
  h.OpenCaret = before;
  bool newest = h.Done > 0 && h.Done == static_cast<int32_t>(h.Steps.size());
  if (continueRun && newest && h.Steps.back().Id == h.LastEndedId && h.Steps.back().Id != h.SavedId)
    h.Recording = true;
}

bool EndHistoryStep(const CaretState& after) {
  HistoryValues& h = History;
  SettleLastChange();
  bool kept = h.Recording && h.Changed;
  if (kept) {
    h.Steps.back().After = after;
    h.LastEndedId = h.Steps.back().Id;
  }
  h.Recording = h.StepOpen = h.Broken = false;
  // A step that changed the text may have brought it back to the saved one
  // (a character typed and taken back); one that changed nothing leaves the
  // mark as the edit set it.
  if (h.ChangeCount != h.ChangesAtStepStart && TextCameBackToSaved() && Modified) UpdateTitle(false);
  return kept;
}

// Writes the lengths of lines first .. first + count - 1 and then their
// bytes (`bytes` of them) to `data`: the lines before the store's gap are
// one run, those after it another.
static void WriteLines(int32_t first, int32_t count, int64_t bytes, uint8_t* data) {
  int32_t* lengths = reinterpret_cast<int32_t*>(data);
  for (int32_t i = 0; i < count; i++) lengths[i] = LineLength(first + i);
  int32_t split = std::clamp(GapLine() + 1, first, first + count);
  int64_t front = int64_t{LineStart(split)} - LineStart(first);
  if (front) memcpy(data + int64_t{count} * 4, LineBytes(first), static_cast<size_t>(front));
  if (bytes > front) memcpy(data + int64_t{count} * 4 + front, LineBytes(split), static_cast<size_t>(bytes - front));
}

// Copies lines first .. first + count - 1 into a new block; false when
// there is no memory for it.
static bool CopyLines(int32_t first, int32_t count, LineBlock* block) {
  int64_t bytes = int64_t{LineStart(first + count)} - LineStart(first);
  uint8_t* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytes + int64_t{count} * 4 + 1)));
  if (!data) return false;
  WriteLines(first, count, bytes, data);
  *block = {data, count, bytes};
  return true;
}

// Whether the last change of the recording step already covers the range:
// undoing it puts back everything inside.
static bool CoveredByLastChange(int32_t first, int32_t count) {
  const Step& step = History.Steps.back();
  if (step.Changes.empty()) return false;
  const Change& last = step.Changes.back();
  if (last.Occurrences) return false;
  int32_t live = last.Kept.Lines + (LineCount - last.LinesAtRecord);
  return first >= last.First && first + count <= last.First + live;
}

static void FoldChange(int32_t first, int32_t count);

void RecordChange(int32_t first, int32_t count) {
  HistoryValues& h = History;
  h.ChangeCount++;
  if (h.Replaying) return;
  NoteLinesChanging(first, count);
  if (h.Folding && h.Restored && !h.Broken) return FoldChange(first, count);
  h.Restored = false;
  if (h.Broken) return;
  h.Changed = true;
  if (!h.Recording) {
    StartRecording(h.StepOpen ? &h.OpenCaret : nullptr);
  } else if (CoveredByLastChange(first, count)) {
    return;
  }
  SettleLastChange();
  Change change;
  change.First = first;
  change.LinesAtRecord = LineCount;
  change.ResultText = TextLength();
  change.ResultLines = LineCount;
  int64_t size = int64_t{LineStart(first + count)} - LineStart(first) + int64_t{count} * 4 + ChangeOverhead;
  Step& step = h.Steps.back();
  if (step.Bytes + size > HistoryLimit() || !CopyLines(first, count, &change.Kept)) return GiveUpHistory();
  step.Changes.push_back(change);
  step.Bytes += size;
  h.Bytes += size;
  TrimHistory();
}

bool HistoryTakesOccurrences() {
  return !History.Replaying && !(History.Folding && History.Restored && !History.Broken);
}

OccurrenceRecord* BeginOccurrenceChange(const uint8_t* before, int32_t beforeLength, const uint8_t* after,
                                        int32_t afterLength, bool spellings) {
  HistoryValues& h = History;
  h.ChangeCount++;
  h.Restored = false;
  if (h.Broken) return nullptr;
  h.Changed = true;
  if (!h.Recording) StartRecording(h.StepOpen ? &h.OpenCaret : nullptr);
  SettleLastChange();
  Change change;
  change.LinesAtRecord = change.ResultLines = LineCount;
  change.ResultText = TextLength();
  change.Occurrences = NewOccurrenceRecord(before, beforeLength, after, afterLength, spellings);
  if (!change.Occurrences) {
    GiveUpHistory();
    return nullptr;
  }
  h.Steps.back().Changes.push_back(change);
  return change.Occurrences;
}

void EndOccurrenceChange(OccurrenceRecord* record) {
  HistoryValues& h = History;
  if (!record) return;
  Step& step = h.Steps.back();
  int64_t size = step.Changes.back().Size();
  if (record->Failed || step.Bytes + size > HistoryLimit()) return GiveUpHistory();
  step.Bytes += size;
  h.Bytes += size;
  TrimHistory();
}

// ============================================================ Folding

// Adds `change` to `step` at `at` and counts its bytes.
static void AddChange(Step& step, size_t at, const Change& change) {
  int64_t size = change.Size();
  step.Changes.insert(step.Changes.begin() + static_cast<std::ptrdiff_t>(at), change);
  step.Bytes += size;
  History.Bytes += size;
}

// Lines first .. first + count - 1 are about to change in the restored
// state S, making it S'. The step that led to S now leads to S' (a last
// change that puts the lines back before the rest is undone); the loaded
// state, when that is S, becomes S'. The step to redo gets a first change
// that puts the lines back, so it still starts from S.
static void FoldChange(int32_t first, int32_t count) {
  HistoryValues& h = History;
  bool behind = h.Done > 0, ahead = h.Done < static_cast<int32_t>(h.Steps.size());
  LineBlock forUndo, forRedo;
  if ((behind && !CopyLines(first, count, &forUndo)) || (ahead && !CopyLines(first, count, &forRedo))) {
    free(forUndo.Data);
    return GiveUpHistory();
  }
  // Putting the lines back gives the text as it stands now.
  Change change;
  change.First = first;
  change.LiveLines = count;
  change.ResultText = TextLength();
  change.ResultLines = LineCount;
  change.LinesAtRecord = LineCount;
  if (behind) {
    Step& step = h.Steps[static_cast<size_t>(h.Done - 1)];
    change.Kept = forUndo;
    AddChange(step, step.Changes.size(), change);
    step.Id = h.NextId++;  // a state of its own: not the one saved
  } else {
    h.BaseId = h.NextId++;
  }
  if (ahead) {
    change.Kept = forRedo;
    AddChange(h.Steps[static_cast<size_t>(h.Done)], 0, change);
  }
  h.Folded = true;
  TrimHistory();
}

void BeginFold() {
  History.Folding = true;
  History.Folded = false;
}

bool EndFold() {
  History.Folding = false;
  if (History.Folded) UpdateTitle(!AtSavedText());
  return History.Folded;
}

bool HistoryRestored() { return History.Restored; }

// ============================================================ Undo, redo

// Replaces lines first .. first + count - 1 by the lines of `block`. With
// the gap after the last of them (or after line `first` when none is
// replaced) only the lines replaced, and that one, move. Some line must
// stay before the gap: the first lines all taken out go the flat way.
static void PutLines(int32_t first, int32_t count, const LineBlock& block) {
  if (first < LineCount && first + block.Lines > 0) {
    int32_t last = count > 0 ? first + count - 1 : first;
    MoveGap(last);
    int32_t at = LineTable[first], from = LineTable[first + count], end = LineTable[last + 1];
    int32_t grow = static_cast<int32_t>(block.Bytes - (from - at)), lineGrow = block.Lines - count;
    memmove(TextStore + at + block.Bytes, TextStore + from, static_cast<size_t>(end - from));
    memmove(LineTable + first + block.Lines, LineTable + first + count,
            static_cast<size_t>(last + 2 - first - count) * sizeof(int32_t));
    LineCount += lineGrow;
    for (int32_t j = first + block.Lines; j <= last + 1 + lineGrow; j++) LineTable[j] += grow;
    if (block.Bytes) memcpy(TextStore + at, block.Text(), static_cast<size_t>(block.Bytes));
    for (int32_t i = 0; i < block.Lines; i++) {
      LineTable[first + i] = at;
      at += block.Lengths()[i];
    }
    return;
  }
  FlattenStore();
  int32_t at = LineTable[first], from = LineTable[first + count], end = TextLength();
  int32_t grow = static_cast<int32_t>(block.Bytes - (from - at)), lineGrow = block.Lines - count;
  memmove(TextStore + at + block.Bytes, TextStore + from, static_cast<size_t>(end - from));
  if (lineGrow)
    memmove(LineTable + first + block.Lines, LineTable + first + count,
            static_cast<size_t>(LineCount + 1 - first - count) * sizeof(int32_t));
  LineCount += lineGrow;
  int32_t* entry = LineTable + first + block.Lines;  // a local count, so the loop vectorises
  for (int32_t k = LineCount + 1 - first - block.Lines; k > 0; k--) *entry++ += grow;
  if (block.Bytes) memcpy(TextStore + at, block.Text(), static_cast<size_t>(block.Bytes));
  for (int32_t i = 0; i < block.Lines; i++) {
    LineTable[first + i] = at;
    at += block.Lengths()[i];
  }
}

// Swaps the changes of `step` with the document, in reverse order for undo.
// Everything that could fail is checked first: the size of every state on
// the way, and the memory for the lines that come out.
static bool SwapStep(Step& step, bool reverse) {
  int32_t n = static_cast<int32_t>(step.Changes.size());
  std::vector<LineBlock> taken(static_cast<size_t>(n));
  int64_t text = TextLength(), lines = LineCount;
  bool fits = true;
  for (int32_t k = 0; k < n && fits; k++) {
    Change& change = step.Changes[static_cast<size_t>(reverse ? n - 1 - k : k)];
    bool inside;
    if (change.Occurrences) {
      inside = OccurrencesFitText(*change.Occurrences, text) &&
               OtherStateLength(*change.Occurrences, text) == change.ResultText;
    } else {
      int64_t liveBytes = change.Kept.Bytes + (text - change.ResultText);
      size_t size = static_cast<size_t>(liveBytes + int64_t{change.LiveLines} * 4 + 1);
      inside = change.First >= 0 && int64_t{change.First} + change.LiveLines <= lines && liveBytes >= 0 &&
               (taken[static_cast<size_t>(k)].Data = static_cast<uint8_t*>(malloc(size)));
      taken[static_cast<size_t>(k)].Bytes = static_cast<int64_t>(size);
    }
    fits = inside && change.ResultText <= TextCapacity && change.ResultLines >= 1 &&
           change.ResultLines <= MaxLineCount;
    text = change.ResultText;
    lines = change.ResultLines;
  }
  if (!fits) {
    for (LineBlock& block : taken) free(block.Data);
    Refuse("There is no room to put this step back. Nothing was changed.");
    return false;
  }
  History.Bytes -= step.Bytes;
  step.Bytes = 0;
  for (int32_t k = 0; k < n; k++) {
    Change& change = step.Changes[static_cast<size_t>(reverse ? n - 1 - k : k)];
    int32_t textBefore = TextLength(), linesBefore = LineCount;
    if (change.Occurrences) {
      NoteLinesChanged(FirstOccurrenceLine(*change.Occurrences));
      SwapOccurrences(*change.Occurrences);
    } else {
      uint8_t* data = taken[static_cast<size_t>(k)].Data;
      int32_t first = change.First, count = change.LiveLines;
      NoteLinesChanged(first);
      int64_t bytes = int64_t{LineStart(first + count)} - LineStart(first);
      // The sizes follow from a history that saw every change; should one
      // not, the block grows rather than overflows.
      int64_t need = bytes + int64_t{count} * 4 + 1;
      if (need > taken[static_cast<size_t>(k)].Bytes) {
        data = static_cast<uint8_t*>(realloc(data, static_cast<size_t>(need)));
        if (!data) abort();
      }
      WriteLines(first, count, bytes, data);
      PutLines(first, count, change.Kept);
      free(change.Kept.Data);
      change.LiveLines = change.Kept.Lines;
      change.Kept = {data, count, bytes};
    }
    change.ResultText = textBefore;
    change.ResultLines = linesBefore;
    step.Bytes += change.Size();
  }
  History.Bytes += step.Bytes;
  return true;
}

static bool MoveThroughHistory(bool undo, CaretState* caret, bool* hasCaret) {
  HistoryValues& h = History;
  SettleLastChange();
  h.Recording = false;
  int32_t index = undo ? h.Done - 1 : h.Done;
  if (index < 0 || index >= static_cast<int32_t>(h.Steps.size())) return false;
  Step& step = h.Steps[static_cast<size_t>(index)];
  if (!Modified) KeepSavedFingerprint();
  h.Replaying = true;
  bool done = SwapStep(step, undo);
  h.Replaying = false;
  if (!done) return false;
  *caret = undo ? step.Before : step.After;
  *hasCaret = step.HasCaret;
  h.Done += undo ? -1 : 1;
  h.ChangeCount++;
  h.LastEndedId = 0;
  h.Restored = true;
  TrimHistory();
  UpdateTitle(!AtSavedText());
  return true;
}

bool HistoryHasStep(bool undo) {
  int32_t index = undo ? History.Done - 1 : History.Done;
  return index >= 0 && index < static_cast<int32_t>(History.Steps.size());
}

bool UndoStep(CaretState* caret, bool* hasCaret) { return MoveThroughHistory(true, caret, hasCaret); }
bool RedoStep(CaretState* caret, bool* hasCaret) { return MoveThroughHistory(false, caret, hasCaret); }

uint64_t DocumentChangeCount() { return History.ChangeCount; }
bool HistoryAtSavedState() { return CurrentId() == History.SavedId; }
void MarkHistorySaved() { History.SavedId = CurrentId(); }

int32_t UndoStepCount() { return History.Done; }
int32_t RedoStepCount() { return static_cast<int32_t>(History.Steps.size()) - History.Done; }
