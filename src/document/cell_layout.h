// The cells a line takes on the screen. A TAB fills the cells up to the
// next tab stop. In a UTF-8 document a character takes one cell, two when
// it is East Asian wide, and the combining marks after it share its cell;
// in an 8-bit document every other byte is one cell. Cells beyond the end
// of a line are spaces of no bytes. The Cursor, the view and every edit
// count columns in these cells.
#pragma once

#include <cstdint>

// One character as laid out: its bytes, marks that draw over it included,
// and its cells.
struct LaidChar {
  int32_t Byte;   // its first byte in the line; beyond the end, where a space there would go
  int32_t Bytes;  // bytes it takes; 0 beyond the end
  int32_t Cell;   // its first cell
  int32_t Cells;  // cells it takes
  uint32_t Code;  // the code point, the CP437 byte, '\t', or ' ' beyond the end
};

// Cells a code point takes in a UTF-8 document: 0, 1 or 2.
int32_t CharacterCells(uint32_t code);

// Whether every byte of the line is one cell (no TAB, and ASCII only in a
// UTF-8 document): then cells and bytes are the same.
bool IsDirectRun(const uint8_t* bytes, int32_t length);

// The character that covers `cell` (0 or more).
LaidChar CharAtCell(const uint8_t* bytes, int32_t length, int32_t cell);
// The character that ends just before `cell` starts or covers cell - 1
// (`cell` at least 1).
LaidChar CharBeforeCell(const uint8_t* bytes, int32_t length, int32_t cell);
// The first cell of the character that holds byte `byte`; a byte beyond the
// end stands for the cells of spaces there.
int32_t CellOfByte(const uint8_t* bytes, int32_t length, int32_t byte);
// The cells the whole line takes.
int32_t CellCount(const uint8_t* bytes, int32_t length);

// Writes what `count` cells from `first` on show: the code point (or CP437
// byte) on a character's first cell, 0 on the second cell of a wide one,
// a space on the cells of a TAB and beyond the end; an invalid byte of a
// UTF-8 document shows as U+FFFD.
// With `charBytes`, each cell also gets the first byte of its character
// (-1 beyond the end).
void FillCellCodes(const uint8_t* bytes, int32_t length, int32_t first, int32_t count, uint32_t* out,
                   int32_t* charBytes = nullptr);

// The same for document line `line`.
LaidChar LineCharAtCell(int32_t line, int32_t cell);
LaidChar LineCharBeforeCell(int32_t line, int32_t cell);
int32_t LineCellOfByte(int32_t line, int32_t byte);
int32_t LineCells(int32_t line);
// The byte where the character that covers `cell` starts; beyond the end,
// the length plus the spaces that pad the line up to `cell`.
int32_t LineByteOfCell(int32_t line, int32_t cell);
// The first cell of the character that covers `cell`: where a Cursor moved
// to `cell` stands.
int32_t SnapToCharacter(int32_t line, int32_t cell);
