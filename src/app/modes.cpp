#include "app/modes.h"

#include "app/normal_mode.h"
#include "app/undo.h"
#include "buildrun/output_panel.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/info_panels.h"
#include "dialogs/line_style_picker.h"
#include "dialogs/search.h"
#include "input/input.h"
#include "screen/panel.h"

// Modes whose keys are read elsewhere (the own file and message panels run
// a loop of their own): take the frame's events and do nothing with them.
static void IgnoreKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
  }
}

struct ModeRow {
  EditorMode Mode;
  const char* Name;    // as the state dump writes it
  KeyHandler Handler;  // normal editing's is called apart (it needs no undo step of its own)
};

static constexpr ModeRow Modes[] = {
    {EditorMode::LineDrawPicker, "line_draw_picker", LineStylePickerKeys},
    {EditorMode::SearchMenu, "search_menu", SearchMenuKeys},
    {EditorMode::FileMenu, "file_menu", FileMenuKeys},
    {EditorMode::ChangeQuestion, "change_question", ChangeQuestionKeys},
    {EditorMode::GotoField, "goto_field", FieldKeys},
    {EditorMode::FindField, "find_field", FieldKeys},
    {EditorMode::ChangeFindField, "change_search_field", FieldKeys},
    {EditorMode::ChangeToField, "change_to_field", FieldKeys},
    {EditorMode::FilePanel, "file_panel", IgnoreKeys},
    {EditorMode::MessagePanel, "message_panel", IgnoreKeys},
    {EditorMode::InfoPanel, "info_panel", InfoPanelKeys},
    {EditorMode::MakeOutput, "output_panel", OutputPanelKeys},
    {EditorMode::MakeErrors, "output_panel_stderr", OutputPanelKeys},
    {EditorMode::JavaOutput, "output_panel_java", OutputPanelKeys},
    {EditorMode::RecentFiles, "recent_files", RecentFilesKeys},
    {EditorMode::Normal, "normal", NormalModeKeys},
};

static const ModeRow* RowOf(EditorMode mode) {
  for (const ModeRow& row : Modes)
    if (row.Mode == mode) return &row;
  return nullptr;
}

static KeyHandler HandlerOf(EditorMode mode) {
  const ModeRow* row = RowOf(mode);
  return row ? row->Handler : IgnoreKeys;
}

const char* EditorModeName(EditorMode mode) {
  const ModeRow* row = RowOf(mode);
  return row ? row->Name : "unknown";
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
