// The main window: creation and placement, title, message boxes, show
// state and the release at shutdown.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/input.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "platform/sdl/shell.h"

SdlShellValues Shell;

extern char** environ;

// Runs the first of the desktop's message programs that can be started and
// waits until it is closed. False when none could be started.
static bool ShowWithDialogProgram(const char* text, const char* caption) {
  const char* const programs[][9] = {
      {"zenity", "--info", "--no-wrap", "--title", caption, "--text", text},
      {"kdialog", "--title", caption, "--msgbox", text},
      {"xmessage", "-title", caption, "-center", "-buttons", "OK:0", "-default", "OK", text},
  };
  for (const auto& program : programs) {
    const char* arguments[10] = {};
    for (int i = 0; i < 9 && program[i]; i++) arguments[i] = program[i];
    pid_t child;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
      continue;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // 127: the program was there but could not run (or show anything).
    if (WIFEXITED(status) && WEXITSTATUS(status) != 127 && WEXITSTATUS(status) != 255) return true;
  }
  return false;
}

void PlatformMessageBox(const char* text, const char* caption, bool owned) {
  if (ShowOwnMessage(text, caption)) return;
  // Enter and Esc both answer OK, as a system message box does.
  static const SDL_MessageBoxButtonData ok = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = owned ? Shell.Window : nullptr;
  box.title = caption;
  box.message = text;
  box.numbuttons = 1;
  box.buttons = &ok;
  int pressed = 0;
  // SDL's own box needs the X server's core fonts (or, on Wayland, zenity);
  // without them the desktop's dialog programs show it, and when none is
  // there it goes to the standard error, never nowhere.
  if (SDL_ShowMessageBox(&box, &pressed) != 0 && !ShowWithDialogProgram(text, caption))
    fprintf(stderr, "%s: %s\n", caption, text);
  // The box took the key releases and the focus: no key or button counts as
  // held any more.
  InputActivate(Input.AppActive);
  InputForgetButtons();
}

bool PlatformAskYesNo(const char* text, const char* caption) {
  bool yes = false;
  if (AskOwnQuestion(text, caption, &yes)) return yes;
  // No is the default for Enter and Esc alike: the question guards a loss.
  static const SDL_MessageBoxButtonData buttons[] = {
      {0, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = Shell.Window;
  box.title = caption;
  box.message = text;
  box.numbuttons = 2;
  box.buttons = buttons;
  int pressed = 0;
  // Without a box to ask with, the answer is the safe one.
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    fprintf(stderr, "%s: %s: no\n", caption, text);
    pressed = 0;
  }
  InputActivate(Input.AppActive);
  InputForgetButtons();
  return pressed == 1;
}

// No session ends behind the loop's back: SDL turns a closed window and
// the signals that end a program into its quit event, after which the
// shutdown keeps what it must.
void PlatformSetSessionEndingHandler(SessionEndingHandler) {}

// Without a display SDL falls back to drawing nowhere; a window nobody can
// see is refused unless that driver was asked for by name.
static bool HasRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (getenv("SDL_VIDEODRIVER") || !driver) return true;
  return strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

// Creates the hidden window at the default size, centred.
static bool CreateShellWindow() {
  Shell.Window = SDL_CreateWindow("Yoz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Input.ClientWidth,
                                  Input.ClientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!Shell.Window) return false;
  return true;
}

// Places the window as the settings say and shows it.
static void PlaceAndShowWindow() {
  WindowRect.Left = ReadSetting("wndx", 20);
  WindowRect.Top = ReadSetting("wndy", 20);
  WindowRect.Width = ReadSetting("wndw", 800);
  WindowRect.Height = ReadSetting("wndh", 600);
  if (WindowRect.Width < 1) WindowRect.Width = 800;
  if (WindowRect.Height < 1) WindowRect.Height = 600;
  SDL_SetWindowSize(Shell.Window, WindowRect.Width, WindowRect.Height);
  SDL_SetWindowPosition(Shell.Window, WindowRect.Left, WindowRect.Top);
  SDL_ShowWindow(Shell.Window);
  if (ReadSetting("maxi", 1)) SDL_MaximizeWindow(Shell.Window);
}

int PlatformCreateMainWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "yoz: no display: %s\n", SDL_GetError());
    return -1;
  }
  if (!HasRealDisplay()) {
    fprintf(stderr, "yoz: no display: start it from a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)\n");
    SDL_Quit();
    return -1;
  }
  // The frame goes into the window's own surface, which on X11 is a shared
  // image the server copies from; SDL would otherwise show it through a
  // renderer (a software OpenGL one on many machines), many times slower.
  // Other drivers (Wayland in this SDL) have no surface but that one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!CreateShellWindow()) {
    fprintf(stderr, "yoz: the window cannot be made: %s\n", SDL_GetError());
    return -1;
  }
  if (!LocateSettings()) {
    PlatformMessageBox("Yoz cannot find a folder for its settings (neither XDG_CONFIG_HOME nor HOME is set). Press OK to exit Yoz.",
                       "Yoz error", false);
    exit(1);
  }
  Shell.ScaleSetting = ReadSetting("Scale", 0);
  PlaceAndShowWindow();
  UpdateDisplayScale();
  memset(Input.KeyDownState, 0, sizeof Input.KeyDownState);
  SDL_StartTextInput();
  return 0;
}

void PlatformCloseMainWindow() {
  if (!Shell.Window) return;
  bool maximised = SDL_GetWindowFlags(Shell.Window) & SDL_WINDOW_MAXIMIZED;
  WriteSettings(maximised);
  ReleasePresent();
  SDL_DestroyWindow(Shell.Window);
  Shell = {};
  SDL_Quit();
}

void PlatformSetWindowTitle(const char* text) {
  if (Shell.Window) SDL_SetWindowTitle(Shell.Window, text);
}

WindowShow PlatformGetWindowShow() {
  if (!Shell.Window) return WindowShow::Normal;
  uint32_t flags = SDL_GetWindowFlags(Shell.Window);
  if (flags & SDL_WINDOW_MINIMIZED) return WindowShow::Minimized;
  if (flags & SDL_WINDOW_MAXIMIZED) return WindowShow::Maximized;
  return WindowShow::Normal;
}

void PlatformSetWindowShow(WindowShow show) {
  if (!Shell.Window) return;
  switch (show) {
    case WindowShow::Maximized: SDL_MaximizeWindow(Shell.Window); break;
    case WindowShow::Minimized: SDL_MinimizeWindow(Shell.Window); break;
    case WindowShow::Normal: SDL_RestoreWindow(Shell.Window); break;
  }
}

void PlatformPostClose() {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void PlatformTimerResolution(bool) {}  // the waits are exact enough as they are
