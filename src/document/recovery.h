// Recovery copies: the text of a modified document that is abandoned (New,
// another file, F2, Ctrl+F2, the end of the program or of the session) is
// written to the folder "recovery" in the settings folder, as a save would
// write it. Nothing is asked; the status line names the copy, or says that
// none could be written (it is then given up).
#pragma once

// How many copies the folder keeps: the newest of those Yoz wrote, as
// recorded in "recovery-copies.txt" beside it. Nothing else in the folder
// is ever removed.
constexpr int RecoveryCopiesKept = 50;

// Keeps a copy of the document, which is about to be abandoned, named after
// the time and the file-name part of `documentName` (a full path, empty for
// a document without a name). Nothing is written for an unmodified document
// or for a text that was already kept (or tried).
void KeepRecoveryCopy(const char* documentName);

void ResetRecovery();
