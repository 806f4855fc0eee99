// The document: one run of bytes without line terminators (TextStore) and
// a table of line starts (LineTable). The ScratchArea is the second half
// of the same block.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int32_t LineTableSize = 0x400000;
constexpr int32_t MaxLineCount = LineTableSize - 1;

extern uint8_t* TextStore;     // first half of the block
extern uint8_t* ScratchArea;   // second half of the block
extern int32_t TextCapacity;   // StoreSize / 2: bytes each half holds
extern int32_t LineTable[LineTableSize];
extern int32_t LineCount;

// Points TextStore and ScratchArea at the two halves of a block.
void AttachStore(uint8_t* block, uint32_t size);
// Asks for large pages for the line table as for the block; its first
// 2 MiB stay in small pages, so that a small file does not hold a large one.
void AdviseLargeLineTable();

inline int32_t LineStart(int32_t line) { return LineTable[line]; }
inline int32_t LineLength(int32_t line) { return LineTable[line + 1] - LineTable[line]; }
inline int32_t TextLength() { return LineTable[LineCount]; }
inline const uint8_t* LineBytes(int32_t line) { return TextStore + LineTable[line]; }
// The whole text: the lines end to end, nothing between them.
inline const uint8_t* TextBytes() { return TextStore; }

// The line that holds the byte at `offset` (0 <= offset <= TextLength());
// empty lines are passed over, and the end of the text is in the last line.
inline int32_t LineOfOffset(int32_t offset) {
  return static_cast<int32_t>(std::upper_bound(LineTable, LineTable + LineCount, offset) - LineTable) - 1;
}

// The empty document: one empty line. Only the store: a caller that is not
// an edit (start-up, New, a load) says so to the change notice itself.
void ResetDocument();

// Room checks for growing the document, made before any change.
bool TextHasRoom(int64_t extraBytes);
bool LinesHaveRoom(int64_t extraLines);

// Checks every invariant of the store; returns nullptr when all hold, else
// a description of the first one broken.
const char* CheckTextStore();
