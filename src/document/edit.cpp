#include "document/edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/cell_layout.h"
#include "document/line_gaps.h"
#include "document/refusals.h"
#include "document/text_change.h"
#include "document/text_format.h"
#include "document/text_store.h"

// What a refusal says: what was too big, and what was not done.
struct Refusal {
  const char* Subject;
  const char* Outcome;
};
constexpr Refusal EditRefusal = {"The document is full", "The edit was not made."};
constexpr Refusal PasteRefusal = {"The pasted text does not fit", "Nothing was pasted."};

// True when the document still fits with `extraBytes` more bytes in
// `extraLines` more lines; else says which capacity it would pass.
static bool Fits(int64_t extraBytes, int64_t extraLines, Refusal refusal = EditRefusal) {
  char text[160];
  if (!TextHasRoom(extraBytes)) {
    snprintf(text, sizeof text, "%s: its text may hold at most %ld bytes. %s", refusal.Subject,
             static_cast<long>(TextCapacity), refusal.Outcome);
  } else if (!LinesHaveRoom(extraLines)) {
    snprintf(text, sizeof text, "%s: it may hold at most %ld lines. %s", refusal.Subject,
             static_cast<long>(MaxLineCount), refusal.Outcome);
  } else {
    return true;
  }
  Refuse(text);
  return false;
}

static bool PasteFits(int64_t extraBytes, int64_t extraLines) {
  return Fits(extraBytes, extraLines, PasteRefusal);
}

bool RoomForEdit(int64_t extraBytes, int64_t extraLines) {
  return Fits(extraBytes, extraLines);
}

bool ReplaceInLine(int32_t line, int32_t column, int32_t removeCount, ByteRun text) {
  int32_t length = LineLength(line);
  int64_t pad = std::max<int64_t>(0, int64_t{column} - length);
  int32_t removed = std::clamp(removeCount, 0, std::max(0, length - column));
  if (!RoomForEdit(pad + text.Length - removed, 0)) return false;
  if (pad || removed || text.Length) BeginChange(line, 1);
  else CountAsEdit();
  OpenGap(length, line, static_cast<int32_t>(pad));
  if (text.Length > removed)
    OpenGap(column, line, text.Length - removed);
  else
    CloseGap(column, line, removed - text.Length);
  if (text.Length) memcpy(TextStore + (LineBytes(line) - TextStore) + column, text.Bytes, static_cast<size_t>(text.Length));
  return true;
}

bool InsertLines(int32_t before, const ByteRun* lines, int32_t count) {
  if (count <= 0) {
    CountAsEdit();
    return true;
  }
  int64_t total = 0;
  for (int32_t i = 0; i < count; i++) total += lines[i].Length;
  if (!RoomForEdit(total, count)) return false;
  BeginChange(before, 0);
  FlattenStore();
  int32_t at = LineTable[before], end = TextLength(), bytes = static_cast<int32_t>(total);
  memmove(TextStore + at + bytes, TextStore + at, static_cast<size_t>(end - at));
  memmove(LineTable + before + count, LineTable + before, static_cast<size_t>(LineCount + 1 - before) * sizeof(int32_t));
  for (int32_t j = before + count; j <= LineCount + count; j++) LineTable[j] += bytes;
  for (int32_t i = 0; i < count; i++) {
    LineTable[before + i] = at;
    if (lines[i].Length) memcpy(TextStore + at, lines[i].Bytes, static_cast<size_t>(lines[i].Length));
    at += lines[i].Length;
  }
  LineCount += count;
  return true;
}

void RemoveLines(int32_t first, int32_t count) {
  count = std::min(count, LineCount - first);
  if (count <= 0) return CountAsEdit();
  BeginChange(first, count);
  FlattenStore();
  if (count == LineCount) {
    ResetDocument();
    return;
  }
  int32_t from = LineTable[first + count], to = LineTable[first], removed = from - to;
  memmove(TextStore + to, TextStore + from, static_cast<size_t>(TextLength() - from));
  memmove(LineTable + first, LineTable + first + count, static_cast<size_t>(LineCount + 1 - first - count) * sizeof(int32_t));
  LineCount -= count;
  for (int32_t j = first; j <= LineCount; j++) LineTable[j] -= removed;
}

void StartEmptyDocument() {
  BeginNewText();
  ResetDocument();
}

bool SetDocumentText(const ByteRun* lines, int32_t count) {
  int64_t total = 0;
  for (int32_t i = 0; i < count; i++) total += lines[i].Length;
  if (!Fits(total - TextLength(), std::max(count, 1) - int64_t{LineCount})) return false;
  BeginQuietChange(0, LineCount);
  ResetDocument();
  if (count == 0) return true;
  int32_t at = 0;
  for (int32_t i = 0; i < count; i++) {
    LineTable[i] = at;
    if (lines[i].Length) memcpy(TextStore + at, lines[i].Bytes, static_cast<size_t>(lines[i].Length));
    at += lines[i].Length;
  }
  LineCount = count;
  LineTable[count] = at;
  return true;
}

bool IndentLines(int32_t top, int32_t bottom, int32_t spaces, uint8_t fill) {
  int32_t count = bottom - top + 1;
  if (count <= 0 || spaces <= 0) {
    CountAsEdit();
    return true;
  }
  if (!RoomForEdit(int64_t{spaces} * count, 0)) return false;
  BeginChange(top, count);
  FlattenStore();
  // The tail moves once; then each line, from the bottom up, moves into
  // place with its spaces in front.
  int32_t grow = spaces * count, from = LineTable[bottom + 1];
  memmove(TextStore + from + grow, TextStore + from, static_cast<size_t>(TextLength() - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] += grow;
  for (int32_t line = bottom; line >= top; line--) {
    int32_t start = LineTable[line], length = LineTable[line + 1] - spaces * (line - top + 1) - start;
    int32_t shift = spaces * (line - top);
    memmove(TextStore + start + shift + spaces, TextStore + start, static_cast<size_t>(length));
    memset(TextStore + start + shift, fill, static_cast<size_t>(spaces));
    LineTable[line] = start + shift;
  }
  return true;
}

void CutLineStarts(int32_t top, int32_t bottom, LineStartCut cut) {
  if (bottom < top) return CountAsEdit();
  BeginChange(top, bottom - top + 1);
  FlattenStore();
  // Each line moves down once, from the top, and the tail follows once.
  int32_t removed = 0;
  for (int32_t line = top; line <= bottom; line++) {
    int32_t start = LineTable[line], length = LineTable[line + 1] - start;
    int32_t n = std::clamp(cut(line), 0, length);
    memmove(TextStore + start - removed, TextStore + start + n, static_cast<size_t>(length - n));
    LineTable[line] = start - removed;
    removed += n;
  }
  int32_t from = LineTable[bottom + 1], end = TextLength();
  memmove(TextStore + from - removed, TextStore + from, static_cast<size_t>(end - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] -= removed;
}

uint8_t* OpenInLine(int32_t line, int32_t column, int64_t count) {
  int32_t length = LineLength(line);
  int64_t pad = std::max<int64_t>(0, int64_t{column} - length);
  if (count < 0 || !PasteFits(pad + count, 0)) return nullptr;
  if (pad || count) BeginChange(line, 1);
  else CountAsEdit();
  OpenGap(length, line, static_cast<int32_t>(pad));
  OpenGap(column, line, static_cast<int32_t>(count));
  return TextStore + (LineBytes(line) - TextStore) + column;
}

bool InsertLineRun(int32_t before, int64_t bytes, int64_t count, LineRunWriter write, const void* context) {
  if (count <= 0) {
    CountAsEdit();
    return true;
  }
  if (!PasteFits(bytes, count)) return false;
  BeginChange(before, 0);
  if (before < LineCount) {
    // With the gap after line `before`, only that line moves up, past the
    // new lines, and its two entries with it.
    MoveGap(before);
    int32_t at = LineTable[before], end = LineTable[before + 1], n = static_cast<int32_t>(count);
    int32_t grow = static_cast<int32_t>(bytes);
    memmove(TextStore + at + grow, TextStore + at, static_cast<size_t>(end - at));
    LineTable[before + n + 1] = end + grow;
    LineTable[before + n] = at + grow;
    write(TextStore + at, LineTable + before, context);
    int32_t* entry = LineTable + before;
    for (int32_t k = n; k > 0; k--) *entry++ += at;
    LineCount += n;
    return true;
  }
  FlattenStore();
  int32_t at = LineTable[before], end = TextLength(), n = static_cast<int32_t>(count);
  int32_t grow = static_cast<int32_t>(bytes);
  memmove(TextStore + at + grow, TextStore + at, static_cast<size_t>(end - at));
  memmove(LineTable + before + n, LineTable + before, static_cast<size_t>(LineCount + 1 - before) * sizeof(int32_t));
  int32_t* entry = LineTable + before + n;  // a local count, so the loops vectorise
  for (int32_t k = LineCount + 1 - before; k > 0; k--) *entry++ += grow;
  write(TextStore + at, LineTable + before, context);
  entry = LineTable + before;
  for (int32_t k = n; k > 0; k--) *entry++ += at;
  LineCount += n;
  return true;
}

// The bytes a split of the character that covers `cell` adds (a TAB turned
// into its spaces); 0 when none is cut there.
static int64_t SplitGrowth(int32_t line, int64_t cell) {
  if (cell > INT32_MAX) return 0;
  LaidChar c = LineCharAtCell(line, static_cast<int32_t>(cell));
  return c.Bytes && c.Cell != cell ? c.Cells - c.Bytes : 0;
}

int32_t SplitCharacterAt(int32_t line, int32_t cell) {
  LaidChar c = LineCharAtCell(line, cell);
  if (c.Bytes == 0 || c.Cell == cell) return c.Byte;
  uint8_t spaces[MaxTabWidth > 2 ? MaxTabWidth : 2];
  memset(spaces, ' ', sizeof spaces);
  if (!ReplaceInLine(line, c.Byte, c.Bytes, {spaces, c.Cells})) return -1;
  return c.Byte + (cell - c.Cell);
}

// Where a column at `cell` goes into `line`: the bytes before it and the
// spaces that pad a short line up to it (no character is cut there).
struct ColumnPlace {
  int32_t Head, Pad;
};
static ColumnPlace PlaceIn(const uint8_t* bytes, int32_t length, int32_t cell) {
  int32_t byte = CharAtCell(bytes, length, cell).Byte;
  return byte <= length ? ColumnPlace{byte, 0} : ColumnPlace{length, byte - length};
}
static ColumnPlace PlaceOfColumn(int32_t line, int32_t cell) {
  return line < LineCount ? PlaceIn(LineBytes(line), LineLength(line), cell) : ColumnPlace{0, cell};
}

// The byte of `cell` in a line's bytes (beyond the end: past it).
static int32_t CellByte(const uint8_t* bytes, int32_t length, int32_t cell) {
  return CharAtCell(bytes, length, cell).Byte;
}

bool InsertColumn(int32_t top, int32_t column, const uint8_t* rows, const int32_t* starts, int32_t count) {
  if (count <= 0) {
    CountAsEdit();
    return true;
  }
  int64_t existing = std::clamp<int64_t>(int64_t{LineCount} - top, 0, count);
  int64_t grow = int64_t{starts[count]} - starts[0];
  for (int32_t line = top; line < top + existing; line++)
    grow += SplitGrowth(line, column) + PlaceOfColumn(line, column).Pad;
  grow += int64_t{column} * (count - existing);
  if (!PasteFits(grow, count - existing)) return false;
  BeginChange(top, static_cast<int32_t>(existing));
  for (int32_t line = top; line < top + existing; line++) SplitCharacterAt(line, column);
  int32_t total = starts[count] - starts[0];
  for (int32_t line = top; line < top + count; line++) total += PlaceOfColumn(line, column).Pad;
  FlattenStore();
  for (int64_t k = existing; k < count; k++) {
    LineTable[LineCount + 1] = LineTable[LineCount];
    LineCount++;
  }
  int32_t bottom = top + count - 1, from = LineTable[bottom + 1], end = TextLength();
  memmove(TextStore + from + total, TextStore + from, static_cast<size_t>(end - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] += total;
  // From the bottom up each line moves to its place: its head, the padding,
  // the row, its tail. `after` is how far the line's start moves.
  int32_t after = total, nextStart = from;
  for (int32_t i = count - 1; i >= 0; i--) {
    int32_t start = LineTable[top + i], length = nextStart - start;
    ColumnPlace place = PlaceIn(TextStore + start, length, column);
    int32_t head = place.Head, pad = place.Pad, width = starts[i + 1] - starts[i];
    after -= pad + width;
    uint8_t* to = TextStore + start + after;
    memmove(to + head + pad + width, TextStore + start + head, static_cast<size_t>(length - head));
    memmove(to, TextStore + start, static_cast<size_t>(head));
    memset(to + head, ' ', static_cast<size_t>(pad));
    memcpy(to + head + pad, rows + starts[i], static_cast<size_t>(width));
    LineTable[top + i] = start + after;
    nextStart = start;
  }
  return true;
}

bool CutColumns(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  if (bottom < top) {
    CountAsEdit();
    return true;
  }
  int64_t stop = int64_t{right} + 1, grow = 0;
  for (int32_t line = top; line <= bottom; line++) grow += SplitGrowth(line, left) + SplitGrowth(line, stop);
  if (grow > 0 && !RoomForEdit(grow, 0)) return false;
  BeginChange(top, bottom - top + 1);
  for (int32_t line = top; line <= bottom; line++) {
    SplitCharacterAt(line, left);
    if (stop <= INT32_MAX) SplitCharacterAt(line, static_cast<int32_t>(stop));
  }
  FlattenStore();
  // Each line moves down once, from the top, and the tail follows once.
  int32_t removed = 0;
  for (int32_t line = top; line <= bottom; line++) {
    int32_t start = LineTable[line], length = LineTable[line + 1] - start;
    const uint8_t* bytes = TextStore + start;
    int32_t a = std::min(CellByte(bytes, length, left), length);
    int32_t b = stop > INT32_MAX ? length : std::clamp(CellByte(bytes, length, static_cast<int32_t>(stop)), a, length);
    memmove(TextStore + start - removed, TextStore + start, static_cast<size_t>(a));
    memmove(TextStore + start - removed + a, TextStore + start + b, static_cast<size_t>(length - b));
    LineTable[line] = start - removed;
    removed += b - a;
  }
  int32_t from = LineTable[bottom + 1], end = TextLength();
  memmove(TextStore + from - removed, TextStore + from, static_cast<size_t>(end - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] -= removed;
  return true;
}
