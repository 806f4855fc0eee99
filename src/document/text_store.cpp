#include "document/text_store.h"

#include "platform/services.h"

uint8_t* TextStore;
uint8_t* ScratchArea;
int32_t TextCapacity;
int32_t LineTable[LineTableSize];
int32_t LineCount = 1;

void AttachStore(uint8_t* block, uint32_t size) {
  TextStore = block;
  TextCapacity = static_cast<int32_t>(size / 2);
  ScratchArea = block ? block + size / 2 : nullptr;
}

void AdviseLargeLineTable() {
  constexpr int32_t SmallPageLines = 1 << 19;
  PlatformAdviseLargePages(LineTable + SmallPageLines, sizeof LineTable - sizeof LineTable[0] * SmallPageLines);
}

void ResetDocument() {
  LineTable[0] = 0;
  LineTable[1] = 0;
  LineCount = 1;
}

bool TextHasRoom(int64_t extraBytes) {
  return static_cast<int64_t>(TextLength()) + extraBytes <= TextCapacity;
}

bool LinesHaveRoom(int64_t extraLines) {
  return static_cast<int64_t>(LineCount) + extraLines <= MaxLineCount;
}

const char* CheckTextStore() {
  if (LineCount < 1 || LineCount > MaxLineCount) return "LineCount out of range";
  if (LineTable[0] != 0) return "LineTable[0] is not 0";
  for (int32_t j = 0; j < LineCount; j++)
    if (LineTable[j] > LineTable[j + 1]) return "LineTable is not ascending";
  if (LineTable[LineCount] > TextCapacity) return "text runs into the ScratchArea";
  return nullptr;
}
