#include "editing/edits.h"

#include <algorithm>
#include <cstdio>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/file_io.h"
#include "document/line_gaps.h"
#include "document/status_message.h"
#include "document/text_change.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/utf8.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/line_scan.h"
#include "input/input.h"
#include "platform/cp437_unicode.h"

// ---- Typing --------------------------------------------------------------

// Inside the line, insert mode inserts and overtype mode replaces; at or
// beyond the end both fill the line with spaces up to the Cursor first. A
// space there stores nothing: the Cursor only moves.
void TypeCharacter(uint8_t character) {
  int32_t c = Cursor.Column, line = Cursor.Line;
  if (character != ' ' || c < LineLength(line)) {
    if (!ReplaceInLine(line, c, Modes.OvertypeMode ? 1 : 0, {&character, 1})) return;
  } else {
    CountAsEdit();
  }
  if (c < INT32_MAX) Cursor.Column = c + 1;
  Highlight.State = HighlightNone;
}

// A UTF-8 document takes the character's bytes where the character at the
// Cursor's cell starts (overtype replaces that character and its marks); an
// 8-bit document its CP437 byte, and a character CP437 lacks is said
// instead. The Cursor moves by the cells the character takes.
void TypeCode(uint32_t code) {
  if (TextFormat.Encoding == TextEncoding::Cp437) {
    uint8_t byte = UnicodeToCp437(code);
    if (byte != '?' || code == '?') return TypeCharacter(byte);
    char message[StatusMessageBytes];
    snprintf(message, sizeof message, "U+%04X has no CP437 form: F11 reads the text as UTF-8", code);
    ShowStatusMessage(message);
    return;
  }
  uint8_t bytes[MaxUtf8Bytes];
  int32_t length = EncodeUtf8(code, bytes);
  if (length == 0) return;
  int32_t c = Cursor.Column, line = Cursor.Line;
  LaidChar at = LineCharAtCell(line, c);
  if (code != ' ' || at.Bytes > 0) {
    if (!ReplaceInLine(line, at.Byte, Modes.OvertypeMode ? at.Bytes : 0, {bytes, length})) return;
  }
  Cursor.Column = static_cast<int32_t>(std::min<int64_t>(int64_t{c} + CharacterCells(code), INT32_MAX));
  Highlight.State = HighlightNone;
}

void TrimCursorLine() {
  int32_t line = Cursor.Line, trailing = TrailingSpaces(line);
  TrimLineEnd(line, trailing);
}

// The code is a CP437 byte: a UTF-8 document takes the character it shows.
void TypePendingCharacter() {
  if (AltKeyDown()) return;
  if (Modes.PendingCharCode >= 32 && Modes.PendingCharCode <= 255) {
    auto byte = static_cast<uint8_t>(Modes.PendingCharCode);
    if (TextFormat.Encoding == TextEncoding::Utf8) TypeCode(Cp437ToUnicode[byte]);
    else TypeCharacter(byte);
  }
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
      Cursor = {line - 1, LineCells(line - 1)};
      JoinLines(line - 1);
    } else {
      CountAsEdit();
    }
  } else if (!IsDirectRun(LineBytes(line), LineLength(line))) {
    // The whole character before the Cursor goes, or two spaces.
    LaidChar before = LineCharBeforeCell(line, c);
    if (before.Code == ' ' && before.Cell >= 1) {
      LaidChar second = LineCharBeforeCell(line, before.Cell);
      if (second.Code == ' ') before = {second.Byte, second.Bytes + before.Bytes, second.Cell, 2, ' '};
    }
    CloseGap(before.Byte, line, std::max(0, std::min(before.Bytes, LineLength(line) - before.Byte)));
    Cursor.Column = before.Cell;
  } else {
    int32_t step = (c >= 2 && CellAt(line, c - 1) == ' ' && CellAt(line, c - 2) == ' ') ? 2 : 1;
    int32_t from = c - step, to = std::min(c, LineLength(line));
    CloseGap(from, line, to - from);
    Cursor.Column = from;
  }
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
}

// ---- Ctrl+Y --------------------------------------------------------------

// Removes the Cursor's line; the last line is only emptied. The Cursor keeps
// its line number and column.
void DeleteLineKey(uint32_t) {
  int32_t line = Cursor.Line;
  CloseGap(0, line, LineLength(line));
  if (line < LineCount - 1) JoinLines(line);
}

// ---- Delete --------------------------------------------------------------

// Pulls the next line up to the Cursor's column, without its indentation:
// the line is filled with spaces to column c + 1 and the byte at c goes
// (done as one step: the line ends up c long, or loses the blank at c), then
// the next line's leading spaces go.
static bool PullNextLineUp() {
  int32_t line = Cursor.Line;
  LaidChar at = LineCharAtCell(line, Cursor.Column);  // a blank: inside the line, one of its spaces
  int64_t fill = int64_t{at.Byte} - LineLength(line);
  if (fill > 0 && !RoomForEdit(fill, 0)) return false;
  if (fill >= 0) {
    OpenGap(at.Byte, line, static_cast<int32_t>(fill));
  } else {
    CloseGap(at.Byte, line, at.Bytes);
  }
  CloseGap(0, line + 1, LeadingSpaces(line + 1));
  JoinLines(line);
  return true;
}

// Delete without a Highlight: the byte under the Cursor inside the line's
// text, else the next line is pulled up. The Cursor stays.
static void DeleteCharacter() {
  int32_t c = Cursor.Column, line = Cursor.Line;
  LaidChar at = LineCharAtCell(line, c);
  if (at.Bytes > 0 && at.Byte < ContentEnd(line)) {
    CloseGap(at.Byte, line, at.Bytes);
  } else if (line < LineCount - 1) {
    if (!PullNextLineUp()) return;
  } else {
    CountAsEdit();
  }
  Highlight.State = HighlightNone;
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

// F11: the bytes stay, only how they are read changes; UTF-8 only where
// every line is valid UTF-8. The Cursor keeps to a character's start.
void ToggleEncodingKey(uint32_t) {
  if (TextFormat.Encoding == TextEncoding::Utf8) {
    TextFormat.Encoding = TextEncoding::Cp437;
  } else {
    for (int32_t line = 0; line < LineCount; line++) {
      if (IsValidUtf8(LineBytes(line), LineLength(line))) continue;
      char message[StatusMessageBytes];
      snprintf(message, sizeof message, "Line %d is not valid UTF-8: the text stays CP437",
               static_cast<int>(line) + 1);
      ShowStatusMessage(message);
      return;
    }
    TextFormat.Encoding = TextEncoding::Utf8;
  }
  Cursor.Column = SnapToCharacter(Cursor.Line, Cursor.Column);
}
void InsertKey(uint32_t) { Modes.OvertypeMode = !Modes.OvertypeMode; }
