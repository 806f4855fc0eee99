// The document: one run of bytes without line terminators (TextStore) and
// a table of line starts (LineTable). The ScratchArea is the second half
// of the same block; the line table and the copy buffer's row starts
// (ScratchOffsets) lie beside it, in the same reservation.
#pragma once

#include <algorithm>
#include <cstdint>

// The fewest lines a store holds room for, whatever its size; a larger
// store holds one line per LineRoomBytes bytes of text.
constexpr int32_t LeastMaxLineCount = 0x3FFFFF;
constexpr int64_t LineRoomBytes = 16;
// Entries past the last line's end entry, so that eight-entry steps may
// read and write a little past it.
constexpr int32_t LineTablePadding = 16;

extern uint8_t* TextStore;      // first half of the block
extern uint8_t* ScratchArea;    // second half of the block
extern int32_t TextCapacity;    // block / 2: bytes each half holds
extern int32_t MaxLineCount;    // lines the LineTable holds room for
extern int32_t LineTableSize;   // its entries: MaxLineCount + 1 + LineTablePadding
extern int32_t* LineTable;
extern int32_t* ScratchOffsets; // LineTableSize entries, for the copy buffer's rows
extern int32_t LineCount;

// The lines a store whose text holds `textCapacity` bytes has room for.
int32_t LineRoomFor(int64_t textCapacity);
// The bytes the two tables of a block of `blockBytes` take.
uint64_t StoreTableBytes(uint64_t blockBytes);
// Points TextStore and ScratchArea at the two halves of a block, and the
// tables at `tables` (StoreTableBytes(size) bytes). Without tables, the
// built-in ones serve: room for LeastMaxLineCount lines, whatever the size.
void AttachStore(uint8_t* block, uint64_t size, int32_t* tables = nullptr);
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
