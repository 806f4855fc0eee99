// The Linux front end on SDL2: the window, its settings, the present, the
// event translation. State shared by the files of this folder.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/sdl/surface_copy.h"

// The framebuffer and the window surface it is copied into.
struct PresentValues {
  uint32_t* Pixels = nullptr;  // the editor's frame, Width x Height
  int Width = 0, Height = 0;
  // The surface last written, to tell a new one (after a resize) from it.
  SDL_Surface* Surface = nullptr;
  int SurfaceWidth = 0, SurfaceHeight = 0;
  // The next present writes the whole picture: a new framebuffer, surface
  // or scale.
  bool WholeDue = true;
  bool Refused = false;  // a failure was reported and has not cleared since
  SDL_Rect Rects[64];
  RowScratchValues Scratch;
};

struct SdlShellValues {
  SDL_Window* Window = nullptr;  // nullptr until created and after shutdown
  PresentValues Present;
  // The window was uncovered: the next present shows the whole picture
  // again even when no rows changed.
  bool Exposed = false;
  // Each of the editor's pixels is shown as Scale x Scale output pixels;
  // pointer positions and motion are divided by it.
  int Scale = 1;
  int ScaleSetting = 0;  // the "Scale" setting: 0 follows the display
  // Motion that made no whole editor pixel yet.
  int MotionRestX = 0, MotionRestY = 0;
  // The last key press queued an event whose character comes as typed text.
  bool AwaitingText = false;
  bool QuitSeen = false;
};
extern SdlShellValues Shell;

// ---- Settings --------------------------------------------------------------

// The window's client area in the normal (not maximised, not minimised)
// state: position on the screen and size, in the display's units.
struct WindowRectValues {
  int32_t Left, Top, Width, Height;
};
extern WindowRectValues WindowRect;

// Finds the settings folder and forms the settings file's path. False when
// there is no settings folder.
bool LocateSettings();
// One integer key of section "yoz" of the settings file, or `fallback`.
int ReadSetting(const char* key, int fallback);
// Writes the placement (WindowRect, maximised) into the settings file,
// keeping every other line of it.
void WriteSettings(bool maximised);

// ---- Display ---------------------------------------------------------------

// Sets Shell.Scale from the setting and the display the window is on, and
// hands the input layer the client size in the editor's pixels.
void UpdateDisplayScale();
// The output pixels per window unit (above 1 where the system scales the
// window itself, as Wayland does).
double PixelsPerWindowUnit();
// Frees the framebuffer and the present's scratch (at shutdown).
void ReleasePresent();

// ---- Events ----------------------------------------------------------------

// The editor's pixel under window position (windowX, windowY).
void DesignPointFromWindow(int windowX, int windowY, int* x, int* y);

// Translates one SDL event into the input values.
void TranslateEvent(const SDL_Event& event);
// Records the window's normal rectangle when it is neither maximised nor
// minimised.
void RecordWindowRect();

// ---- Dialogs ---------------------------------------------------------------

// The editor's own message box and question, when it can show them now.
bool ShowOwnMessage(const char* text, const char* caption);
bool AskOwnQuestion(const char* text, const char* caption, bool* yes);
