// The frame loop: start-up, one turn of the loop, shutdown, and the
// frame-level values.
#pragma once

#include <cstdint>

struct FrameClockValues {
  double Seconds = 0;        // since start-up
  int32_t Milliseconds = 0;  // Seconds * 1000, truncated
  double Duration = 0;       // of the previous frame, in seconds
};

struct FrameValues {
  FrameClockValues Clock;
  // Something moves on screen: the next turn waits 10 ms at most.
  bool MotionPending = false;
};
extern FrameValues Frame;

// The picture each frame is drawn into and presented from: the platform's
// framebuffer at the client area's size.
struct FramebufferValues {
  uint32_t* Pixels;  // 0x00RRGGBB, top row first; nullptr when absent
  int32_t Width, Height;
};
extern FramebufferValues Framebuffer;

// Makes the framebuffer match the client area, has the renderer draw the
// frame into it at the clock's time and presents it. Draws nothing while
// the client area is empty or no framebuffer can be made.
void DrawAndPresentFrame();
// Gives back the framebuffer and the renderer's memory (shutdown, tests).
void DeleteFramebuffer();

// Runs the start-up sequence up to (not including) the first message pump,
// with the editor's arguments (UTF-8; the program's name is not among them).
// Returns 0 on success, else the process exit code.
int EditorStartUp(int argumentCount, char** arguments);
// The same with a Windows command line (UTF-16), split by its quote rules.
int EditorStartUp(const char16_t* commandLine);
// One turn of the loop up to (not including) the message pump: clock,
// viewport, draw, key handling, the wait for input.
void EditorFrame();
// One turn of a panel that runs frames of its own until it is answered (the
// editor's own message boxes and file dialogs): the same turn, with `keys`
// taking the turn's KeyEvents.
void ModalFrame(void (*keys)());
// The window is being closed or the session ends: keeps a recovery copy of
// a modified document. Shows nothing; may come any number of times.
void EditorSessionEnding();
// Keeps a recovery copy of a modified document, then releases what start-up
// acquired. Safe after a partial start-up.
void EditorShutdown();

// Puts every subsystem's state back to its start-up values (tests).
void ResetAllState();
