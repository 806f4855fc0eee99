#include "document/status_message.h"

#include <algorithm>
#include <cstring>

struct StatusMessageValues {
  char Text[StatusMessageBytes] = {};
  int32_t Length = 0;
  int32_t ShownAt = -1;  // FrameClock milliseconds of the first frame showing it; -1 before that
  int32_t KeptThrough = -1;  // keys it still outlasts (it does not age then); -1: none
};
static StatusMessageValues Message;

void ShowStatusMessage(std::string_view text) {
  size_t length = std::min(text.size(), sizeof Message.Text - 1);
  memcpy(Message.Text, text.data(), length);
  Message.Text[length] = 0;
  Message.Length = static_cast<int32_t>(length);
  Message.ShownAt = -1;
  Message.KeptThrough = -1;
}

std::string_view StatusMessage() { return {Message.Text, static_cast<size_t>(Message.Length)}; }

void AgeStatusMessage(int32_t milliseconds) {
  if (Message.Length == 0 || Message.KeptThrough >= 0) return;
  if (Message.ShownAt < 0) Message.ShownAt = milliseconds;
  if (milliseconds - Message.ShownAt >= StatusMessageMilliseconds) ClearStatusMessage();
}

void ClearStatusMessage() { Message = {}; }

void KeepStatusMessageThroughKeys(int32_t keys) {
  if (Message.Length > 0) Message.KeptThrough = keys;
}

void StatusMessageBeforeKeys(int32_t keys) {
  if (Message.KeptThrough >= keys) {
    Message.KeptThrough -= keys;
    return;
  }
  ClearStatusMessage();
}

void ResetStatusMessage() { Message = {}; }
