#include "editing/block_moves.h"

#include <algorithm>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/line_gaps.h"
#include "document/text_change.h"
#include "document/text_store.h"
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
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  int32_t at = LineByteOfCell(line, c);
  int64_t grow = std::max<int64_t>(0, int64_t{at} - length) + 2;
  if (!RoomForEdit(grow, 0)) return;
  Highlight.State = HighlightNone;
  OpenGap(std::min(at, length), line, static_cast<int32_t>(grow));
  Cursor.Column = c + 2;
}

// Alt+] (and Tab over several lines): two spaces in front of every line.
void BlockRightKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) IndentLines(top, bottom, 2);
  else CountAsEdit();
}

// Shift+Tab: each line loses the spaces among its first two bytes.
void BlockLeftKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) CutLineStarts(top, bottom, LeadingSpacesOfTwo);
  else CountAsEdit();
}

// Alt+[: the lines move left only when every one begins with its first
// min(2, length) bytes blank; otherwise nothing changes.
void BlockLeftIfBlankKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) {
    bool blank = true;
    for (int32_t line = top; line <= bottom && blank; line++)
      blank = LeadingSpacesOfTwo(line) == FirstTwoBytes(line);
    if (blank) return CutLineStarts(top, bottom, FirstTwoBytes);
  }
  CountAsEdit();
}
