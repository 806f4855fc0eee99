// The output panel of a failed build and the messages in it: the text kept
// for F7 and F8, the panel with its bar, and the Cursor sent to the place
// a message names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/panel.h"

constexpr int32_t CleanedBytes = 4095;  // the most a panel text takes

struct CleanedText {
  int32_t Length;
  int32_t Longest;  // bytes of the longest line
  int32_t Lines;    // line breaks + 1
};

// Cleans `text` into the WorkBuffer from offset 0 (`text` may lie there):
// TAB becomes a space; CR LF, a lone CR and a lone LF each become one line
// break; other control bytes are dropped; at most 4095 bytes are kept.
CleanedText CleanIntoWorkBuffer(const char* text);

// Keeps the cleaned text of the WorkBuffer as the build's output and shows
// it in the panel of `mode`, the bar on the first line that names a line.
// Relative names in it are read against `folders`, the first first.
void ShowNewOutput(const CleanedText& cleaned, EditorMode mode, const std::vector<std::string>& folders);

// A new build: the last output and its messages are gone.
void ForgetOutput();

void ResetOutputPanel();

// Normal-mode key actions; each gets the whole KeyEvent. F8 and Shift+F8:
// the Cursor to the next or previous message of the last build's output
// that names a line; F7: that output's panel again.
void NextMessageKey(uint32_t event);
void PreviousMessageKey(uint32_t event);
void ShowLastOutputKey(uint32_t event);

// A message that names another file than the document's loads it: the
// frame loop gives the way to load a file (false when it was not loaded,
// the status line saying why). The Cursor then goes to the message's place.
using MessageFileOpener = bool (*)(const char* path);
void SetMessageFileOpener(MessageFileOpener open);

// The last build's messages that name a line, in the panel's order: the
// file (its path when it exists, else the name as written), the line and
// the column (0 when none).
struct BuildMessage {
  std::string File;
  int32_t Line;
  int32_t Column;
};
std::vector<BuildMessage> BuildMessages();

// The KeyHandler of the output panels: Up and Down move the bar, Enter
// follows the selected message, Esc closes; other keys are ignored.
void OutputPanelKeys();
