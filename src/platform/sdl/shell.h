// The Linux front end on SDL2: the window, its settings, the present, the
// event translation. State shared by the files of this folder.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>

struct SdlShellValues {
  SDL_Window* Window = nullptr;  // nullptr until created and after shutdown
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;  // the framebuffer's copy on the display side
  int TextureWidth = 0, TextureHeight = 0;
  // The window was uncovered: the next present shows the whole texture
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

// ---- Events ----------------------------------------------------------------

// Translates one SDL event into the input values.
void TranslateEvent(const SDL_Event& event);
// Records the window's normal rectangle when it is neither maximised nor
// minimised.
void RecordWindowRect();

// ---- Dialogs ---------------------------------------------------------------

// The editor's own message box and question, when it can show them now.
bool ShowOwnMessage(const char* text, const char* caption);
bool AskOwnQuestion(const char* text, const char* caption, bool* yes);
