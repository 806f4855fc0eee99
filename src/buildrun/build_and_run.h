// F5: save, build with the in-line makefile or the Java tools, run; the
// output panel from which Enter jumps to the line a message names.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void BuildAndRunKey(uint32_t event);
// F8 and Shift+F8: the Cursor to the next or previous message of the last
// build's output that names a line; F7: that output's panel again.
void NextMessageKey(uint32_t event);
void PreviousMessageKey(uint32_t event);
void ShowLastOutputKey(uint32_t event);

// The KeyHandler of the output panels: Up and Down move the bar, Enter
// follows the selected message, Esc closes; other keys are ignored.
void OutputPanelKeys();

// Called once a frame has been drawn: a build lowers the thread's priority
// so that the program it started gets going; the next frame restores it.
void RestorePriorityAfterBuild();

void ResetBuildRun();

// Draws one frame of the editor as it stands; F5 calls it while it waits
// for its tool, so that the window stays drawn and says what goes on.
using BuildWaitDrawer = void (*)();
void SetBuildWaitDrawer(BuildWaitDrawer draw);
