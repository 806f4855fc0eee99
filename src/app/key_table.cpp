#include "app/key_table.h"

#include <iterator>

#include "app/undo.h"
#include "buildrun/build_and_run.h"
#include "buildrun/output_panel.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/info_panels.h"
#include "dialogs/line_style_picker.h"
#include "dialogs/search.h"
#include "document/status_message.h"
#include "editing/block_moves.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/edits.h"
#include "editing/evaluate_highlight.h"
#include "editing/line_draw.h"
#include "editing/movement.h"
#include "input/input.h"
#include "screen/display_keys.h"
#include "screen/gutter.h"
#include "screen/panel.h"
#include "screen/panel_texts.h"
#include "screen/render.h"
#include "screen/viewport.h"

// PgUp and PgDn move by the height of the view last drawn.
static void PageUpKey(uint32_t event) { PageUp(event, Visible.Rows); }
static void PageDownKey(uint32_t event) { PageDown(event, Visible.Rows); }

using enum KeyCondition;

static void QuickHelpKey(uint32_t event);

// Keys other editors use for what Yoz does otherwise: the status line says
// how it is done here.
static void ExitInsteadKey(uint32_t) { ShowStatusMessage("Exit: Alt+F X"); }
static void CloseInsteadKey(uint32_t) { ShowStatusMessage("Close: Yoz edits one file; Alt+F N starts a new one"); }
static void NewInsteadKey(uint32_t) { ShowStatusMessage("New: Alt+F N"); }

// Where a row's entry stands in the quick help.
static constexpr QuickHelpEntry Left(uint8_t row, const char* text) { return {text, row, 0}; }
static constexpr QuickHelpEntry Right(uint8_t row, const char* text) { return {text, row, 1}; }

// The first row whose code matches and whose condition holds runs. A row's
// last field is its entry in the quick help (none for the rows that repeat
// a key already named there).
// code  condition      action                 stops taking  quick help
static constexpr KeyBinding NormalKeys[] = {
    {Key::Equals, CtrlHighlight, EvaluateKey, false, Left(13, "Ctrl+= .... Evaluate highlighted text")},
    {Key::Backspace, Any, BackspaceKey, false, {}},
    {Key::Tab, Shift, BlockLeftKey, false, Right(2, "Shift+Tab ....... Move highlighted text left")},
    {Key::Tab, NoShift, TabKey, false, Right(3, "Tab ............. Move highlighted text right")},
    {Key::Y, Ctrl, DeleteLineKey, false, Left(11, "Ctrl+Y .... Delete line")},
    {Key::Z, CtrlShift, UndoRedoKey, false, Right(16, "Ctrl+Shift+Z .... Redo")},
    {Key::Z, Ctrl, UndoRedoKey, false, Left(16, "Ctrl+Z .... Undo")},
    {Key::LeftBracket, Alt, BlockLeftIfBlankKey, false, Right(4, "Alt+[ ........... Move highlighted text left; if (space)")},
    {Key::RightBracket, Alt, BlockRightKey, false, Right(5, "Alt+] ........... Move highlighted text right")},
    {Key::Enter, Any, EnterKey, false, {}},
    {Key::KeypadEnter, Any, EnterKey, false, {}},
    {Key::S, Alt, OpenSearchMenuKey, false, Right(1, "Alt+S ........... Search dialog")},
    {Key::S, Ctrl, SaveKey, false, Left(17, "Ctrl+S .... Save")},
    {Key::F, Alt, OpenFileMenuKey, false, Right(0, "Alt+F ........... File dialog")},
    {Key::G, Alt, OpenGotoKey, false, Left(12, "Alt+G ..... Goto line")},
    {Key::J, Alt, ToggleLineLengthKey, false, Right(6, "Alt+J ........... Toggle show line length")},
    {Key::K, Alt, ToggleSpookyKey, false, Right(7, "Alt+K ........... Toggle spooky")},
    {Key::C, Alt, ToggleColoursKey, false, Left(21, "Alt+C ..... Toggle colours")},
    {Key::N, Alt, ToggleNumbersKey, false, Right(21, "Alt+N ........... Toggle line numbers")},
    {Key::L, Alt, LineDrawModeKey, false, Right(8, "Alt+L ........... Line draw dialog")},
    {Key::C, CtrlHighlight, CopyToClipboardKey, false, Right(10, "Ctrl+C .......... Copy (clipboard)")},
    {Key::V, Ctrl, PasteClipboardKey, false, Right(11, "Ctrl+V .......... Paste (clipboard)")},
    {Key::X, Ctrl, CutToClipboardKey, false, Left(22, "Ctrl+X .... Cut (clipboard)")},
    {Key::A, Ctrl, HighlightAllKey, false, Right(22, "Ctrl+A .......... Highlight all")},
    {Key::F, Ctrl, OpenFindKey, false, Left(23, "Ctrl+F .... Find")},
    {Key::O, Ctrl, OpenKey, false, Right(23, "Ctrl+O .......... Open file")},
    {Key::Q, Ctrl, ExitInsteadKey, false, {}},
    {Key::W, Ctrl, CloseInsteadKey, false, {}},
    {Key::N, Ctrl, NewInsteadKey, false, {}},
    {Key::F1, Ctrl, AboutKey, false, Left(0, "Ctrl+F1 ... About Yoz")},
    {Key::F1, NoCtrl, QuickHelpKey, false, Left(3, "F1 ........ Quick help")},
    {Key::F2, Ctrl, ChangeLogKey, false, Left(1, "Ctrl+F2 ... Open changelog.txt")},
    {Key::F2, NoCtrl, PreviousFileKey, false, Left(4, "F2 ........ Load previous file")},
    {Key::F3, Ctrl, VersionDetailsKey, false, Left(2, "Ctrl+F3 ... Version details")},
    {Key::F3, AltNoCtrl, FindPreviousKey, true, Left(6, "Alt+F3 .... Find previous")},
    {Key::F3, NoCtrlNoAlt, FindNextKey, true, Left(5, "F3 ........ Find next")},
    {Key::F4, Any, MinimiseKey, false, Left(7, "F4 ........ Minimize window")},
    {Key::F5, Any, BuildAndRunKey, false, Left(8, "F5 ........ Save and compile")},
    {Key::F7, Any, ShowLastOutputKey, false, Left(18, "F7 ........ Show the build output again")},
    {Key::F8, Shift, PreviousMessageKey, false, Right(19, "Shift+F8 ........ Previous build message")},
    {Key::F8, NoShift, NextMessageKey, false, Left(19, "F8 ........ Next build message")},
    {Key::F9, Any, ToggleLineEndKey, false, Left(9, "F9 ........ Toggle CRLF/LF")},
    {Key::F10, Any, ToggleTabModeKey, false, Left(10, "F10 ....... Toggle TAB/SPACE")},
    {Key::F11, Any, ToggleEncodingKey, false, {}},
    {Key::Keypad7, Alt, KeypadDigitKey, false, Right(14, "Alt+[3 keypad #]  Enter ASCII character")},
    {Key::Keypad8, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad9, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad4, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad5, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad6, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad1, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad2, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad3, Alt, KeypadDigitKey, false, {}},
    {Key::Keypad0, Alt, KeypadDigitKey, false, {}},
    {Key::F12, Any, ToggleFpsKey, false, Right(9, "F12 ............. Toggle show FPS")},
    {Key::Home, Ctrl, DocumentStartKey, false, {}},
    {Key::Home, NoCtrl, HomeKey, false, {}},
    {Key::Up, Ctrl, ScrollUpKey, false, {}},
    {Key::Up, NoCtrl, UpKey, false, {}},
    {Key::PageUp, Any, PageUpKey, false, {}},
    {Key::Left, Ctrl, WordLeftKey, false, {}},
    {Key::Left, NoCtrl, LeftKey, false, {}},
    {Key::Right, Ctrl, WordRightKey, false, {}},
    {Key::Right, NoCtrl, RightKey, false, {}},
    {Key::End, Ctrl, DocumentEndKey, false, {}},
    {Key::End, NoCtrl, EndKey, false, {}},
    {Key::Down, Ctrl, ScrollDownKey, false, {}},
    {Key::Down, NoCtrl, DownKey, false, {}},
    {Key::PageDown, Any, PageDownKey, false, {}},
    {Key::Insert, Ctrl, CopyToInternalKey, false, Right(12, "Ctrl+INS ........ Copy (internal buffer)")},
    {Key::Insert, ShiftNoCtrl, PasteInternalKey, false, Right(13, "Shift+INS ....... Paste (internal buffer)")},
    {Key::Insert, NoCtrlNoShift, InsertKey, false, {}},
    {Key::Delete, Any, DeleteKey, false, Right(17, "Delete .......... Cut highlighted text (internal buffer)")},
};

// The quick help's entries for what is not a key of the table: the mouse,
// and Esc while a build runs.
static constexpr QuickHelpEntry OtherHelp[] = {
    Left(14, "RClick .... Smooth scrolling"),
    Right(18, "LDrag + RClick .. Column block (right click during a drag)"),
    Left(20, "Esc ....... Stop a running build"),
};

// Every quick-help entry: the key rows' and the others'.
struct HelpEntries {
  QuickHelpEntry Entries[std::size(NormalKeys) + std::size(OtherHelp)] = {};
  int32_t Count = 0;
};

static constexpr HelpEntries GatherHelp() {
  HelpEntries help;
  for (const KeyBinding& row : NormalKeys) help.Entries[help.Count++] = row.Help;
  for (const QuickHelpEntry& entry : OtherHelp) help.Entries[help.Count++] = entry;
  return help;
}
static constexpr HelpEntries AllHelp = GatherHelp();

static constexpr int32_t TextLength(const char* text) {
  int32_t length = 0;
  while (text[length]) ++length;
  return length;
}

// Each entry in a row the panel has, as wide as its column allows, and no
// two in one cell (one would hide the other).
static constexpr bool HelpCellsAreDistinct() {
  for (int32_t i = 0; i < AllHelp.Count; i++) {
    const QuickHelpEntry& a = AllHelp.Entries[i];
    if (a.Text && (a.Row >= QuickHelpMaxRows || a.Column > 1)) return false;
    if (a.Text && TextLength(a.Text) > (a.Column == 0 ? HelpLeftWidth - 1 : HelpRightWidth)) return false;
    for (int32_t j = i + 1; j < AllHelp.Count; j++) {
      const QuickHelpEntry& b = AllHelp.Entries[j];
      if (a.Text && b.Text && a.Row == b.Row && a.Column == b.Column) return false;
    }
  }
  return true;
}
static_assert(HelpCellsAreDistinct(), "a quick-help entry outside the panel, too wide for its column, or two in one cell");

void ComposeKeysQuickHelp(char* out) { ComposeQuickHelp(out, AllHelp.Entries, AllHelp.Count); }

static void QuickHelpKey(uint32_t) {
  char text[PanelBufferBytes];
  ComposeKeysQuickHelp(text);
  ShowInfoPanel(text);
}

static bool ConditionHolds(KeyCondition condition, uint32_t event) {
  bool shift = event & ShiftMask, ctrl = event & CtrlMask, alt = event & AltMask;
  switch (condition) {
    case Any: return true;
    case Ctrl: return ctrl;
    case CtrlShift: return ctrl && shift;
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
