// Find and change: the texts kept between searches, the exact-match
// option, find next and find previous, and the replacements.
#pragma once

#include <cstdint>

#include "editing/cursor.h"

constexpr int SearchTextBytes = 260;
extern char SearchText[SearchTextBytes];
extern char ChangeText[SearchTextBytes];

struct FindValues {
  // Chosen with Shift held: bytes compare exactly and an occurrence must
  // be a whole word. Otherwise a-z and A-Z compare alike.
  bool ExactMatch = false;
  // Where the Cursor stood when the Change search began; it goes back
  // there when the walk through the occurrences ends.
  TextPosition ChangeStart;
  // The occurrence the last successful search found.
  TextPosition Occurrence;
  // Occurrences changed since the Change search began.
  int64_t Changed = 0;
  // The cell just after the text the last change put in: where the search
  // for the next occurrence starts.
  int32_t ChangedEnd = 0;
  // The walk goes round from the first occurrence after ChangeStart: once
  // it has wrapped, the occurrences from this text offset on were visited.
  int32_t WalkEnd = 0;
  // No occurrence has been answered yet.
  bool FirstQuestion = false;
};
extern FindValues Find;

// The next occurrence of SearchText after the Cursor, wrapping round the
// end of the document; on success the Cursor goes to it and it becomes the
// fixed Highlight. 0 when found, -1 (nothing changed) when not.
int FindNext();
// The same towards the start: the occurrence must end before the Cursor.
int FindPrevious();
// FindNext starting at `column` of `line` itself rather than after the
// Cursor.
int FindNextFrom(int32_t line, int64_t column);

// Replaces the occurrence last found by ChangeText. False, with nothing
// changed, when the text would not fit or that occurrence is gone; else
// the Cursor stands on the last byte of the new text.
bool ChangeOccurrence();
// The fast pass over the whole document: every occurrence, a-z and A-Z
// alike and with no whole-word rule. False, with nothing changed, when it
// would not fit.
bool ChangeEveryOccurrence();
// Starts a change walk at the Cursor: FindNext from there.
int BeginChangeWalk();
// Replaces the occurrence the walk stands on and every one it would still
// visit, matched as the walk matches them (the exact option included);
// occurrences already answered stay as they are. False, with nothing
// changed, when it would not fit.
bool ChangeAll();

void ResetFindState();
