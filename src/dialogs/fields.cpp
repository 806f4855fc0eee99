#include "dialogs/fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialogs/find.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "input/input.h"

FieldValues Field;

// ============================================================ Panel texts

// The labels' column and the fields' column: 28 x 3 for goto, 52 x 3 for
// find and 52 x 5 for find and change. A field is the cells after the
// space that follows the divider (8 for goto, 32 for the others).
constexpr int32_t LabelCells = 12, GotoCells = 11, SearchCells = 35;

static PanelComposer GotoPanel() {
  PanelComposer panel({LabelCells, GotoCells});
  panel.Top();
  panel.Row({" Goto line: "});
  panel.Bottom();
  return panel;
}

PanelComposer FindPanel() {
  PanelComposer panel({LabelCells, SearchCells});
  panel.Top();
  panel.Row({" Find what: "});
  panel.Bottom();
  return panel;
}

PanelComposer ChangePanel() {
  PanelComposer panel({LabelCells, SearchCells});
  panel.Top();
  panel.Row({" Find what: "});
  panel.Rule();
  panel.Row({" Change to: "});
  panel.Bottom();
  return panel;
}

// ============================================================ Opening

// Writes `initial` into the field [start, end) and puts the caret after it.
static void FillField(int32_t start, int32_t end, const char* initial) {
  int32_t length = static_cast<int32_t>(strnlen(initial, static_cast<size_t>(end - start)));
  memcpy(Panel.Buffer + start, initial, static_cast<size_t>(length));
  Panel.FieldRange = {start, end};
  Panel.Caret = start + length;
  Field.FreshMark = true;
}

void OpenField(const char* text, EditorMode mode, int32_t start, int32_t end, const char* initial) {
  ShowPanel(text, mode);
  FillField(start, end, initial);
}

void OpenGotoKey(uint32_t) {
  char number[16];
  snprintf(number, sizeof number, "%d", Cursor.Line + 1);
  OpenField(GotoPanel().Text(), EditorMode::GotoField, GotoFieldStart, GotoFieldEnd, number);
}

// ============================================================ Editing keys

static char& Cell(int32_t index) { return Panel.Buffer[index]; }

// Inserts c at the caret; false when the key is ignored (a non-digit in
// the goto field, anything into a full field).
static bool TypeIntoField(uint8_t c) {
  const int32_t start = Panel.FieldRange.Start, end = Panel.FieldRange.End;
  if (CurrentEditorMode() == EditorMode::GotoField && !(c >= '0' && c <= '9')) return false;
  // The prefilled text goes first, so a full one is replaced all the same.
  if (Field.FreshMark) {
    memset(Panel.Buffer + start, ' ', static_cast<size_t>(end - start));
    Panel.Caret = start;
  }
  if (Cell(end - 1) != ' ') return false;
  if (Panel.Caret < end) {
    memmove(Panel.Buffer + Panel.Caret + 1, Panel.Buffer + Panel.Caret, static_cast<size_t>(end - 1 - Panel.Caret));
    Cell(Panel.Caret++) = static_cast<char>(c);
  }
  return true;
}

// Takes the byte at the caret out; the space after the field moves into
// its last cell.
static void DeleteAtCaret() {
  const int32_t end = Panel.FieldRange.End;
  if (Panel.Caret >= end) return;
  memmove(Panel.Buffer + Panel.Caret, Panel.Buffer + Panel.Caret + 1, static_cast<size_t>(end - Panel.Caret));
}

// After the last non-space byte.
static int32_t ContentEndOfField() {
  int32_t at = Panel.FieldRange.End;
  while (at > Panel.FieldRange.Start && Cell(at - 1) == ' ') at--;
  return at;
}

// ============================================================ Commits

// The field's text: up to its last non-space byte or the caret, whichever
// is later, so that spaces typed before the caret count.
static void CopyFieldText(char* out) {
  int32_t start = Panel.FieldRange.Start;
  int32_t end = std::max(ContentEndOfField(), std::min(Panel.Caret, Panel.FieldRange.End));
  memcpy(out, Panel.Buffer + start, static_cast<size_t>(end - start));
  out[end - start] = 0;
}

static void CommitGoto() {
  int64_t value = 0;
  for (int32_t i = Panel.FieldRange.Start; i < Panel.FieldRange.End && Cell(i) >= '0' && Cell(i) <= '9'; i++)
    value = value * 10 + (Cell(i) - '0');
  ClosePanel();
  if (value >= 1) GoToLineNumber(value, Cursor.Column);
}

void GoToLineNumber(int64_t line, int32_t column) {
  if (line < 1) line = 1;
  PutCursor(static_cast<int32_t>(std::min<int64_t>(line - 1, LineCount - 1)), column);
  if (line <= LineCount) return;
  char message[96];
  snprintf(message, sizeof message, "Line %lld is past the end: went to line %ld", static_cast<long long>(line),
           static_cast<long>(LineCount));
  ShowStatusMessage(message);
}

static void CommitFind() {
  CopyFieldText(SearchText);
  FindNext();
  ClosePanel();
}

// Searches; on a find the panel stays and the Change to field opens.
static void CommitChangeFind() {
  CopyFieldText(SearchText);
  if (BeginChangeWalk() < 0) {
    ClosePanel();
    return;
  }
  Panel.Mode = EditorMode::ChangeToField;
  FillField(ChangeFieldStart, ChangeFieldEnd, ChangeText);
}

static void CommitChangeTo() {
  CopyFieldText(ChangeText);
  PanelComposer question(20);
  question.Top();
  question.Row(" Change? \rYes/\rNo/\rAll");
  question.Bottom();
  ShowPanel(question.Text(), EditorMode::ChangeQuestion);
}

// Hands the field's text over: the field closes or another opens.
static void Commit() {
  switch (CurrentEditorMode()) {
    case EditorMode::GotoField: return CommitGoto();
    case EditorMode::FindField: return CommitFind();
    case EditorMode::ChangeFindField: return CommitChangeFind();
    default: return CommitChangeTo();
  }
}

// ============================================================ The handler

// Handles one KeyEvent of a field. False when the keys behind it are not
// the field's to take this turn: it closed, another opened, or the key was
// ignored and the keys behind it wait.
static bool FieldKey(uint32_t event) {
  const int code = KeyCodeOf(event);
  const uint8_t c = CharOf(event);
  const int32_t start = Panel.FieldRange.Start, end = Panel.FieldRange.End;
  if (code == Key::Esc) {
    ClosePanel();
    return false;
  }
  if (code == Key::Left) {
    if (Panel.Caret > start) Panel.Caret--;
  } else if (code == Key::Right) {
    if (Panel.Caret < end) Panel.Caret++;
  } else if (code == Key::Home) {
    Panel.Caret = start;
  } else if (code == Key::End) {
    Panel.Caret = ContentEndOfField();
  } else if (c >= 32) {
    if (!TypeIntoField(c)) return false;  // the fresh mark stays
  } else if (c == 8) {
    if (Panel.Caret > start) {
      Panel.Caret--;
      DeleteAtCaret();
    }
  } else if (code == Key::Delete) {
    DeleteAtCaret();
  } else if (c == 13 || (c == 9 && CurrentEditorMode() == EditorMode::ChangeFindField)) {
    Commit();  // a Change to field that opens keeps its fresh mark
    return false;
  }
  Field.FreshMark = false;
  return true;
}

void FieldKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event))
    if (!FieldKey(event)) return;
}

void ResetFieldState() { Field = {}; }
