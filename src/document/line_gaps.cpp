#include "document/line_gaps.h"

#include <cstring>

#include "document/text_change.h"
#include "document/text_store.h"

// Adds `delta` to the LineTable entries first..last (inclusive). A plain
// loop the compiler turns into vector adds.
static void AdjustEntries(int32_t first, int32_t last, int32_t delta) {
  int32_t* entry = LineTable + first;
  for (int32_t n = last - first + 1; n > 0; n--) *entry++ += delta;
}

void OpenGap(int32_t column, int32_t line, int32_t count) {
  if (count <= 0) return CountAsEdit();
  BeginChange(line, 1);
  int32_t length = LineLength(line);
  int32_t c = column < length ? column : length;
  int32_t at = LineTable[line] + c;
  int32_t end = TextLength();
  AdjustEntries(line + 1, LineCount, count);
  memmove(TextStore + at + count, TextStore + at, static_cast<size_t>(end - at));
  memset(TextStore + at, ' ', static_cast<size_t>(count));
}

// Removes the bytes; the change has been announced.
static void RemoveBytes(int32_t column, int32_t line, int32_t count) {
  int32_t at = LineTable[line] + column;
  int32_t end = TextLength();
  AdjustEntries(line + 1, LineCount, -count);
  if (end > at + count)
    memmove(TextStore + at, TextStore + at + count, static_cast<size_t>(end - at - count));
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

void SplitLine(int32_t line, int32_t column) {
  BeginChange(line, 1);
  int32_t length = LineLength(line);
  memmove(LineTable + line + 2, LineTable + line + 1,
          static_cast<size_t>(LineCount - line) * sizeof(int32_t));
  LineCount++;
  LineTable[line + 1] = LineTable[line] + (column < length ? column : length);
}

void JoinLines(int32_t line) {
  BeginChange(line, 2);
  memmove(LineTable + line + 1, LineTable + line + 2,
          static_cast<size_t>(LineCount - line - 1) * sizeof(int32_t));
  LineCount--;
}
