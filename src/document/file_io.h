// Loading and saving the document, the file names and the save format.
#pragma once

#include <cstdint>
#include <cstdio>

#include "document/file_names.h"

// How the document is written and what Tab writes: kept for the run only.
// A save writes the text's bytes as they are in either TAB mode.
struct SaveFormatValues {
  uint8_t LineEndMode = 1;  // nonzero: CRLF, zero: LF
  uint8_t TabMode = 1;      // zero: Tab writes TAB bytes, nonzero: spaces
};
extern SaveFormatValues SaveFormat;

enum class LoadResult {
  NotOpened,     // the file could not be opened: nothing changed
  Loaded,        // the document holds the whole file
  Truncated,     // the document holds the file's first part (it was too big)
  TooManyLines,  // the document was reset to one empty line
  ReadFailed,    // a read failed part-way: the document holds the part before it
};

// Whether the document may be saved over CurrentFileName: false after a load
// that did not bring the whole file in, so that only the user's own choice
// (Save as) writes over that file.
struct FileValues {
  bool Whole = true;
  LoadResult Outcome = LoadResult::Loaded;  // of the load that named the document
  int64_t Taken = 0;    // file bytes that load took into the document
  int64_t Dropped = 0;  // of those, control bytes that cannot be shown
};
extern FileValues DocumentFile;
// Reads the file at `path` into the document and sets the TAB mode from it.
// Keeps a warning (document/refusals.h) when the file is too big (the text is cut), has too many lines, could
// not be read to its end, or holds bytes that cannot be shown (dropped).
LoadResult LoadDocument(const char* path);
// The same in two steps, for a caller that acts between them: the file is
// opened (nullptr when it cannot be: nothing changed), then read into the
// document and closed. `path` names the file in messages.
FILE* OpenDocumentFile(const char* path);
LoadResult LoadOpenedDocument(FILE* file, const char* path);
// Writes the document to `path` without ever destroying the old file when
// writing fails. Returns true when it was saved (the document then holds the
// whole file); keeps a refusal that says why when it was not.
bool SaveDocument(const char* path);
// Writes the document to `path` exactly as a save does, and nothing more:
// no message, and the file name, the title, the Modified flag and the
// history stay as they are. True when the file holds the text.
bool WriteDocumentCopy(const char* path);

// Records what a load of `path` (now CurrentFileName) brought in. A file that
// exists but could not be opened counts as not loaded whole; a new name does
// not.
void KeepLoadOutcome(LoadResult result, const char* path);

// Whether saving to `path` would replace the file of CurrentFileName while
// the document does not hold that file whole. Then `question` (at least
// QuestionBytes) gets the question that says what the file would lose.
constexpr size_t QuestionBytes = FileNameBytes + 256;
bool ReplacesPartialFile(const char* path, char* question);

// Saves the document under CurrentFileName; on success the title loses its
// modified mark. False (with a refusal kept) when it was not saved, and when
// the document does not hold the whole file of that name: it is refused.
bool SaveCurrentFile();

void ResetFileState();
