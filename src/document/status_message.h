// The message area at the left of the status line: one short message that
// says what an action did when nothing else on screen would. It stays until
// the next key or for five seconds, and a newer message replaces it.
#pragma once

#include <cstdint>
#include <string_view>

// Shows `text` (cut at MessageBytes - 1 bytes) until the next key or five
// seconds, replacing any earlier message.
void ShowStatusMessage(std::string_view text);
// The message shown now; empty when there is none.
std::string_view StatusMessage();
// Once a frame, before drawing: the first frame that shows a message dates
// it, and five seconds of the frame clock later it goes.
void AgeStatusMessage(int32_t milliseconds);
// A key was taken: the message goes.
void ClearStatusMessage();
// The message shown now says how a long action ended: it outlasts the next
// `keys` keys taken (typed while the action ran) and the five seconds, and
// goes with the first key typed after them.
void KeepStatusMessageThroughKeys(int32_t keys);
// A turn is about to take `keys` keys: the message goes unless it outlasts
// them all.
void StatusMessageBeforeKeys(int32_t keys);
void ResetStatusMessage();

constexpr int32_t StatusMessageBytes = 256;
constexpr int32_t StatusMessageMilliseconds = 5000;
