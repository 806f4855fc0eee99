// The one door every change of the text goes through, just before it is
// made: the undo history keeps the lines it touches, the change notice
// learns the lowest of them, and the document is marked modified.
#pragma once

#include <cstdint>

// Lines first .. first + count - 1 are about to change (count 0: lines
// are about to be inserted before `first`); the history keeps them.
void BeginChange(int32_t first, int32_t count);
// The same for a change that is no edit of the user's (the frame's own
// tidying of a line, a whole text put in as a load puts one): kept and
// noted, but the document is not marked modified.
void BeginQuietChange(int32_t first, int32_t count);
// A change from line `first` on whose record the caller keeps itself (a
// Change all by its occurrences) or that is kept for no undo.
void BeginUnrecordedChange(int32_t first);
// An edit that found nothing to change (Backspace at the start of the
// text, a block move without lines) still counts as one: the document is
// marked modified as a change would mark it.
void CountAsEdit();
// Another text is about to take the document's place (a load, New): the
// history starts empty and every reader starts again from line 0. The
// title is the caller's.
void BeginNewText();
