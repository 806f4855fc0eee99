#include "app/normal_mode.h"

#include "app/key_table.h"
#include "app/undo.h"
#include "document/changed_lines.h"
#include "document/history.h"
#include "document/text_format.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "screen/panel.h"
#include "screen/refusal_boxes.h"

// The character a key typed, as Unicode: the system's, else the one its
// CP437 byte shows; 0 for none (control characters, Ctrl and Alt keys).
static uint32_t TypedCode(uint32_t event) {
  if (event & (CtrlMask | AltMask)) return 0;
  uint32_t code = TakenCharacter();
  if (!code && CharOf(event) >= 32) code = Cp437ToUnicode[CharOf(event)];
  return code >= 32 ? code : 0;
}

// Runs one KeyEvent; returns true when the rest of the frame's keys wait.
static bool DispatchNormalKey(uint32_t event) {
  if (uint32_t code = TypedCode(event)) {
    // An 8-bit document takes the CP437 byte; TypeCode says when there is none.
    if (TextFormat.Encoding == TextEncoding::Cp437 && CharOf(event) >= 32) TypeCharacter(CharOf(event));
    else TypeCode(code);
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
    BeginKeyStep(TypedCode(event) ? StepKind::Typed : StepKind::Other);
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
