#include "editing/block_moves.h"

#include <algorithm>
#include <cstring>

#include "app/title.h"
#include "document/text_store.h"
#include "editing/capacity.h"
#include "editing/cursor.h"

// Whether a Highlight exists whose anchor and end lie on different lines:
// only then do the block moves act.
static bool HighlightOverLines() {
  return Highlight.State != HighlightNone && Highlight.Anchor.Line != Highlight.End.Line;
}

// The lines a block move works on: those of a Highlight over several lines,
// as far as they still exist (deleting lines leaves the Highlight where it
// was). False when there are none.
static bool BlockLines(int32_t* top, int32_t* bottom) {
  if (!HighlightOverLines()) return false;
  *top = std::min(Highlight.Anchor.Line, Highlight.End.Line);
  *bottom = std::min(std::max(Highlight.Anchor.Line, Highlight.End.Line), LineCount - 1);
  return *top <= *bottom;
}

// Moves the text after line `bottom` by `delta` bytes and the LineTable
// entries from bottom + 1 through the end entry with it.
static void ShiftTail(int32_t bottom, int32_t delta) {
  int32_t from = LineTable[bottom + 1];
  memmove(TextStore + from + delta, TextStore + from, static_cast<size_t>(TextLength() - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] += delta;
}

// Two spaces in front of every line top..bottom, empty lines included: the
// tail moves once, then each line from the bottom up moves into place.
static void IndentLines(int32_t top, int32_t bottom) {
  int32_t count = bottom - top + 1;
  ShiftTail(bottom, 2 * count);
  for (int32_t line = bottom; line >= top; line--) {
    int32_t start = LineTable[line], length = LineTable[line + 1] - 2 * count - start;
    int32_t shift = 2 * (line - top);
    memmove(TextStore + start + shift + 2, TextStore + start, static_cast<size_t>(length));
    memset(TextStore + start + shift, ' ', 2);
    LineTable[line] = start + shift;
    count--;
  }
}

// How many of the first two bytes of a line a move to the left removes.
using LeftCut = int32_t (*)(int32_t line);

// Removes cut(line) bytes from the start of every line top..bottom: each
// line moves down once, from the top, and the tail follows once.
static void OutdentLines(int32_t top, int32_t bottom, LeftCut cut) {
  int32_t removed = 0;
  for (int32_t line = top; line <= bottom; line++) {
    int32_t start = LineTable[line], length = LineTable[line + 1] - start;
    int32_t n = cut(line);
    memmove(TextStore + start - removed, TextStore + start + n, static_cast<size_t>(length - n));
    LineTable[line] = start - removed;
    removed += n;
  }
  int32_t from = LineTable[bottom + 1], end = TextLength();
  memmove(TextStore + from - removed, TextStore + from, static_cast<size_t>(end - from));
  for (int32_t j = bottom + 1; j <= LineCount; j++) LineTable[j] -= removed;
}

// The spaces among the first two bytes, counted from the start.
static int32_t LeadingSpacesOfTwo(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < 2 && n < length && bytes[n] == ' ') n++;
  return n;
}

static int32_t FirstTwoBytes(int32_t line) { return std::min(2, LineLength(line)); }

// Tab: the lines of a Highlight over several lines move right; otherwise
// two spaces go in at the Cursor (beyond the end only blanks, which the
// frame's trim takes away again, so the Cursor just moves).
void TabKey(uint32_t event) {
  if (HighlightOverLines()) return BlockRightKey(event);
  int32_t c = Cursor.Column, line = Cursor.Line;
  int64_t grow = std::max<int64_t>(2, int64_t{c} + 1 - LineLength(line));
  if (!RoomForEdit(grow, 0)) return;
  Highlight.State = HighlightNone;
  OpenGap(c, line, static_cast<int32_t>(grow));
  Cursor.Column = c + 2;
  UpdateTitle(true);
}

// Alt+] (and Tab over several lines): two spaces in front of every line.
void BlockRightKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) {
    if (!RoomForEdit(2 * (int64_t{bottom} - top + 1), 0)) return;
    IndentLines(top, bottom);
  }
  UpdateTitle(true);
}

// Shift+Tab: each line loses the spaces among its first two bytes.
void BlockLeftKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) OutdentLines(top, bottom, LeadingSpacesOfTwo);
  UpdateTitle(true);
}

// Alt+[: the lines move left only when every one begins with its first
// min(2, length) bytes blank; otherwise nothing changes.
void BlockLeftIfBlankKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) {
    bool blank = true;
    for (int32_t line = top; line <= bottom && blank; line++)
      blank = LeadingSpacesOfTwo(line) == FirstTwoBytes(line);
    if (blank) OutdentLines(top, bottom, FirstTwoBytes);
  }
  UpdateTitle(true);
}
