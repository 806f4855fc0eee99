// The frame loop: start-up, one turn of the loop, shutdown, and the
// frame-level values that the other subsystems read.
#pragma once

#include <cstdint>

constexpr int CellWidth = 9;
constexpr int CellHeight = 16;

// Which KeyHandler takes the keys: 15 (or more) is normal editing.
extern int32_t EditorMode;
extern int32_t ClientWidth, ClientHeight;

struct FrameClockValues {
  double Seconds;        // since start-up
  int32_t Milliseconds;  // Seconds * 1000, truncated
  double Duration;       // of the previous frame, in seconds
};
extern FrameClockValues FrameClock;

// The current folder at start-up, with a trailing separator (or empty).
extern char StartFolder[260];
extern int32_t MotionPending;
extern int32_t PriorityLowered;
extern int32_t PreviousMouseButtons;
// Set by the file menu's Exit: the loop ends at once and shutdown runs.
extern bool ExitRequested;
// The whole document block and its size (Part of the start-up reservation).
extern uint8_t* StoreBlock;
extern uint32_t StoreSize;

// Runs the start-up sequence up to (not including) the first message pump.
// Returns 0 on success, else the process exit code.
int EditorStartUp(const char16_t* commandLine);
// One turn of the loop up to (not including) the message pump: clock,
// viewport, draw, key handling, the wait for input.
void EditorFrame();
// Releases what start-up acquired. Safe after a partial start-up.
void EditorShutdown();
// The whole program: start-up, frames until quit or Exit, shutdown.
int RunEditor(const char16_t* commandLine);

// Puts every subsystem's state back to its start-up values (tests).
void ResetAllState();
