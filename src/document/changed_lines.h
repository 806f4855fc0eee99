// The lines that edits changed since the last look: the frame-end trim
// takes trailing spaces only from a line the frame's keys changed, so a
// line the Cursor merely passed keeps its bytes. The lines are kept in
// today's numbers as later edits insert and remove lines above them.
#pragma once

#include <cstdint>

// Called (by the history) before lines first .. first + count - 1 change;
// count 0: lines are about to be inserted before `first`.
void NoteLinesChanging(int32_t first, int32_t count);

// Whether `line` changed since the last ForgetChangedLines.
bool LineChangedSinceLastLook(int32_t line);

void ForgetChangedLines();
