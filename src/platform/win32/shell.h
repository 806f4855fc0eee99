// The Windows window shell: the main window, its procedure, raw mouse input
// and the settings file. State shared by the files of this folder.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern HINSTANCE Instance;
extern HWND MainWindow;  // nullptr until created and after WM_DESTROY

// ---- Raw mouse input -------------------------------------------------------

// user32.dll as loaded from the system folder; freed at shutdown.
extern HMODULE User32Module;
// Loads user32.dll from the system folder, looks up the raw-input calls and
// registers the mouse for the main window. 0 on success, -1 on failure.
int RegisterRawMouse();
// Reads one WM_INPUT report into the input values.
void ReadRawInput(HRAWINPUT input);
// Frees the module and forgets its calls.
void ReleaseRawMouse();

// ---- Display scale ---------------------------------------------------------

// Each of the editor's pixels is shown as DisplayScale x DisplayScale device
// pixels (1 at 100 %); pointer positions and motion are divided by it.
extern int DisplayScale;
// Reads the "Scale" setting (SettingsPath must be formed) and sets
// DisplayScale from it and the main window's DPI.
void LoadDisplayScale();
// Sets DisplayScale for a display of `dpi` (0: the main window's own).
void UpdateDisplayScale(int dpi);
// Gives the input layer a client area of width x height device pixels, or
// the main window's current one, in the editor's pixels.
void ReportClientSize(int width, int height);
void ReportClientSize();

// ---- The picture ---------------------------------------------------------

// The rows copied into the window since the thread was last idle, [Top,
// Bottom) of the framebuffer (none when Top >= Bottom). Under Wine a
// window's drawing goes on to the X server when its thread next waits, as
// one rectangle around all of it: rows far apart are better sent one by one.
struct UnsentRowsValues {
  int Top = 0, Bottom = 0;
};
extern UnsentRowsValues UnsentRows;
// Sends the unsent rows on to the screen now: a wait of no time that leaves
// the queue as it is (on Windows a system call that shows nothing new).
void SendDrawnPixels();

// ---- The window procedure ------------------------------------------------

// WM_PAINT: shows the framebuffer again where the window was uncovered (the
// frames present only the rows they change).
void RepaintFramebuffer(HWND window);

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A WM_CHAR or WM_SYSCHAR as the wide message loop takes it: one UTF-16
// unit (the two units of a surrogate pair come one after the other).
void TakeCharacterUnit(wchar_t unit);
// The key code of a key message: scan code, plus 0x80 when extended.
int KeyCodeFromLParam(LPARAM lParam);

// ---- The pointer -----------------------------------------------------------

// The pointer may have moved relative to the client area (a mouse message,
// the window moved, another window took the input, ...): the next read of
// it asks the system where it is.
void ForgetPointer();
// Reports where the pointer is, at client device pixel (x, y), to the input
// layer, unless the editor holds it frozen (a button is held: the spot it
// is held at says nothing of the virtual pointer's place).
void ReportPointerAt(int x, int y);
// The same for a screen position.
void ReportPointerAtScreen(POINT at);

// ---- Settings --------------------------------------------------------------

// The outer window rectangle in the normal state.
struct WindowRectValues {
  int32_t Left, Top, Width, Height;
};
extern WindowRectValues WindowRect;

constexpr size_t SettingsPathBytes = 2048;
// The settings file's UTF-8 path; empty when it could not be formed.
extern char SettingsPath[SettingsPathBytes];
// The folder that holds it, with its trailing separator; empty likewise.
extern char SettingsFolder[SettingsPathBytes];

// True when `folder` (ending in a separator) holds a folder named exactly
// "portable" (byte for byte, case-sensitive).
bool HasPortableFolder(const char* folder);
// The settings folder for a program in `programFolder`: its "portable\"
// folder when there is one (nothing is created), else the roaming folder's
// "Yoz\" (created when missing). False when no roaming folder can be had.
bool FindSettingsFolder(const char* programFolder, char* out, size_t capacity);
// Reads one integer key of section "yoz" in SettingsPath.
int ReadSetting(const char* key, int fallback);
// Writes one integer key of section "yoz" in SettingsPath.
void WriteSetting(const char* key, int value);
// Writes the placement: WindowRect and whether the window is maximised.
void WriteSettings(bool maximised);
// Records the window's current outer rectangle in WindowRect.
void RecordWindowRect(HWND window);

// ---- File dialogs ----------------------------------------------------------

// The dialogs' filter list: label, zero, pattern, zero, ..., extra zero.
const char* DialogFilterList(size_t* bytes);
