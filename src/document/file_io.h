// Loading and saving the document, and the two save-format settings.
#pragma once

#include <cstdint>

constexpr int FileNameBytes = 260;
extern char CurrentFileName[FileNameBytes];
extern char PreviousFileName[FileNameBytes];
extern uint8_t LineEndMode;  // nonzero: CRLF
extern uint8_t TabMode;      // zero: TAB, nonzero: SPACE

// Reads CurrentFileName into the document. Returns true when the file was
// opened (the document was replaced or reset), false when nothing changed.
bool LoadDocument();
// Writes the document to CurrentFileName. Returns true when it was saved.
bool SaveDocument();

void ResetFileState();
