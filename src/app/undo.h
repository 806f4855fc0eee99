// Undo steps around the keys of normal editing and of the panels, and the
// undo and redo keys.
#pragma once

#include <cstdint>

// What a step is for: a typed character (a run of them in one line is one
// step), any other key, or the work a frame does without a key (a pending
// Alt + keypad character, the trim of the Cursor's line), which joins the
// last step when nothing came between.
enum class StepKind : uint8_t { Typed, Other, Quiet };

// Opens the step for the key about to run; the Cursor and the Highlight as
// they stand are what undo restores.
void BeginKeyStep(StepKind kind);
// Closes it; the Cursor and the Highlight as they stand are what redo restores.
void EndKeyStep();

// Ctrl+Z undoes the last step, Ctrl+Shift+Z redoes it.
void UndoRedoKey(uint32_t event);

void ResetUndoKeys();
