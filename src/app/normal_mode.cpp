#include "app/normal_mode.h"

#include "app/key_table.h"
#include "app/undo.h"
#include "document/changed_lines.h"
#include "document/history.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "input/input.h"
#include "screen/panel.h"
#include "screen/refusal_boxes.h"

static bool IsTypedCharacter(uint32_t event) { return CharOf(event) >= 32 && !(event & (CtrlMask | AltMask)); }

// Runs one KeyEvent; returns true when the rest of the frame's keys wait.
static bool DispatchNormalKey(uint32_t event) {
  if (IsTypedCharacter(event)) {
    TypeCharacter(CharOf(event));
    return false;
  }
  const KeyBinding* binding = FindKeyBinding(event);
  if (!binding) return false;
  binding->Action(event);
  return binding->StopsTaking;
}

// Each key runs in an undo step of its own; the trim after the last key
// belongs to that key's step.
void NormalModeKeys() {
  BeginKeyStep(StepKind::Quiet);
  TypePendingCharacter();
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    EndKeyStep();
    BeginKeyStep(IsTypedCharacter(event) ? StepKind::Typed : StepKind::Other);
    bool stops = DispatchNormalKey(event);
    // A key that changed the text around a Cursor it kept (a paste of
    // lines, a block move) leaves it at the start of the character there.
    ClampCursorToDocument();
    ShowRefusals();
    if (stops) {  // find: the trim waits too
      EndKeyStep();
      return;
    }
    // A key opened a panel: the keys after it are the panel's, next frame.
    if (CurrentEditorMode() != EditorMode::Normal) break;
  }
  // A text that an undo or redo restored is exactly a state of the history,
  // trims included: it stays as it is.
  if (HistoryRestored()) ForgetChangedLines();
  else TrimCursorLine();
  EndKeyStep();
}
