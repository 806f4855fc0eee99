#include "app/undo.h"

#include <cstring>

#include "document/history.h"
#include "document/status_message.h"
#include "editing/cursor.h"
#include "input/keys.h"

// The caret state a step keeps.
struct CaretValues {
  TextPosition Cursor;
  HighlightValues Highlight;
};
static_assert(sizeof(CaretValues) <= CaretStateBytes);

struct UndoKeyValues {
  int32_t RunLine = -1;  // the line of the typed run the last key continued; -1 for none
  StepKind Kind = StepKind::Other;
};
static UndoKeyValues UndoKeys;

static CaretState CaretNow() {
  CaretState state;
  CaretValues values{Cursor, Highlight};
  memcpy(state.Bytes, &values, sizeof values);
  return state;
}

static void RestoreCaret(const CaretState& state) {
  CaretValues values;
  memcpy(&values, state.Bytes, sizeof values);
  RestoreCursor(values.Cursor);
  SetHighlight(values.Highlight);
}

void BeginKeyStep(StepKind kind) {
  UndoKeys.Kind = kind;
  bool run = kind == StepKind::Typed && UndoKeys.RunLine == Cursor.Line;
  BeginHistoryStep(CaretNow(), run || kind == StepKind::Quiet);
}

void EndKeyStep() {
  bool changed = EndHistoryStep(CaretNow());
  // A frame's own work breaks a typed run only when it changed the text.
  if (UndoKeys.Kind == StepKind::Typed)
    UndoKeys.RunLine = Cursor.Line;
  else if (UndoKeys.Kind == StepKind::Other || changed)
    UndoKeys.RunLine = -1;
}

void UndoRedoKey(uint32_t event) {
  CaretState caret;
  bool hasCaret = false;
  bool redo = (event & ShiftMask) != 0;
  bool moved = redo ? RedoStep(&caret, &hasCaret) : UndoStep(&caret, &hasCaret);
  if (!moved) {
    // A step refused for room has said why already.
    if (!HistoryHasStep(!redo)) ShowStatusMessage(redo ? "Nothing to redo" : "Nothing to undo");
    return;
  }
  if (hasCaret) RestoreCaret(caret);
  ClampCursorToDocument();
  ShowStatusMessage(redo ? "Redone" : "Undone");
}

void ResetUndoKeys() { UndoKeys = {}; }
