#include "editing/line_scan.h"

#include "document/text_store.h"

int32_t LeadingSpaces(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < length && bytes[n] == ' ') n++;
  return n;
}

int32_t TrailingSpaces(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < length && bytes[length - 1 - n] == ' ') n++;
  return n;
}

int32_t Indentation(int32_t line) {
  int32_t leading = LeadingSpaces(line);
  return leading == LineLength(line) ? 0 : leading;
}

int32_t ContentEnd(int32_t line) {
  int32_t length = LineLength(line), end = length - TrailingSpaces(line);
  return end == 0 ? length : end;
}

uint8_t CellAt(int32_t line, int32_t column) {
  return column < LineLength(line) ? LineBytes(line)[column] : ' ';
}
