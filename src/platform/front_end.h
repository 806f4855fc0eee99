// The window front end: the window and its framebuffer, the pointer, the
// clipboard, message and file dialogs, and the message pump. One per kind of
// program (win32/ for yoz.exe, sdl/ for the Linux program, headless/ for the
// driver and the tests), chosen at link time; each owns the program's entry
// point and calls RunEditor. The system services are in services.h. Strings
// are UTF-8 unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Provided by the core -----------------------------------------------

// The whole editor: start-up, frames until quit or Exit, shutdown. The
// front end's entry point calls it with the process's command line (UTF-16,
// Windows) or with main's argument vector (UTF-8, argv[0] the program), and
// returns what it returns as the exit code. The window procedure feeds its
// input through the functions of input/input.h.
int RunEditor(const char16_t* commandLine);
int RunEditor(int argc, char** argv);

// ---- Messages and window -------------------------------------------------

// Shows a modal message box with an OK button. `owned`: owned by the main
// window (once it exists) rather than by no window.
void PlatformMessageBox(const char* text, const char* caption, bool owned);
// Asks a question in a modal message box owned by the main window, with Yes
// and No buttons and No as the default. True only when the user chose Yes.
bool PlatformAskYesNo(const char* text, const char* caption);

// Creates the window shell: class, window, settings folder, placement, raw
// mouse. Returns 0 on success, -1 on failure. May end the process with exit
// code 1 when no settings folder can be found.
int PlatformCreateMainWindow();

// Releases what the window shell holds at shutdown, in order: the user32
// module of raw input, the main window (which writes the settings), the class.
void PlatformCloseMainWindow();

// Sets the main window's text.
void PlatformSetWindowTitle(const char* text);

enum class WindowShow { Normal, Maximized, Minimized };
WindowShow PlatformGetWindowShow();
void PlatformSetWindowShow(WindowShow show);

// Asks the window to close (WM_CLOSE); the shutdown sequence follows.
void PlatformPostClose();

// What the core does when the window is being closed or the session ends
// (the user logs off, the system shuts down): called from the window
// procedure before the process may be ended, any number of times. The core
// sets it at start-up; none is called before that.
using SessionEndingHandler = void (*)();
void PlatformSetSessionEndingHandler(SessionEndingHandler handler);

// ---- The program's folders ---------------------------------------------------

// The program's own folder, with its trailing separator.
bool PlatformProgramFolder(char* out, size_t capacity);
// The settings folder (where yoz.ini is), with its trailing separator: the
// folder "portable" in the program's folder when there is one, else the
// user's own settings folder for Yoz. False when there is none.
bool PlatformSettingsFolder(char* out, size_t capacity);
// The text of `key` in the settings file's section "yoz" (the editor's own
// settings, such as "encoding"); false, and `out` empty, when the file has
// no such key or its text does not fit.
bool PlatformSettingText(const char* key, char* out, size_t capacity);
// The editor's own settings in yoz.ini (section "yoz", integer keys, such
// as `syntax` and `numbers`): read, or `fallback` when missing; written at
// once, every other key of the file kept. A write that fails leaves the
// file as it was.
int PlatformReadSetting(const char* key, int fallback);
void PlatformWriteSetting(const char* key, int value);

// ---- Framebuffer ---------------------------------------------------------

// (Re)creates the 32-bit top-down framebuffer of width x height pixels,
// deleting the old one. Returns its pixels, or nullptr on failure.
uint32_t* PlatformCreateFramebuffer(int width, int height);
// Deletes the framebuffer, if any.
void PlatformDeleteFramebuffer();
// Pixel rows [Top, Bottom) of the framebuffer, columns [Left, Right).
struct PixelBand {
  int32_t Top, Bottom, Left, Right;
};
// Copies only these parts of the framebuffer (bands of rows top to bottom,
// apart) to the window; the rest of the window keeps what it shows. No bands: nothing
// is copied, though a window that was uncovered meanwhile is shown again.
void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count);

// ---- Message pump --------------------------------------------------------

// Dispatches every waiting message; returns false when the quit message was
// met. When the queue is empty it calls InputSnapshotReadLimit().
bool PlatformPumpMessages();
// Waits at most `milliseconds` for keyboard, mouse or paint input.
void PlatformWaitForInput(int milliseconds);

// ---- Pointer -------------------------------------------------------------

// Remembers the pointer confinement rectangle in force now (start-up).
void PlatformSaveClip();
// Restores the remembered confinement rectangle.
void PlatformRestoreClip();
// Confines the pointer to the one pixel where it stands now.
void PlatformFreezePointer();
// The pointer's position in client pixels.
void PlatformGetPointer(int* x, int* y);
// Moves the pointer to a position given in client pixels.
void PlatformSetPointer(int x, int y);
// Shows or hides the system pointer (one ShowCursor call).
void PlatformShowPointer(bool show);

// ---- Clipboard -----------------------------------------------------------

// How the editor's side of the clipboard reads its bytes: the document's
// encoding.
enum class ClipboardEncoding : uint8_t { Cp437, Utf8 };

// Replaces the clipboard with `length` bytes of text: 8-bit CP437 text (on
// Windows also as the Unicode text of its characters), or UTF-8 text put as
// Unicode. False on failure, which leaves the clipboard as it was.
bool PlatformClipboardSet(const uint8_t* bytes, size_t length, ClipboardEncoding kind = ClipboardEncoding::Cp437);
// The same, for text that is not in one piece: `write` puts its `length`
// bytes straight into the system's memory (the zero byte after them is
// added here).
using ClipboardWriter = void (*)(uint8_t* target, const void* context);
bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context,
                            ClipboardEncoding kind = ClipboardEncoding::Cp437);
// Opens the clipboard's text for reading; nullptr when there is none. As
// CP437 a Unicode text is taken first, '?' standing for each character
// CP437 lacks (counted in *unmapped when given); as UTF-8 the Unicode text
// comes whole (8-bit text is read as CP437 characters).
// Every successful call is followed by PlatformClipboardRelease().
const uint8_t* PlatformClipboardGet(size_t* length, ClipboardEncoding kind = ClipboardEncoding::Cp437,
                                    size_t* unmapped = nullptr);
void PlatformClipboardRelease();

// ---- File dialogs --------------------------------------------------------

// Runs the system Open or Save dialog. `buffer` (260 bytes) holds the
// proposed name on entry and the chosen name on success; `initialFolder`
// is where the dialog starts. False when the user cancels.
bool PlatformOpenFileDialog(char* buffer, const char* initialFolder);
bool PlatformSaveFileDialog(char* buffer, const char* initialFolder);

// ---- The editor's own dialogs --------------------------------------------

// Message boxes, questions and file dialogs drawn by the editor as panels in
// its own window, for a front end that has no system dialogs of its own.
// Each returns false when it cannot be shown now (before the first frame,
// after the last): the platform then answers in its own way.
struct OwnDialogs {
  bool (*Message)(const char* text, const char* caption);
  // *yes: the answer (No unless the user chose Yes).
  bool (*Question)(const char* text, const char* caption, bool* yes);
  // As PlatformOpenFileDialog and PlatformSaveFileDialog; *chosen: false
  // when the user cancelled.
  bool (*ChooseFile)(char* buffer, const char* initialFolder, bool save, bool* chosen);
};
// The core hands its panels over at start-up (nullptr at shutdown); a
// platform with dialogs of its own keeps using those.
void PlatformSetOwnDialogs(const OwnDialogs* dialogs);
