// Ctrl+=: evaluate the highlighted text.
#pragma once

#include <cstdint>

// Evaluates the highlighted text and types the value at the Cursor: a span
// or a line block gives one value after which the Cursor moves; a column
// block gives one value per row, each typed into its own line at the
// Cursor's column. All the texts of one command share one loop budget, and
// Esc stops the command while its loops run. What gets no value (no
// expression, loops that ran too long) is said. False (nothing changed,
// the user told) when the values would not fit or Esc stopped the command.
bool EvaluateHighlight();

// Normal-mode key actions; each gets the whole KeyEvent.
void EvaluateKey(uint32_t event);
