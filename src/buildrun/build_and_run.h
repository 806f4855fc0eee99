// F5: save, build with the recipe that fits the file, run what it made.
// The output panel and its messages are in output_panel.h, the wait for
// the tool in tool_wait.h.
#pragma once

#include <cstdint>

// The normal-mode key action; it gets the whole KeyEvent.
void BuildAndRunKey(uint32_t event);

// Called once a frame has been drawn: a build lowers the thread's priority
// so that the program it started gets going; the next frame restores it.
void RestorePriorityAfterBuild();

void ResetBuildRun();
