// The InternalBuffer: text copied with Ctrl+Insert or cut with Delete,
// held in the ScratchArea in the document's own layout: the rows' bytes
// back to back from the ScratchArea's start, and where each row begins.
#pragma once

#include <cstdint>

#include "editing/highlight_text.h"

struct InternalBufferValues {
  int32_t Rows;      // -1 until something is copied
  int32_t Column;    // 1 for a column block: every row is Offsets[1] wide
  int32_t* Offsets;  // ScratchOffsets: Rows + 1 of them: row i is [Offsets[i], Offsets[i + 1])
};
extern InternalBufferValues InternalBuffer;

void ResetInternalBuffer();

// Makes the InternalBuffer hold nothing copied: one empty row.
void EmptyInternalBuffer();
// Copies the text of `shape` into the InternalBuffer: a column block as
// rows of equal width, blanks included. When it would not fit the user is
// told (`outcome` says what was not done) and nothing changes: false.
bool CopyShapeToInternal(const HighlightShape& shape, const char* outcome);
// Inserts the InternalBuffer at the Cursor (which stays): a column block
// into successive lines, one row into the line, several rows as whole lines
// before the Cursor's line. False (nothing changed) when refused.
bool PasteInternal();
