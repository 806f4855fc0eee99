#include "editing/line_scan.h"

#include "document/cell_layout.h"
#include "document/text_store.h"

static bool IsBlank(uint8_t b) { return b == ' ' || b == '\t'; }

int32_t LeadingSpaces(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < length && bytes[n] == ' ') n++;
  return n;
}

int32_t LeadingBlanks(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < length && IsBlank(bytes[n])) n++;
  return n;
}

int32_t TrailingSpaces(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), n = 0;
  while (n < length && bytes[length - 1 - n] == ' ') n++;
  return n;
}

int32_t Indentation(int32_t line) {
  int32_t leading = LeadingBlanks(line);
  return leading == LineLength(line) ? 0 : LineCellOfByte(line, leading);
}

int32_t ContentEnd(int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), end = length;
  while (end > 0 && IsBlank(bytes[end - 1])) end--;
  return end == 0 ? LineCells(line) : LineCellOfByte(line, end);
}

uint32_t CellAt(int32_t line, int32_t column) {
  uint32_t code;
  FillCellCodes(LineBytes(line), LineLength(line), column, 1, &code);
  return code;
}
