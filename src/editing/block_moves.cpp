#include "editing/block_moves.h"

#include <algorithm>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/file_io.h"
#include "document/line_gaps.h"
#include "document/text_change.h"
#include "document/text_format.h"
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

// TAB mode: the Tab key and the block moves write and take TAB bytes.
static bool InTabMode() { return SaveFormat.TabMode == 0; }
static bool StartsWithTab(int32_t line) { return LineLength(line) > 0 && LineBytes(line)[0] == '\t'; }

// What a move left takes from a line: in TAB mode one leading TAB, else
// the spaces among its first two bytes.
static int32_t LeftStep(int32_t line) {
  return InTabMode() && StartsWithTab(line) ? 1 : LeadingSpacesOfTwo(line);
}

// TAB mode: a TAB goes in at the Cursor, which moves to the next tab stop
// (beyond the end of the line it only moves there).
static void TypeTab() {
  int32_t c = Cursor.Column, line = Cursor.Line;
  LaidChar here = LineCharAtCell(line, c);
  Highlight.State = HighlightNone;
  if (here.Byte <= LineLength(line)) {
    uint8_t tab = '\t';
    if (!ReplaceInLine(line, here.Byte, 0, {&tab, 1})) return;
  } else {
    CountAsEdit();
  }
  int64_t stop = (int64_t{c} / TextFormat.TabWidth + 1) * TextFormat.TabWidth;
  Cursor.Column = static_cast<int32_t>(std::min<int64_t>(stop, INT32_MAX));
}

// Tab: the lines of a Highlight over several lines move right; otherwise
// in TAB mode a TAB goes in at the Cursor, in SPACE mode two spaces
// (beyond the end only blanks, which the frame's trim takes away again, so
// the Cursor just moves).
void TabKey(uint32_t event) {
  if (HighlightOverLines()) return BlockRightKey(event);
  if (InTabMode()) return TypeTab();
  int32_t c = Cursor.Column, line = Cursor.Line, length = LineLength(line);
  int32_t at = LineByteOfCell(line, c);
  int64_t grow = std::max<int64_t>(0, int64_t{at} - length) + 2;
  if (!RoomForEdit(grow, 0)) return;
  Highlight.State = HighlightNone;
  OpenGap(std::min(at, length), line, static_cast<int32_t>(grow));
  Cursor.Column = c + 2;
}

// Alt+] (and Tab over several lines): a TAB (TAB mode) or two spaces in
// front of every line.
void BlockRightKey(uint32_t) {
  int32_t top, bottom;
  if (!BlockLines(&top, &bottom)) return CountAsEdit();
  if (InTabMode()) IndentLines(top, bottom, 1, '\t');
  else IndentLines(top, bottom, 2);
}

// Shift+Tab: each line loses one leading TAB (TAB mode) or the spaces
// among its first two bytes.
void BlockLeftKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) CutLineStarts(top, bottom, LeftStep);
  else CountAsEdit();
}

// What Alt+[ takes from a line: a leading TAB in TAB mode, else its first
// min(2, length) bytes.
static int32_t BlankStep(int32_t line) { return InTabMode() && StartsWithTab(line) ? 1 : FirstTwoBytes(line); }

// Alt+[: the lines move left only when every one begins with a TAB (TAB
// mode) or its first min(2, length) bytes blank; otherwise nothing changes.
void BlockLeftIfBlankKey(uint32_t) {
  int32_t top, bottom;
  if (BlockLines(&top, &bottom)) {
    bool blank = true;
    for (int32_t line = top; line <= bottom && blank; line++)
      blank = (InTabMode() && StartsWithTab(line)) || LeadingSpacesOfTwo(line) == FirstTwoBytes(line);
    if (blank) return CutLineStarts(top, bottom, BlankStep);
  }
  CountAsEdit();
}
