// The colours of the document's text: the language its file is in, whether
// colouring is on, and the attributes of the cells of a row.
#pragma once

#include <cstdint>

#include "document/line_changes.h"
#include "syntax/lexer.h"

struct ColouringValues {
  uint8_t On = 1;  // Alt+C; the `syntax` setting
  // The language of the document, found from its name (and first line).
  int32_t Language = -1;
  char FileName[260] = "";
  ChangeReader Changes;  // the document's changes since the last frame
};
extern ColouringValues Colouring;

// The language the text is coloured in now: -1 when none, or when
// colouring is off.
int32_t ColouringLanguage();
// The language of the document as its name and first line say now (-1:
// none), whether colouring is on or off.
int32_t DocumentLanguage();
// Catches up with the document: its name, and the lines changed since the
// last call. Once a frame, before the rows are coloured.
void FollowDocument();
// The state at the start of `line` (a line of the document).
LineState ColourStateAt(int32_t line);
// Writes the attributes of the cells [left, left + count) of `line` into
// cells[0 .. count) (cells past the line's end are left alone) and returns
// the state at the next line's start.
LineState ColourLine(int32_t line, LineState state, int64_t left, int64_t count, uint8_t* cells);

void ResetColouring();
