// Checked edits of the document. Each one makes its room check first and,
// when the TextStore or the LineTable would overflow, keeps a refusal for
// the user (document/refusals.h) and changes nothing at all; an edit is never done by half. Each one that is
// not refused marks the document modified, also when it found nothing to
// change. The unchecked gap
// routines of the text store are the pieces these are built from.
#pragma once

#include <cstdint>

#include "document/text_search.h"

// A run of document bytes (no line terminators) that is not inside the
// TextStore.
struct ByteRun {
  const uint8_t* Bytes;
  int32_t Length;
};

// True when the text can grow by `extraBytes` and the document by
// `extraLines` lines. Otherwise keeps the refusal of the edit and returns
// false; the caller then changes nothing.
bool RoomForEdit(int64_t extraBytes, int64_t extraLines);

// Replaces up to `removeCount` bytes of `line` from `column` on with
// `text`. A column beyond the line's end first pads the line with spaces
// up to it. False (nothing changed) when refused.
bool ReplaceInLine(int32_t line, int32_t column, int32_t removeCount, ByteRun text);
// Makes cell `cell` of `line` the first cell of a character, so that an
// edit can go in there: a TAB (or a wide character) that covers the cell
// without starting there becomes the spaces it shows. Returns the byte of
// the cell (beyond the end: where the padding up to it ends), or -1 when
// refused (nothing changed).
int32_t SplitCharacterAt(int32_t line, int32_t cell);

// Inserts `count` lines before line `before` (LineCount appends them).
bool InsertLines(int32_t before, const ByteRun* lines, int32_t count);
// Removes `count` lines from `first` on (as many as exist). Removing every
// line leaves one empty line.
void RemoveLines(int32_t first, int32_t count);
// The empty document of New: one empty line, and no history.
void StartEmptyDocument();
// Makes the document exactly these lines; no lines at all is one empty line.
// As with a load, the document is not marked modified by it (undo can still
// put the old text back).
bool SetDocumentText(const ByteRun* lines, int32_t count);

// Puts `spaces` bytes of `fill` (spaces, or TABs) in front of every line
// from `top` to `bottom` (empty lines included), moving the rest of the
// text only once.
bool IndentLines(int32_t top, int32_t bottom, int32_t spaces, uint8_t fill = ' ');
// Removes cut(line) bytes (at most the line's length) from the start of
// every line from `top` to `bottom`, moving the rest of the text only once.
using LineStartCut = int32_t (*)(int32_t line);
void CutLineStarts(int32_t top, int32_t bottom, LineStartCut cut);

// Replaces every occurrence of `pattern` that lies within one line by
// `text`. When `text` is not longer, each line is taken from its start and
// overlapping occurrences pair up from the left; when it is longer, they
// pair up from the right end of each line. The text moves only once.
// False (nothing changed) when the grown text would not fit. `replaced`,
// when given, receives how many occurrences were replaced.
bool ReplaceEveryOccurrence(const SearchPattern& pattern, ByteRun text, int64_t* replaced = nullptr);
// Replaces the `length` bytes at each of `count` text offsets (ascending,
// each within one line, none overlapping the next) by `text`, moving the
// rest of the text only once. False (nothing changed) when it would not fit.
bool ReplaceOccurrencesAt(const int32_t* offsets, int64_t count, int32_t length, ByteRun text);
// For benchmarks: the same replacement with nothing kept for undo.
bool ReplaceEveryOccurrenceUnrecorded(const SearchPattern& pattern, ByteRun text, int64_t* replaced);

// ---- Pasting -------------------------------------------------------------
// These refuse what would not fit with a message that names the pasted
// text, and then change nothing.

// Makes room for `count` bytes at `column` of `line` (a column beyond the
// line's end first pads it with spaces) and returns where they go: spaces
// for the caller to overwrite. nullptr (nothing changed) when refused.
uint8_t* OpenInLine(int32_t line, int32_t column, int64_t count);

// Writes the `bytes` bytes of new lines at `text` and where each of them
// begins, relative to `text`, into starts[0 ..]; starts[0] is 0.
using LineRunWriter = void (*)(uint8_t* text, int32_t* starts, const void* context);
// Inserts `count` lines of `bytes` bytes in all before line `before`; `write`
// fills them in place, so the rest of the text moves only once.
bool InsertLineRun(int32_t before, int64_t bytes, int64_t count, LineRunWriter write, const void* context);

// Inserts `count` rows (back to back at `rows`, row i from starts[i] to
// starts[i + 1]) at cell `column` of the lines from `top` on, one row a
// line: short lines are padded up to the column and missing lines are
// appended first. A TAB or wide character that the column cuts becomes
// spaces first. The rest of the text moves only once.
bool InsertColumn(int32_t top, int32_t column, const uint8_t* rows, const int32_t* starts, int32_t count);

// Removes cells `left` to `right` (as far as each line reaches) from the
// lines `top` to `bottom`; a TAB or wide character that an edge cuts
// becomes spaces first, so the cells outside keep their place. The rest of
// the text moves only once. False (nothing changed) when refused.
bool CutColumns(int32_t top, int32_t bottom, int32_t left, int32_t right);
