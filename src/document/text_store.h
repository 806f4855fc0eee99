// The document: lines of bytes without line terminators (TextStore) and a
// table of line starts (LineTable). The ScratchArea is the second half of
// the same block; the line table and the copy buffer's row starts
// (ScratchOffsets) lie beside it, in the same reservation.
//
// The free room of the TextStore is a gap after one line, the GapLine,
// so that an edit there moves only that line's bytes. The lines up to the
// GapLine stand at the TextStore's start, their starts at the table's
// start as offsets (entry GapLine + 1 is where the GapLine ends); the lines
// after it stand at the TextStore's end, their starts at the table's end
// as distances back from TextCapacity (BackEntry), which edits at the gap
// do not change. With no line after the gap (BackLines 0) the text is one
// run and the table holds plain offsets: the flat store that whole-text
// readers and most edits work on (FlattenStore).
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
extern int32_t BackLines;       // lines after the gap: 0 when the store is flat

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

inline int32_t GapLine() { return LineCount - 1 - BackLines; }
// Where the start of `line` (GapLine() < line <= LineCount) stands, less
// TextCapacity: 0 for the end of the text.
inline int32_t& BackEntry(int32_t line) { return LineTable[LineTableSize - 1 - LineCount + line]; }
inline int32_t TextLength() {
  return BackLines == 0 ? LineTable[LineCount] : LineTable[GapLine() + 1] - BackEntry(GapLine() + 1);
}
inline int32_t LineStart(int32_t line) {
  return line <= GapLine() + 1 ? LineTable[line] : TextLength() + BackEntry(line);
}
inline int32_t LineLength(int32_t line) {
  return line <= GapLine() ? LineTable[line + 1] - LineTable[line] : BackEntry(line + 1) - BackEntry(line);
}
inline const uint8_t* LineBytes(int32_t line) {
  return TextStore + (line <= GapLine() ? LineTable[line] : TextCapacity + BackEntry(line));
}

// Puts the gap after `line` (0 <= line < LineCount): moves the bytes and
// the table entries of the lines between it and the gap's place, no more.
void MoveGap(int32_t line);
// Puts the gap after the last line: the text is one run from TextStore.
inline void FlattenStore() {
  if (BackLines) MoveGap(LineCount - 1);
}
// The whole text: the lines end to end, nothing between them (the gap is
// closed first, which moves the text after it).
inline const uint8_t* TextBytes() {
  FlattenStore();
  return TextStore;
}

// The line that holds the byte at `offset` (0 <= offset <= TextLength());
// empty lines are passed over, and the end of the text is in the last line.
int32_t LineOfOffset(int32_t offset);

// The empty document: one empty line. Only the store: a caller that is not
// an edit (start-up, New, a load) says so to the change notice itself.
void ResetDocument();

// Room checks for growing the document, made before any change.
bool TextHasRoom(int64_t extraBytes);
bool LinesHaveRoom(int64_t extraLines);

// Checks every invariant of the store; returns nullptr when all hold, else
// a description of the first one broken.
const char* CheckTextStore();
