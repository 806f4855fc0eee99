// The small unchecked edits the checked ones are built from: a gap opened
// or closed in one line, a line split or two joined. Each records the lines
// it changes in the undo history first; none checks room (the caller has).
#pragma once

#include <cstdint>

// Inserts count spaces into `line` at min(column, its length).
void OpenGap(int32_t column, int32_t line, int32_t count);
// Removes count bytes starting at LineTable[line] + column.
void CloseGap(int32_t column, int32_t line, int32_t count);
// Makes line `line` from min(column, length) onward a new following line.
void SplitLine(int32_t line, int32_t column);
// Removes the boundary between `line` and `line + 1`.
void JoinLines(int32_t line);
