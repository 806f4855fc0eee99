#include "document/cell_layout.h"

#include <cstring>

#include "document/cell_widths.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/utf8.h"

int32_t CharacterCells(uint32_t code) {
  if (code < CellWidthRanges[0].First) return 1;
  int32_t lo = 0, hi = static_cast<int32_t>(sizeof CellWidthRanges / sizeof CellWidthRanges[0]) - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    if (code < CellWidthRanges[mid].First) hi = mid - 1;
    else if (code > CellWidthRanges[mid].Last) lo = mid + 1;
    else return CellWidthRanges[mid].Cells;
  }
  return 1;
}

bool IsDirectRun(const uint8_t* bytes, int32_t length) {
  if (TextFormat.Encoding == TextEncoding::Cp437) return !memchr(bytes, '\t', static_cast<size_t>(length));
  for (int32_t i = 0; i < length; i++)
    if (bytes[i] == '\t' || bytes[i] >= 0x80) return false;
  return true;
}

// A mark that draws over the character before it: a valid UTF-8 character
// of no cells at byte `at`; 0 when there is none.
static int32_t MarkBytes(const uint8_t* bytes, int32_t length, int32_t at) {
  if (at >= length || bytes[at] < 0x80) return 0;
  Utf8Char c = DecodeUtf8(bytes + at, length - at);
  return c.Valid && CharacterCells(c.Code) == 0 ? c.Length : 0;
}

// The character that starts at `byte` (inside the line) and `cell`.
static LaidChar CharAt(const uint8_t* bytes, int32_t length, int32_t byte, int32_t cell) {
  uint8_t b = bytes[byte];
  if (b == '\t') return {byte, 1, cell, TextFormat.TabWidth - cell % TextFormat.TabWidth, '\t'};
  if (TextFormat.Encoding == TextEncoding::Cp437) return {byte, 1, cell, 1, b};
  LaidChar c{byte, 1, cell, 1, b};
  if (b >= 0x80) {
    Utf8Char u = DecodeUtf8(bytes + byte, length - byte);
    c.Bytes = u.Length;
    c.Code = u.Valid ? u.Code : 0xFFFD;
    // A mark with nothing before it to draw over takes a cell of its own.
    if (u.Valid && CharacterCells(u.Code) == 2) c.Cells = 2;
  }
  while (int32_t mark = MarkBytes(bytes, length, byte + c.Bytes)) c.Bytes += mark;
  return c;
}

// Walks the characters of a line from its start.
struct CellWalk {
  const uint8_t* Bytes;
  int32_t Length;
  int32_t Byte = 0, Cell = 0;

  bool AtEnd() const { return Byte >= Length; }
  LaidChar Next() {
    LaidChar c = CharAt(Bytes, Length, Byte, Cell);
    Byte += c.Bytes;
    Cell += c.Cells;
    return c;
  }
};

static LaidChar Beyond(int32_t length, int32_t cells, int32_t cell) {
  return {length + (cell - cells), 0, cell, 1, ' '};
}

LaidChar CharAtCell(const uint8_t* bytes, int32_t length, int32_t cell) {
  if (IsDirectRun(bytes, length))
    return cell < length ? LaidChar{cell, 1, cell, 1, bytes[cell]} : Beyond(length, length, cell);
  CellWalk walk{bytes, length};
  while (!walk.AtEnd()) {
    LaidChar c = walk.Next();
    if (c.Cell + c.Cells > cell) return c;
  }
  return Beyond(length, walk.Cell, cell);
}

LaidChar CharBeforeCell(const uint8_t* bytes, int32_t length, int32_t cell) {
  if (IsDirectRun(bytes, length))
    return cell - 1 < length ? LaidChar{cell - 1, 1, cell - 1, 1, bytes[cell - 1]} : Beyond(length, length, cell - 1);
  CellWalk walk{bytes, length};
  LaidChar last{};
  while (!walk.AtEnd() && walk.Cell < cell) last = walk.Next();
  if (walk.Cell < cell) return Beyond(length, walk.Cell, cell - 1);
  return last;
}

int32_t CellOfByte(const uint8_t* bytes, int32_t length, int32_t byte) {
  if (IsDirectRun(bytes, length)) return byte;
  CellWalk walk{bytes, length};
  while (!walk.AtEnd()) {
    LaidChar c = walk.Next();
    if (c.Byte + c.Bytes > byte) return c.Cell;
  }
  return walk.Cell + (byte - length);
}

int32_t CellCount(const uint8_t* bytes, int32_t length) {
  if (IsDirectRun(bytes, length)) return length;
  CellWalk walk{bytes, length};
  while (!walk.AtEnd()) walk.Next();
  return walk.Cell;
}

void FillCellCodes(const uint8_t* bytes, int32_t length, int32_t first, int32_t count, uint32_t* out,
                   int32_t* charBytes) {
  int32_t end = first + count, i = 0;
  if (IsDirectRun(bytes, length)) {
    for (; i < count && first + i < length; i++) {
      out[i] = bytes[first + i];
      if (charBytes) charBytes[i] = first + i;
    }
  } else {
    CellWalk walk{bytes, length};
    while (!walk.AtEnd() && walk.Cell < end) {
      LaidChar c = walk.Next();
      for (int32_t k = 0; k < c.Cells; k++) {
        int32_t at = c.Cell + k;
        if (at < first || at >= end) continue;
        out[at - first] = c.Code == '\t' ? ' ' : k == 0 ? c.Code : 0;
        if (charBytes) charBytes[at - first] = c.Byte;
      }
    }
    i = walk.Cell > first ? walk.Cell - first : 0;
    if (i > count) i = count;
  }
  for (; i < count; i++) {
    out[i] = ' ';
    if (charBytes) charBytes[i] = -1;
  }
}

LaidChar LineCharAtCell(int32_t line, int32_t cell) { return CharAtCell(LineBytes(line), LineLength(line), cell); }
LaidChar LineCharBeforeCell(int32_t line, int32_t cell) {
  return CharBeforeCell(LineBytes(line), LineLength(line), cell);
}
int32_t LineCellOfByte(int32_t line, int32_t byte) { return CellOfByte(LineBytes(line), LineLength(line), byte); }
int32_t LineCells(int32_t line) { return CellCount(LineBytes(line), LineLength(line)); }
int32_t LineByteOfCell(int32_t line, int32_t cell) { return LineCharAtCell(line, cell).Byte; }
int32_t SnapToCharacter(int32_t line, int32_t cell) { return LineCharAtCell(line, cell).Cell; }
