#include "editing/edits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/cell_layout.h"
#include "document/changed_lines.h"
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

// Inside the line, insert mode inserts and overtype mode replaces the
// character under the Cursor (a TAB gives up its first cell only: the rest
// stay as spaces); at or beyond the end both fill the line with spaces up to
// the Cursor first. A space there stores nothing: the Cursor only moves.
void TypeCharacter(uint8_t character) {
  int32_t c = Cursor.Column, line = Cursor.Line;
  LaidChar here = LineCharAtCell(line, c);
  if (character != ' ' || here.Bytes) {
    bool overTab = Modes.OvertypeMode && here.Code == '\t';
    uint8_t run[MaxTabWidth];
    run[0] = character;
    int32_t length = overTab ? here.Cells : 1;
    for (int32_t i = 1; i < length; i++) run[i] = ' ';
    if (!ReplaceInLine(line, here.Byte, Modes.OvertypeMode ? here.Bytes : 0, {run, length})) return;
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
  uint8_t bytes[MaxUtf8Bytes + MaxTabWidth];
  int32_t length = EncodeUtf8(code, bytes);
  if (length == 0) return;
  int32_t c = Cursor.Column, line = Cursor.Line;
  LaidChar at = LineCharAtCell(line, c);
  // Overtyping a TAB takes its first cell only: the rest stay as spaces.
  if (Modes.OvertypeMode && at.Code == '\t')
    for (int32_t i = 1; i < at.Cells && length < static_cast<int32_t>(sizeof bytes); i++) bytes[length++] = ' ';
  if (code != ' ' || at.Bytes > 0) {
    if (!ReplaceInLine(line, at.Byte, Modes.OvertypeMode ? at.Bytes : 0, {bytes, length})) return;
  }
  Cursor.Column = static_cast<int32_t>(std::min<int64_t>(int64_t{c} + CharacterCells(code), INT32_MAX));
  Highlight.State = HighlightNone;
}

void TrimCursorLine() {
  int32_t line = Cursor.Line;
  bool changed = LineChangedSinceLastLook(line);
  ForgetChangedLines();
  if (!changed) return;
  TrimLineEnd(line, TrailingSpaces(line));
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

// At column 0 the line joins the one above. Elsewhere the character before
// the Cursor goes (a TAB whole), or two where two spaces stand before the
// Cursor (cells beyond the end count as spaces), so an indentation step
// comes off at once.
void BackspaceKey(uint32_t) {
  Highlight.State = HighlightNone;
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  if (c == 0) {
    if (line > 0) {
      Cursor = {line - 1, LineCells(line - 1)};
      JoinLines(line - 1);
    } else {
      CountAsEdit();
    }
  } else {
    LaidChar last = LineCharBeforeCell(line, c), from = last;
    if (last.Code == ' ' && last.Cell > 0) {
      LaidChar before = LineCharBeforeCell(line, last.Cell);
      if (before.Code == ' ') from = before;
    }
    int32_t start = std::min(from.Byte, length), stop = std::min(last.Byte + last.Bytes, length);
    CloseGap(start, line, stop - start);
    Cursor.Column = from.Cell;
  }
}

// ---- Enter ---------------------------------------------------------------

// Splits the line at the Cursor. The new line takes the old line's
// indentation (its leading spaces and TABs as they are), but no more than
// up to the Cursor (a blank line passes the Cursor's column on); the first
// half loses its trailing spaces. Those go before the indentation comes in,
// so the text grows by the difference only.
void EnterKey(uint32_t) {
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  int32_t at = LineByteOfCell(line, c), split = std::min(at, length);
  int32_t leading = LeadingBlanks(line);
  bool blank = leading == length;
  std::string indent(reinterpret_cast<const char*>(LineBytes(line)), static_cast<size_t>(blank ? split : std::min(leading, split)));
  if (blank) indent.append(static_cast<size_t>(at - split), ' ');
  int32_t trailing = 0;
  while (trailing < split && LineBytes(line)[split - 1 - trailing] == ' ') trailing++;
  int32_t n = static_cast<int32_t>(indent.size());
  if (!RoomForEdit(int64_t{n} - trailing, 1)) return;
  SplitLine(line, split);
  CloseGap(split - trailing, line, trailing);
  if (n) ReplaceInLine(line + 1, 0, 0, {reinterpret_cast<const uint8_t*>(indent.data()), n});
  Cursor = {line + 1, LineCellOfByte(line + 1, n)};
}

// ---- Ctrl+Y --------------------------------------------------------------

// Removes the Cursor's line; the last line is only emptied. The Cursor keeps
// its line number and column (at the start of a character there).
void DeleteLineKey(uint32_t) {
  int32_t line = Cursor.Line;
  if (line < LineCount - 1) RemoveLines(line, 1);
  else CloseGap(0, line, LineLength(line));
  Cursor.Column = SnapToCharacter(line, Cursor.Column);
}

// ---- Delete --------------------------------------------------------------

// Pulls the next line up to the Cursor's column, without its indentation:
// the line is filled with spaces up to the Cursor, or loses the blank (a
// space or a TAB) under it, then the next line's leading blanks go.
static bool PullNextLineUp() {
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  LaidChar here = LineCharAtCell(line, c);
  int64_t fill = here.Bytes ? 0 : int64_t{here.Byte} - length;
  if (fill > 0 && !RoomForEdit(fill, 0)) return false;
  if (here.Bytes) {
    CloseGap(here.Byte, line, here.Bytes);
  } else {
    OpenGap(length, line, static_cast<int32_t>(fill));
  }
  CloseGap(0, line + 1, LeadingBlanks(line + 1));
  JoinLines(line);
  return true;
}

// Delete without a Highlight: the character under the Cursor inside the
// line's text, else the next line is pulled up. The Cursor stays.
static void DeleteCharacter() {
  int32_t c = Cursor.Column, line = Cursor.Line;
  if (c < ContentEnd(line)) {
    LaidChar here = LineCharAtCell(line, c);
    CloseGap(here.Byte, line, here.Bytes);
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
