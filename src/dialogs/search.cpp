#include "dialogs/search.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/fields.h"
#include "dialogs/find.h"
#include "document/cell_layout.h"
#include "document/status_message.h"
#include "input/input.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"

// The menu: 16 x 5; \r marks the hot letter after it.
void OpenSearchMenuKey(uint32_t) {
  PanelComposer menu(12);
  menu.Top();
  for (const char* entry : {"\rFind", "\rChange", "\rE\rS\rC-cancel"}) menu.Row(std::string(" ") + entry);
  menu.Bottom();
  ShowPanel(menu.Text(), EditorMode::SearchMenu);
}

// The find field, as the menu's Find opens it (Shift: exact whole words).
static void OpenFindField(uint32_t event) {
  Find.ExactMatch = (event & ShiftMask) != 0;
  OpenField(FindPanel().Text(), EditorMode::FindField, FindFieldStart, FindFieldEnd, SearchText);
}

void OpenFindKey(uint32_t event) { OpenFindField(event); }

// Nothing found is said on the status line; nothing changes. Finding only
// the occurrence the Cursor stands on says that there is no other.
static void FindAgain(int (*find)()) {
  TextPosition before = Cursor;
  bool on = Find.Occurrence.Line == before.Line && Find.Occurrence.Column == before.Column;
  if (find() != 0 || !on || Cursor.Line != before.Line || Cursor.Column != before.Column) return;
  std::string message = std::string("No more: ") + SearchText;
  ShowStatusMessage(message);
}

void FindNextKey(uint32_t) { FindAgain(FindNext); }
void FindPreviousKey(uint32_t) { FindAgain(FindPrevious); }

void SearchMenuKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    int code = KeyCodeOf(event);
    if (code == Key::Esc) return ClosePanel();
    if (code != Key::F && code != Key::C) continue;
    // Shift held with the choice asks for exact whole-word matches.
    if (code == Key::F) {
      OpenFindField(event);
    } else {
      Find.ExactMatch = (event & ShiftMask) != 0;
      OpenField(ChangePanel().Text(), EditorMode::ChangeFindField, FindFieldStart, FindFieldEnd, SearchText);
    }
    return;  // the keys behind the choice are the field's, next turn
  }
}

// The walk through the occurrences ended: how many were changed.
static void SayChanged() {
  char message[32];
  snprintf(message, sizeof message, "%lld changed", static_cast<long long>(Find.Changed));
  ShowStatusMessage(message);
}

// The walk through the occurrences is over: back to where it began.
static void EndChangeWalk() {
  PutCursor(Find.ChangeStart.Line, Find.ChangeStart.Column);
  ClosePanel();
  SayChanged();
}

// Goes on from the occurrence just handled; false when the walk ended.
static bool NextOccurrence(int32_t line, int64_t column) {
  if (FindNextFrom(line, column) == 0) return true;
  EndChangeWalk();
  return false;
}

// Y, Enter: change this occurrence and go on; N: go on; A: change this one
// and the rest and end; Esc: end where the Cursor stands.
void ChangeQuestionKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    int code = KeyCodeOf(event);
    if (code == Key::Y || code == Key::Enter || code == Key::KeypadEnter) {
      TextPosition at = Find.Occurrence;
      // A change that does not fit was refused with a message: the
      // question stays on this occurrence.
      if (!ChangeOccurrence()) return;
      Find.FirstQuestion = false;
      if (!NextOccurrence(at.Line, Find.ChangedEnd)) return;
    } else if (code == Key::N) {
      Find.FirstQuestion = false;
      LaidChar here = LineCharAtCell(Find.Occurrence.Line, Find.Occurrence.Column);
      if (!NextOccurrence(Find.Occurrence.Line, int64_t{here.Cell} + here.Cells)) return;
    } else if (code == Key::A) {
      // Refused whole, with a message: the walk ends there, so that the
      // keys after it are normal editing's again.
      if (!ChangeAll()) {
        ClosePanel();
        return SayChanged();
      }
      return EndChangeWalk();
    } else if (code == Key::Esc) {
      ClosePanel();
      return SayChanged();
    }
  }
}
