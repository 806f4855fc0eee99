#include "app/key_table.h"

#include "app/undo.h"
#include "buildrun/build_and_run.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/info_panels.h"
#include "dialogs/line_style_picker.h"
#include "dialogs/search.h"
#include "editing/block_moves.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "editing/evaluate_highlight.h"
#include "editing/line_draw.h"
#include "editing/movement.h"
#include "input/input.h"
#include "screen/display_keys.h"
#include "screen/render.h"
#include "screen/viewport.h"

// PgUp and PgDn move by the height of the view last drawn.
static void PageUpKey(uint32_t event) { PageUp(event, Visible.Rows); }
static void PageDownKey(uint32_t event) { PageDown(event, Visible.Rows); }

using enum KeyCondition;

// The first row whose code matches and whose condition holds runs.
// code  condition      action                 stops taking
static constexpr KeyBinding NormalKeys[] = {
    {Key::Equals, CtrlHighlight, EvaluateKey, false},
    {Key::Backspace, Any, BackspaceKey, false},
    {Key::Tab, Shift, BlockLeftKey, false},
    {Key::Tab, NoShift, TabKey, false},
    {Key::Y, Ctrl, DeleteLineKey, false},
    {Key::Z, Ctrl, UndoRedoKey, false},
    {Key::LeftBracket, Alt, BlockLeftIfBlankKey, false},
    {Key::RightBracket, Alt, BlockRightKey, false},
    {Key::Enter, Any, EnterKey, false},
    {Key::KeypadEnter, Any, EnterKey, false},
    {Key::S, Alt, OpenSearchMenuKey, false},
    {Key::S, Ctrl, SaveKey, false},
    {Key::F, Alt, OpenFileMenuKey, false},
    {Key::G, Alt, OpenGotoKey, false},
    {Key::J, Alt, ToggleLineLengthKey, false},
    {Key::K, Alt, ToggleSpookyKey, false},
    {Key::L, Alt, LineDrawModeKey, false},
    {Key::C, CtrlHighlight, CopyToClipboardKey, false},
    {Key::V, Ctrl, PasteClipboardKey, false},
    {Key::F1, Ctrl, AboutKey, false},
    {Key::F1, NoCtrl, QuickHelpKey, false},
    {Key::F2, Ctrl, ChangeLogKey, false},
    {Key::F2, NoCtrl, PreviousFileKey, false},
    {Key::F3, Ctrl, VersionDetailsKey, false},
    {Key::F3, AltNoCtrl, FindPreviousKey, true},
    {Key::F3, NoCtrlNoAlt, FindNextKey, true},
    {Key::F4, Any, MinimiseKey, false},
    {Key::F5, Any, BuildAndRunKey, false},
    {Key::F7, Any, ShowLastOutputKey, false},
    {Key::F8, Shift, PreviousMessageKey, false},
    {Key::F8, NoShift, NextMessageKey, false},
    {Key::F9, Any, ToggleLineEndKey, false},
    {Key::F10, Any, ToggleTabModeKey, false},
    {Key::F11, Any, ToggleEncodingKey, false},
    {Key::Keypad7, Alt, KeypadDigitKey, false},
    {Key::Keypad8, Alt, KeypadDigitKey, false},
    {Key::Keypad9, Alt, KeypadDigitKey, false},
    {Key::Keypad4, Alt, KeypadDigitKey, false},
    {Key::Keypad5, Alt, KeypadDigitKey, false},
    {Key::Keypad6, Alt, KeypadDigitKey, false},
    {Key::Keypad1, Alt, KeypadDigitKey, false},
    {Key::Keypad2, Alt, KeypadDigitKey, false},
    {Key::Keypad3, Alt, KeypadDigitKey, false},
    {Key::Keypad0, Alt, KeypadDigitKey, false},
    {Key::F12, Any, ToggleFpsKey, false},
    {Key::Home, Ctrl, DocumentStartKey, false},
    {Key::Home, NoCtrl, HomeKey, false},
    {Key::Up, Ctrl, ScrollUpKey, false},
    {Key::Up, NoCtrl, UpKey, false},
    {Key::PageUp, Any, PageUpKey, false},
    {Key::Left, Ctrl, WordLeftKey, false},
    {Key::Left, NoCtrl, LeftKey, false},
    {Key::Right, Ctrl, WordRightKey, false},
    {Key::Right, NoCtrl, RightKey, false},
    {Key::End, Ctrl, DocumentEndKey, false},
    {Key::End, NoCtrl, EndKey, false},
    {Key::Down, Ctrl, ScrollDownKey, false},
    {Key::Down, NoCtrl, DownKey, false},
    {Key::PageDown, Any, PageDownKey, false},
    {Key::Insert, Ctrl, CopyToInternalKey, false},
    {Key::Insert, ShiftNoCtrl, PasteInternalKey, false},
    {Key::Insert, NoCtrlNoShift, InsertKey, false},
    {Key::Delete, Any, DeleteKey, false},
};

static bool ConditionHolds(KeyCondition condition, uint32_t event) {
  bool shift = event & ShiftMask, ctrl = event & CtrlMask, alt = event & AltMask;
  switch (condition) {
    case Any: return true;
    case Ctrl: return ctrl;
    case NoCtrl: return !ctrl;
    case Shift: return shift;
    case NoShift: return !shift;
    case Alt: return alt;
    case AltNoCtrl: return alt && !ctrl;
    case NoCtrlNoAlt: return !ctrl && !alt;
    case ShiftNoCtrl: return shift && !ctrl;
    case NoCtrlNoShift: return !ctrl && !shift;
    case CtrlHighlight: return ctrl && Highlight.State != HighlightNone;
  }
  return false;
}

const KeyBinding* FindKeyBinding(uint32_t event) {
  int code = KeyCodeOf(event);
  for (const KeyBinding& row : NormalKeys)
    if (row.Code == code && ConditionHolds(row.Condition, event)) return &row;
  return nullptr;
}
