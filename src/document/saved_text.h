// Whether the text is back at the one last loaded, saved or made new, so
// that the Modified flag can follow it there: a fingerprint of that text is
// taken just before the first change after it, and the text is compared
// with it after the steps that change it.
#pragma once

// The text, not modified, is about to change: it is the saved text, and its
// fingerprint is taken unless it already was since it was saved (or the
// text is too large to be compared at every step: then it has none).
void KeepSavedFingerprint();
// The text is the saved one from now on (a load, a save, New, an undo back
// to it): its fingerprint is taken again before its next change.
void ForgetSavedFingerprint();
// True when the text has the fingerprint of the saved text.
bool TextMatchesSaved();
// True when the text matches the saved one and did not when last asked
// (here or by TextMatchesSaved): a step just brought it back.
bool TextCameBackToSaved();
