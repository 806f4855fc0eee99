// The small unchecked edits the checked ones are built from: a gap opened
// or closed in one line, a line split or two joined. Each records the lines
// it changes in the undo history first and marks the document modified
// (also when it has nothing to change); none checks room (the caller has).
#pragma once

#include <cstdint>

// Inserts count spaces into `line` at min(column, its length).
void OpenGap(int32_t column, int32_t line, int32_t count);
// Removes count bytes starting at column `column` of `line`.
void CloseGap(int32_t column, int32_t line, int32_t count);
// Removes the last `count` bytes of `line` as the frame's tidying: not an
// edit of the user's, so the document is not marked modified by it.
void TrimLineEnd(int32_t line, int32_t count);
// Makes line `line` from min(column, length) onward a new following line.
void SplitLine(int32_t line, int32_t column);
// Removes the boundary between `line` and `line + 1`.
void JoinLines(int32_t line);
