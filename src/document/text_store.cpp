#include "document/text_store.h"

#include <cstring>

#include "platform/services.h"

namespace {
constexpr int32_t BuiltInTableSize = LeastMaxLineCount + 1 + LineTablePadding;
// The tables of a block attached without its own (a test's, a benchmark's).
int32_t BuiltInLineTable[BuiltInTableSize];
int32_t BuiltInScratchOffsets[BuiltInTableSize];
}  // namespace

uint8_t* TextStore;
uint8_t* ScratchArea;
int32_t TextCapacity;
int32_t MaxLineCount = LeastMaxLineCount;
int32_t LineTableSize = BuiltInTableSize;
int32_t* LineTable = BuiltInLineTable;
int32_t* ScratchOffsets = BuiltInScratchOffsets;
int32_t LineCount = 1;
int32_t BackLines = 0;

int32_t LineRoomFor(int64_t textCapacity) {
  return static_cast<int32_t>(std::max<int64_t>(LeastMaxLineCount, textCapacity / LineRoomBytes));
}

uint64_t StoreTableBytes(uint64_t blockBytes) {
  uint64_t entries = static_cast<uint64_t>(LineRoomFor(static_cast<int64_t>(blockBytes / 2))) + 1 + LineTablePadding;
  return 2 * entries * sizeof(int32_t);
}

void AttachStore(uint8_t* block, uint64_t size, int32_t* tables) {
  TextStore = block;
  TextCapacity = static_cast<int32_t>(size / 2);
  ScratchArea = block ? block + size / 2 : nullptr;
  if (tables) {
    MaxLineCount = LineRoomFor(TextCapacity);
    LineTableSize = MaxLineCount + 1 + LineTablePadding;
    LineTable = tables;
    ScratchOffsets = tables + LineTableSize;
  } else {
    MaxLineCount = LeastMaxLineCount;
    LineTableSize = BuiltInTableSize;
    LineTable = BuiltInLineTable;
    ScratchOffsets = BuiltInScratchOffsets;
  }
  BackLines = 0;
}

int32_t LineOfOffset(int32_t offset) {
  int32_t gap = GapLine();
  if (BackLines == 0 || offset < LineTable[gap + 1]) {
    int32_t front = BackLines == 0 ? LineCount : gap + 1;
    return static_cast<int32_t>(std::upper_bound(LineTable, LineTable + front, offset) - LineTable) - 1;
  }
  const int32_t* back = &BackEntry(0);
  return static_cast<int32_t>(std::upper_bound(back + gap + 1, back + LineCount, offset - TextLength()) - back) - 1;
}

void MoveGap(int32_t line) {
  int32_t gap = GapLine(), length = TextLength();
  if (line == gap) return;
  if (line > gap) {
    // Lines gap + 1 .. line come forward, to just after the front's end.
    int32_t front = LineTable[gap + 1], from = TextCapacity + BackEntry(gap + 1);
    int32_t to = TextCapacity + BackEntry(line + 1);
    memmove(TextStore + front, TextStore + from, static_cast<size_t>(to - from));
    for (int32_t j = gap + 1; j <= line + 1; j++) LineTable[j] = length + BackEntry(j);
    BackLines -= line - gap;
  } else {
    // Lines line + 1 .. gap go back, to just before the back's start.
    if (BackLines == 0) BackEntry(LineCount) = 0;
    int32_t from = LineTable[line + 1], end = LineTable[gap + 1];
    int32_t to = TextCapacity + (BackLines ? BackEntry(gap + 1) : 0) - (end - from);
    memmove(TextStore + to, TextStore + from, static_cast<size_t>(end - from));
    for (int32_t j = gap; j > line; j--) BackEntry(j) = LineTable[j] - length;
    BackLines += gap - line;
  }
}

void AdviseLargeLineTable() {
  constexpr int32_t SmallPageLines = 1 << 19;
  PlatformAdviseLargePages(LineTable + SmallPageLines,
                           sizeof(int32_t) * static_cast<size_t>(LineTableSize - SmallPageLines));
}

void ResetDocument() {
  BackLines = 0;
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
  if (BackLines < 0 || BackLines >= LineCount) return "BackLines out of range";
  if (LineTable[0] != 0) return "LineTable[0] is not 0";
  for (int32_t j = 0; j < LineCount; j++)
    if (LineStart(j) > LineStart(j + 1)) return "LineTable is not ascending";
  if (BackLines && BackEntry(LineCount) != 0) return "the last back entry is not the TextStore's end";
  if (TextLength() > TextCapacity) return "text runs into the ScratchArea";
  return nullptr;
}
