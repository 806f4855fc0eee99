#include "buildrun/tool_wait.h"

#include <cstdio>

#include "document/file_names.h"
#include "document/status_message.h"
#include "input/input.h"
#include "platform/front_end.h"
#include "platform/paths.h"

// Draws a frame while the tool runs; set by the frame loop, kept across resets.
static BuildWaitDrawer WaitDrawer = nullptr;

void SetBuildWaitDrawer(BuildWaitDrawer draw) { WaitDrawer = draw; }

struct ToolWaitValues {
  HeldKeys Held = {};
  bool Quit = false;      // the window is closing
  bool Building = false;  // the status line says the build goes on
};
static ToolWaitValues ToolWait;

// One turn while the tool runs: the frame is drawn with the build's status,
// messages are pumped (keys queue up), and Esc or the window's end stops
// the tool.
static bool BuildWaitTurn() {
  char status[FileNameBytes + 32];
  snprintf(status, sizeof status, "Building %s... Esc stops", NamePartOf(CurrentFileName));
  ShowStatusMessage(status);
  ToolWait.Building = true;
  if (WaitDrawer) WaitDrawer();
  if (!PlatformPumpMessages()) {
    ToolWait.Quit = true;
    return false;
  }
  return !TakeHeldKey(&ToolWait.Held, Key::Esc);
}

int RunTool(const char* tool, const char* const* arguments, const ToolTexts& texts, ToolExit* exit,
            int32_t* typedAhead) {
  ToolWait = {HoldKeys(), false, false};
  int code = RunAndCapture(tool, arguments, texts.Output, texts.OutputCapacity, texts.Errors, texts.ErrorCapacity,
                           exit, BuildWaitTurn);
  *typedAhead = ReleaseKeys(ToolWait.Held);
  // The build is over: the status line no longer says it goes on.
  if (ToolWait.Building) ClearStatusMessage();
  if (exit->Stopped && !ToolWait.Quit) ShowStatusMessage("Build stopped");
  return code;
}
