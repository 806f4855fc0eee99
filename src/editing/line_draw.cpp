#include "editing/line_draw.h"

#include <algorithm>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/utf8.h"
#include "editing/cursor.h"
#include "input/keys.h"
#include "platform/cp437_unicode.h"

// ---- Drawing -------------------------------------------------------------

// The CP437 character a cell shows (a UTF-8 document's box characters by
// their CP437 form); 0 beyond its line's end, outside the document, or on
// the second cell of a wide character.
static uint8_t CellCharacter(int64_t line, int64_t column) {
  if (line < 0 || line >= LineCount || column < 0 || column > INT32_MAX) return 0;
  LaidChar c = LineCharAtCell(static_cast<int32_t>(line), static_cast<int32_t>(column));
  if (c.Bytes == 0 || c.Cell != column || c.Code == '\t') return 0;
  if (TextFormat.Encoding == TextEncoding::Cp437 || c.Code < 0x80) return static_cast<uint8_t>(c.Code);
  return UnicodeToCp437(c.Code);
}

// The direction set of a cell; a cell beyond its line's end, or outside the
// document, has none.
static uint8_t CellDirections(int64_t line, int64_t column) { return ConnectivityTable[CellCharacter(line, column)]; }

// The cell's own directions that its neighbours answer: a side whose
// neighbour has no line back towards it is dropped.
static uint8_t JoinedDirections(TextPosition at) {
  int64_t line = at.Line, column = at.Column;
  uint8_t own = CellDirections(line, column), kept = 0;
  if ((own & DirLeft) && (CellDirections(line, column - 1) & DirRight)) kept |= DirLeft;
  if ((own & DirRight) && (CellDirections(line, column + 1) & DirLeft)) kept |= DirRight;
  if ((own & DirUp) && (CellDirections(line - 1, column) & DirDown)) kept |= DirUp;
  if ((own & DirDown) && (CellDirections(line + 1, column) & DirUp)) kept |= DirDown;
  return kept;
}

// The side opposite `direction`.
static uint8_t Opposite(uint8_t direction) {
  switch (direction) {
    case DirLeft: return DirRight;
    case DirRight: return DirLeft;
    case DirUp: return DirDown;
    default: return DirUp;
  }
}

// Bytes that `line` must grow by so that `lastColumn` exists in it as a
// cell of its own (a TAB there becomes spaces); a line at LineCount is the
// one about to be appended.
static int64_t PaddingFor(int32_t line, int32_t lastColumn) {
  if (line >= LineCount) return int64_t{lastColumn} + 1;
  LaidChar c = LineCharAtCell(line, lastColumn);
  if (c.Bytes == 0) return int64_t{c.Byte} + 1 - LineLength(line);
  return c.Code == '\t' ? c.Cells - 1 : 0;
}

// Writes one line-drawing character at a cell; a TAB there first becomes
// the spaces it shows.
static void PutLineChar(TextPosition at, uint8_t character) {
  LaidChar c = LineCharAtCell(at.Line, at.Column);
  if (c.Code == '\t') {
    SplitCharacterAt(at.Line, at.Column);
    SplitCharacterAt(at.Line, at.Column + 1);
    c = LineCharAtCell(at.Line, at.Column);
  }
  // A UTF-8 document takes the Unicode box character.
  uint8_t bytes[MaxUtf8Bytes] = {character};
  int32_t length = 1;
  if (TextFormat.Encoding == TextEncoding::Utf8) length = EncodeUtf8(Cp437ToUnicode[character], bytes);
  ReplaceInLine(at.Line, c.Byte, c.Bytes, {bytes, length});
}

// Where the pen goes from `from`; false when it cannot move that way.
static bool StepTarget(TextPosition from, uint8_t direction, TextPosition* to) {
  *to = from;
  switch (direction) {
    case DirLeft: to->Column--; return from.Column > 0;
    case DirRight: to->Column++; return from.Column < INT32_MAX;
    case DirUp: to->Line--; return from.Line > 0;
    default: to->Line++; return true;  // the room check refuses a line too many
  }
}

void LineDrawStep(uint8_t direction) {
  TextPosition from = Cursor, to;
  // The Cursor always stands on a line; a step never reads past the last.
  if (from.Line < 0 || from.Line >= LineCount) return;
  if (!StepTarget(from, direction, &to)) return;
  bool append = to.Line == LineCount;
  int64_t growth = from.Line == to.Line ? PaddingFor(from.Line, std::max(from.Column, to.Column))
                                        : PaddingFor(from.Line, from.Column) + PaddingFor(to.Line, to.Column);
  // A UTF-8 box character takes three bytes.
  if (TextFormat.Encoding == TextEncoding::Utf8) growth += 2 * MaxUtf8Bytes;
  // Both sets come from the text as it stands, before either cell changes.
  uint8_t fromSet = JoinedDirections(from) | direction, toSet = JoinedDirections(to) | Opposite(direction);
  if (!RoomForEdit(growth, append ? 1 : 0)) return;
  ByteRun empty = {nullptr, 0};
  if (append) InsertLines(LineCount, &empty, 1);
  uint8_t fromChar = LineDrawTable[Modes.LineDrawMode][fromSet], toChar = LineDrawTable[Modes.LineDrawMode][toSet];
  PutLineChar(from, fromChar);
  PutLineChar(to, toChar);
  Cursor = to;
}

// ---- Alt + keypad digits ---------------------------------------------------

struct KeypadDigit {
  uint8_t Code, Digit;
};
static constexpr KeypadDigit KeypadDigits[] = {
    {Key::Keypad7, 7}, {Key::Keypad8, 8}, {Key::Keypad9, 9}, {Key::Keypad4, 4}, {Key::Keypad5, 5},
    {Key::Keypad6, 6}, {Key::Keypad1, 1}, {Key::Keypad2, 2}, {Key::Keypad3, 3}, {Key::Keypad0, 0},
};

// The code stops growing at INT32_MAX rather than wrapping round: a long
// run of digits is out of range and types nothing, never some small code.
void KeypadDigitKey(uint32_t event) {
  int code = KeyCodeOf(event);
  for (const KeypadDigit& key : KeypadDigits) {
    if (key.Code != code) continue;
    int64_t value = int64_t{std::max(Modes.PendingCharCode, 0)} * 10 + key.Digit;
    Modes.PendingCharCode = static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
    return;
  }
}
