#include "editing/key_table.h"

#include "app/input.h"
#include "build/build_and_run.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/search.h"
#include "editing/block_moves.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "editing/line_draw.h"
#include "editing/movement.h"
#include "eval/evaluate.h"
#include "screen/display_keys.h"
#include "screen/panel_texts.h"

using enum KeyCondition;

// The first row whose code matches and whose condition holds runs.
// code  condition      action                 stops taking
static constexpr KeyBinding NormalKeys[] = {
    {0x0D, CtrlHighlight, EvaluateKey, false},
    {0x0E, Any, BackspaceKey, false},
    {0x0F, Shift, BlockLeftKey, false},
    {0x0F, NoShift, TabKey, false},
    {0x15, Ctrl, DeleteLineKey, false},
    {0x1A, Alt, BlockLeftIfBlankKey, false},
    {0x1B, Alt, BlockRightKey, false},
    {0x1C, Any, EnterKey, false},
    {0x9C, Any, EnterKey, false},
    {0x1F, Alt, OpenSearchMenuKey, false},
    {0x21, Alt, OpenFileMenuKey, false},
    {0x22, Alt, OpenGotoKey, false},
    {0x24, Alt, ToggleLineLengthKey, false},
    {0x25, Alt, ToggleSpookyKey, false},
    {0x26, Alt, LineDrawModeKey, false},
    {0x2E, CtrlHighlight, CopyToClipboardKey, false},
    {0x2F, Ctrl, PasteClipboardKey, false},
    {0x3B, Ctrl, AboutKey, false},
    {0x3B, NoCtrl, QuickHelpKey, false},
    {0x3C, Ctrl, ChangeLogKey, false},
    {0x3C, NoCtrl, PreviousFileKey, false},
    {0x3D, Ctrl, VersionDetailsKey, false},
    {0x3D, AltNoCtrl, FindPreviousKey, true},
    {0x3D, NoCtrlNoAlt, FindNextKey, true},
    {0x3E, Any, MinimiseKey, false},
    {0x3F, Any, BuildAndRunKey, false},
    {0x43, Any, ToggleLineEndKey, false},
    {0x44, Any, ToggleTabModeKey, false},
    {0x47, Alt, KeypadDigitKey, false},
    {0x48, Alt, KeypadDigitKey, false},
    {0x49, Alt, KeypadDigitKey, false},
    {0x4B, Alt, KeypadDigitKey, false},
    {0x4C, Alt, KeypadDigitKey, false},
    {0x4D, Alt, KeypadDigitKey, false},
    {0x4F, Alt, KeypadDigitKey, false},
    {0x50, Alt, KeypadDigitKey, false},
    {0x51, Alt, KeypadDigitKey, false},
    {0x52, Alt, KeypadDigitKey, false},
    {0x58, Any, ToggleFpsKey, false},
    {0xC7, Ctrl, DocumentStartKey, false},
    {0xC7, NoCtrl, HomeKey, false},
    {0xC8, Ctrl, ScrollUpKey, false},
    {0xC8, NoCtrl, UpKey, false},
    {0xC9, Any, PageUpKey, false},
    {0xCB, Ctrl, WordLeftKey, false},
    {0xCB, NoCtrl, LeftKey, false},
    {0xCD, Ctrl, WordRightKey, false},
    {0xCD, NoCtrl, RightKey, false},
    {0xCF, Ctrl, DocumentEndKey, false},
    {0xCF, NoCtrl, EndKey, false},
    {0xD0, Ctrl, ScrollDownKey, false},
    {0xD0, NoCtrl, DownKey, false},
    {0xD1, Any, PageDownKey, false},
    {0xD2, Ctrl, CopyToInternalKey, false},
    {0xD2, ShiftNoCtrl, PasteInternalKey, false},
    {0xD2, NoCtrlNoShift, InsertKey, false},
    {0xD3, Any, DeleteKey, false},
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
