#include "document/line_gaps.h"

#include <cstring>

#include "document/text_change.h"
#include "document/text_store.h"

// Each edit puts the store's gap after the line it changes first: then the
// bytes it moves are that line's, and the entries it changes are that
// line's end and, for a split or a join, the end after it.

void OpenGap(int32_t column, int32_t line, int32_t count) {
  if (count <= 0) return CountAsEdit();
  BeginChange(line, 1);
  MoveGap(line);
  int32_t length = LineLength(line);
  int32_t c = column < length ? column : length;
  int32_t at = LineTable[line] + c, end = LineTable[line + 1];
  memmove(TextStore + at + count, TextStore + at, static_cast<size_t>(end - at));
  memset(TextStore + at, ' ', static_cast<size_t>(count));
  LineTable[line + 1] = end + count;
}

// Removes the bytes; the change has been announced.
static void RemoveBytes(int32_t column, int32_t line, int32_t count) {
  MoveGap(line);
  int32_t at = LineTable[line] + column, end = LineTable[line + 1];
  if (end > at + count) memmove(TextStore + at, TextStore + at + count, static_cast<size_t>(end - at - count));
  LineTable[line + 1] = end - count;
}

void CloseGap(int32_t column, int32_t line, int32_t count) {
  if (count <= 0) return CountAsEdit();
  BeginChange(line, 1);
  RemoveBytes(column, line, count);
}

void TrimLineEnd(int32_t line, int32_t count) {
  if (count <= 0) return;
  BeginQuietChange(line, 1);
  RemoveBytes(LineLength(line) - count, line, count);
}

// The new line's entries: the back entries keep their places, since each
// one's index counts from the end of the table.
void SplitLine(int32_t line, int32_t column) {
  BeginChange(line, 1);
  MoveGap(line);
  int32_t length = LineLength(line);
  LineTable[line + 2] = LineTable[line + 1];
  LineTable[line + 1] = LineTable[line] + (column < length ? column : length);
  LineCount++;
}

void JoinLines(int32_t line) {
  BeginChange(line, 2);
  MoveGap(line + 1);
  LineTable[line + 1] = LineTable[line + 2];
  LineCount--;
}
