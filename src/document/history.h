// The undo history of the document. Every edit records, before it changes
// anything, the lines it is about to change; undo puts those lines back and
// keeps the lines it replaced, so that redo can put them back in turn.
// Steps are opened and closed by the caller that knows what one user action
// is; a change made while no step is open starts a step of its own.
#pragma once

#include <cstdint>

// Where the Cursor and the Highlight stood, kept as bytes for the layer
// that owns them.
constexpr int32_t CaretStateBytes = 48;
struct CaretState {
  uint8_t Bytes[CaretStateBytes] = {};
};

// Opens a step; `before` is what undo restores. With `continueRun` the last
// step is reopened instead, when it is the newest change, nothing was undone
// since and it does not end at the saved state.
void BeginHistoryStep(const CaretState& before, bool continueRun);
// Closes the open step; `after` is what redo restores (a reopened step
// keeps its own when nothing changed). True when the step took changes.
bool EndHistoryStep(const CaretState& after);

// Called before lines first .. first + count - 1 change (count 0: lines are
// about to be inserted before `first`). Nothing outside that range changes.
void RecordChange(int32_t first, int32_t count);

// A Change all recorded by its occurrences rather than by its lines (see
// document/occurrence_record.h). HistoryTakesOccurrences says whether the
// next change may be recorded so; if not, the caller records its lines with
// RecordChange. Otherwise BeginOccurrenceChange, called before the text
// changes, returns the record the change fills with the offsets it replaces
// (nullptr: nothing is recorded), and EndOccurrenceChange, after it, keeps
// the record or, when it could not be kept whole or would not fit the
// history, empties the history and keeps a refusal that says so.
struct OccurrenceRecord;
bool HistoryTakesOccurrences();
OccurrenceRecord* BeginOccurrenceChange(const uint8_t* before, int32_t beforeLength, const uint8_t* after,
                                        int32_t afterLength, bool spellings);
void EndOccurrenceChange(OccurrenceRecord* record);

// Puts the last step back (or forward again). False when there is none or
// when it may not be done (then it keeps a refusal and changes nothing).
// `caret` gets the caret state to restore; `hasCaret` says whether the step
// knows one. The document is then modified unless it is the saved state.
bool UndoStep(CaretState* caret, bool* hasCaret);
// Whether there is a step to undo (or to redo) after the last UndoStep or
// RedoStep: false tells "nothing to undo" from a step refused for room.
bool HistoryHasStep(bool undo);
bool RedoStep(CaretState* caret, bool* hasCaret);

// True from an undo or redo until the next recorded change or new document:
// the text is exactly a state of the history.
bool HistoryRestored();
// The changes made between BeginFold and EndFold (each keeps its lines'
// count) become part of the state that the last undo or redo restored: the
// step that led there takes them (or the loaded state does, which then no
// longer counts as saved), and the step to redo is made to start from them.
// Nothing is dropped. EndFold returns whether a change was folded in; the
// document is then modified unless it is still the saved state.
void BeginFold();
bool EndFold();

// Counts the changes of the document's text: every recorded change, undo
// and redo. Equal counts mean the same text, as long as no file was loaded
// or New chosen in between.
uint64_t DocumentChangeCount();

// The document is as last loaded or saved, as far as the history knows.
bool HistoryAtSavedState();
// The document was just saved: this is the saved state.
void MarkHistorySaved();
// A new document: no steps, and this is the loaded state.
void ClearHistory();
void ResetHistory();

// For tests: the number of steps each way.
int32_t UndoStepCount();
int32_t RedoStepCount();
// The most the history holds: 64 MiB, or twice the text capacity if less.
int64_t HistoryLimit();
