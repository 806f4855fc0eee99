#include "editing/edits.h"

#include <algorithm>

#include "document/changed_lines.h"
#include "document/edit.h"
#include "document/file_io.h"
#include "document/line_gaps.h"
#include "document/text_store.h"
#include "document/title.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/line_scan.h"
#include "input/input.h"

// Every edit of the text ends by marking the document modified, whether or
// not it changed anything; a refused edit returns before that.
static void MarkModified() { UpdateTitle(true); }

// ---- Typing --------------------------------------------------------------

// Inside the line, insert mode inserts and overtype mode replaces; at or
// beyond the end both fill the line with spaces up to the Cursor first. A
// space there stores nothing: the Cursor only moves.
void TypeCharacter(uint8_t character) {
  int32_t c = Cursor.Column, line = Cursor.Line;
  if (character != ' ' || c < LineLength(line)) {
    if (!ReplaceInLine(line, c, Modes.OvertypeMode ? 1 : 0, {&character, 1})) return;
  }
  if (c < INT32_MAX) Cursor.Column = c + 1;
  Highlight.State = HighlightNone;
  MarkModified();
}

void TrimCursorLine() {
  int32_t line = Cursor.Line;
  bool changed = LineChangedSinceLastLook(line);
  ForgetChangedLines();
  if (!changed) return;
  int32_t trailing = TrailingSpaces(line);
  if (trailing) CloseGap(LineLength(line) - trailing, line, trailing);
}

void TypePendingCharacter() {
  if (AltKeyDown()) return;
  if (Modes.PendingCharCode >= 32 && Modes.PendingCharCode <= 255)
    TypeCharacter(static_cast<uint8_t>(Modes.PendingCharCode));
  Modes.PendingCharCode = -1;
}

// ---- Backspace -----------------------------------------------------------

// At column 0 the line joins the one above. Elsewhere one cell goes, or two
// where two spaces stand before the Cursor (cells beyond the end count as
// spaces), so an indentation step comes off at once.
void BackspaceKey(uint32_t) {
  Highlight.State = HighlightNone;
  int32_t c = Cursor.Column, line = Cursor.Line;
  if (c == 0) {
    if (line > 0) {
      Cursor = {line - 1, LineLength(line - 1)};
      JoinLines(line - 1);
    }
  } else {
    int32_t step = (c >= 2 && CellAt(line, c - 1) == ' ' && CellAt(line, c - 2) == ' ') ? 2 : 1;
    int32_t from = c - step, to = std::min(c, LineLength(line));
    CloseGap(from, line, to - from);
    Cursor.Column = from;
  }
  MarkModified();
}

// ---- Enter ---------------------------------------------------------------

// Splits the line at the Cursor. The new line takes the old line's
// indentation, but no more than the Cursor's column (a blank line passes the
// Cursor's column on); the first half loses its trailing spaces. Those go
// before the indentation comes in, so the text grows by the difference only.
void EnterKey(uint32_t) {
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  int32_t leading = LeadingSpaces(line);
  int32_t indent = leading == length ? c : std::min(leading, c);
  int32_t split = std::min(c, length), trailing = 0;
  while (trailing < split && LineBytes(line)[split - 1 - trailing] == ' ') trailing++;
  if (!RoomForEdit(int64_t{indent} - trailing, 1)) return;
  SplitLine(line, c);
  CloseGap(split - trailing, line, trailing);
  OpenGap(0, line + 1, indent);
  Cursor = {line + 1, indent};
  MarkModified();
}

// ---- Ctrl+Y --------------------------------------------------------------

// Removes the Cursor's line; the last line is only emptied. The Cursor keeps
// its line number and column.
void DeleteLineKey(uint32_t) {
  int32_t line = Cursor.Line;
  if (line < LineCount - 1) RemoveLines(line, 1);
  else CloseGap(0, line, LineLength(line));
  MarkModified();
}

// ---- Delete --------------------------------------------------------------

// Pulls the next line up to the Cursor's column, without its indentation:
// the line is filled with spaces to column c + 1 and the byte at c goes
// (done as one step: the line ends up c long, or loses the blank at c), then
// the next line's leading spaces go.
static bool PullNextLineUp() {
  int32_t c = Cursor.Column, line = Cursor.Line;
  int64_t fill = int64_t{c} - LineLength(line);
  if (fill > 0 && !RoomForEdit(fill, 0)) return false;
  if (fill >= 0) {
    OpenGap(c, line, static_cast<int32_t>(fill));
  } else {
    CloseGap(c, line, 1);
  }
  CloseGap(0, line + 1, LeadingSpaces(line + 1));
  JoinLines(line);
  return true;
}

// Delete without a Highlight: the byte under the Cursor inside the line's
// text, else the next line is pulled up. The Cursor stays.
static void DeleteCharacter() {
  int32_t c = Cursor.Column, line = Cursor.Line;
  if (c < ContentEnd(line)) {
    CloseGap(c, line, 1);
  } else if (line < LineCount - 1) {
    if (!PullNextLineUp()) return;
  }
  Highlight.State = HighlightNone;
  MarkModified();
}

// An empty span (anchor and end equal, not a column block) is no Highlight
// for Delete.
static bool HighlightIsEmptySpan() {
  return !Highlight.ColumnBlock && Highlight.Anchor.Line == Highlight.End.Line &&
         Highlight.Anchor.Column == Highlight.End.Column;
}

void DeleteKey(uint32_t) {
  if (Highlight.State != HighlightNone && !HighlightIsEmptySpan()) {
    DeleteHighlight();
    return;
  }
  DeleteCharacter();
}

// ---- Switches ------------------------------------------------------------
// They change how the text is saved or typed, not the text.

void ToggleLineEndKey(uint32_t) { SaveFormat.LineEndMode = !SaveFormat.LineEndMode; }
void ToggleTabModeKey(uint32_t) { SaveFormat.TabMode = !SaveFormat.TabMode; }
void InsertKey(uint32_t) { Modes.OvertypeMode = !Modes.OvertypeMode; }
