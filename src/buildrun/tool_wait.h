// Waiting for F5's tool: the frame stays drawn with the build's status,
// messages are pumped, and Esc stops the tool. The only place that looks
// at keys during a build.
#pragma once

#include <cstdint>

#include "platform/services.h"

// Where a tool's two texts go.
struct ToolTexts {
  char* Output;
  int32_t OutputCapacity;
  char* Errors;
  int32_t ErrorCapacity;
};

// Draws one frame of the editor as it stands; F5 calls it while it waits
// for its tool, so that the window stays drawn and says what goes on.
using BuildWaitDrawer = void (*)();
void SetBuildWaitDrawer(BuildWaitDrawer draw);

// Runs the program at `tool` with `arguments` (argument 0 first, ending in
// nullptr) as RunAndCapture does, with the wait turns above. Keys typed
// meanwhile are handled after the build, by the next turns; *typedAhead
// says how many. The build's status is gone once it ends; a stopped build
// says so. Returns RunAndCapture's code.
int RunTool(const char* tool, const char* const* arguments, const ToolTexts& texts, ToolExit* exit,
            int32_t* typedAhead);
