#include "app/modes.h"

#include "app/normal_mode.h"
#include "app/undo.h"
#include "buildrun/build_and_run.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/info_panels.h"
#include "dialogs/line_style_picker.h"
#include "dialogs/recent_files.h"
#include "dialogs/search.h"
#include "input/input.h"
#include "screen/panel.h"

// Modes that have no keys of their own yet: take the frame's events and do
// nothing with them.
static void IgnoreKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
  }
}

struct ModeHandler {
  EditorMode Mode;
  KeyHandler Handler;
};

// Every mode but normal editing; a mode not listed ignores its keys.
static constexpr ModeHandler ModeHandlers[] = {
    {EditorMode::LineDrawPicker, LineStylePickerKeys},
    {EditorMode::SearchMenu, SearchMenuKeys},
    {EditorMode::FileMenu, FileMenuKeys},
    {EditorMode::ChangeQuestion, ChangeQuestionKeys},
    {EditorMode::GotoField, FieldKeys},
    {EditorMode::FindField, FieldKeys},
    {EditorMode::ChangeFindField, FieldKeys},
    {EditorMode::ChangeToField, FieldKeys},
    {EditorMode::InfoPanel, InfoPanelKeys},
    {EditorMode::MakeOutput, OutputPanelKeys},
    {EditorMode::MakeErrors, OutputPanelKeys},
    {EditorMode::JavaOutput, OutputPanelKeys},
    {EditorMode::RecentFiles, RecentFilesKeys},
};

static KeyHandler HandlerOf(EditorMode mode) {
  for (const ModeHandler& row : ModeHandlers)
    if (row.Mode == mode) return row.Handler;
  return IgnoreKeys;
}

// Whether this turn still has KeyEvents that no handler took.
static bool KeysLeftThisTurn() { return Input.KeyQueue.Read != Input.KeyQueue.ReadLimit; }

void DispatchKeys() {
  EditorMode mode = CurrentEditorMode();
  if (mode == EditorMode::Normal) return NormalModeKeys();
  // A panel's keys of one frame are one undo step.
  BeginKeyStep(StepKind::Other);
  HandlerOf(mode)();
  EndKeyStep();
  // A panel closed by one of this turn's keys: the keys typed behind that
  // key belong to normal editing, in this same turn, so none is lost.
  if (CurrentEditorMode() == EditorMode::Normal && KeysLeftThisTurn()) NormalModeKeys();
}
