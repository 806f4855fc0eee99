// The operating-system boundary. The core asks everything of the system
// through these plain functions; one implementation per front end (win32/,
// headless/ on top of the POSIX services in posix/) is chosen at link time. Strings are UTF-8 unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Provided by the core -----------------------------------------------

// The whole editor: start-up, frames until quit or Exit, shutdown. The
// platform's entry point calls it with the process's command line (UTF-16,
// Windows) or with main's argument vector (UTF-8, argv[0] the program), and
// returns what it returns as the exit code. The window procedure feeds its
// input through the functions of input/input.h.
int RunEditor(const char16_t* commandLine);
int RunEditor(int argc, char** argv);

// ---- Paths ---------------------------------------------------------------

// Whether `c` separates the folders of a path: the backslash, and on POSIX
// builds the slash too.
inline bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '\\';
#else
  return c == '\\' || c == '/';
#endif
}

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

// ---- Framebuffer ---------------------------------------------------------

// (Re)creates the 32-bit top-down framebuffer of width x height pixels,
// deleting the old one. Returns its pixels, or nullptr on failure.
uint32_t* PlatformCreateFramebuffer(int width, int height);
// Deletes the framebuffer, if any.
void PlatformDeleteFramebuffer();
// Copies the framebuffer 1:1 to the window's client area.
void PlatformPresentFramebuffer(const uint32_t* pixels, int width, int height);
// Pixel rows [Top, Bottom) of the framebuffer, columns [Left, Right).
struct PixelBand {
  int32_t Top, Bottom, Left, Right;
};
// Copies only these parts of the framebuffer (bands of rows top to bottom,
// apart) to the window; the rest of the window keeps what it shows. No bands: nothing
// is copied, though a window that was uncovered meanwhile is shown again.
void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count);

// ---- Main loop services --------------------------------------------------

// Raises (true) or restores (false) the system timer resolution to 1 ms.
void PlatformTimerResolution(bool raise);
// Dispatches every waiting message; returns false when the quit message was
// met. When the queue is empty it calls InputSnapshotReadLimit().
bool PlatformPumpMessages();
// Waits at most `milliseconds` for keyboard, mouse or paint input.
void PlatformWaitForInput(int milliseconds);
// High-resolution counter and its frequency (ticks per second).
int64_t PlatformCounter();
int64_t PlatformCounterFrequency();
// Puts the thread back to normal priority after a build lowered it.
void PlatformRestoreThreadPriority();

// One memory block for the document; nullptr when it cannot be had.
void* PlatformAllocateBlock(size_t bytes);
void PlatformFreeBlock(void* block);
// Asks for large pages over [start, start + bytes), memory held for the whole
// run (the line table), so that filling it takes one page fault per large
// page instead of one per small one. Advice only: nothing where the system
// has no such pages for a program.
void PlatformAdviseLargePages(void* start, size_t bytes);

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

// ---- Files and folders ---------------------------------------------------

// Opens a file by UTF-8 path with a C stdio mode ("rb", "wb", ...). A file
// opened for reading ("rb") is a regular file on a disk: anything else (a
// pipe, a device, a folder) fails at once, without blocking.
FILE* PlatformOpenFile(const char* path, const char* mode);
// Whether anything at all stands at `path` (a dangling link counts).
bool PlatformPathExists(const char* path);
// Whether `path` is a folder (or a link to one).
bool PlatformIsFolder(const char* path);
// Whether `a` and `b` name one existing file, through links, other names of
// it or another spelling.
bool PlatformSameFile(const char* a, const char* b);
// The length of the file at `path` in bytes; -1 when it cannot be known.
int64_t PlatformFileSize(const char* path);

// A save in progress. The core writes the new text to File; the rest is the
// platform's own bookkeeping.
struct SaveSession {
  FILE* File = nullptr;
  int Method = 0;         // how the text is put in place (platform's own)
  int64_t OldLength = 0;  // of the file rewritten in place
  int64_t Length = 0;     // of the new text
  intptr_t Handle = -1;   // the file written in place
  char Target[4096] = {};     // the file to be written (links resolved)
  char Temporary[4096] = {};  // the new text beside it, before the rename
  char Backup[4096] = {};     // the old bytes of a file rewritten in place
};
// Starts saving `length` bytes to `path`, touching nothing that exists yet:
// checks that the file may be written as the file system decides, that it
// is a regular file, and opens where the new text goes. False when the file
// cannot be saved; nothing changed then.
bool PlatformBeginSave(const char* path, int64_t length, SaveSession* save);
// Ends a save. `written`: every byte went to save->File. Puts the new text in
// place, keeping the file's identity (a link, hard links, owner, mode and
// attributes), and closes save->File. On any failure the old file is left or
// put back byte for byte. True when the file holds the new text.
bool PlatformEndSave(SaveSession* save, bool written);
bool PlatformRemoveFile(const char* path);
// Makes `path` absolute against the current folder. False when it does not
// fit in `capacity` bytes (terminator included).
bool PlatformFullPath(const char* path, char* out, size_t capacity);
bool PlatformCurrentFolder(char* out, size_t capacity);
bool PlatformSetCurrentFolder(const char* path);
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
// Makes the folder `path` (its parent must exist). True when a real folder
// stands at `path` afterwards, new or not: a link or a junction to a folder
// does not count.
bool PlatformCreateFolder(const char* path);
// Calls `visit` with the name (no folder) of every regular file in `folder`
// (with its trailing separator); folders, links and junctions, devices and
// pipes are left out. False when the folder cannot be read.
using FolderVisitor = void (*)(const char* name, void* context);
bool PlatformListFiles(const char* folder, FolderVisitor visit, void* context);
// Calls `visit` with the name of every entry of `folder` (with its trailing
// separator, or empty for the current folder) but "." and "..", and whether
// it is a folder (a link to a folder counts as one). Regular files and links
// to them come as files; devices, pipes, sockets and dangling links are left
// out. False when the folder cannot be read.
using EntryVisitor = void (*)(const char* name, bool folder, void* context);
bool PlatformListEntries(const char* folder, EntryVisitor visit, void* context);

// ---- Time ----------------------------------------------------------------

// The local date and time: year (four digits), month 1-12, day 1-31, hour
// 0-23, minute 0-59, second 0-60 (60: a leap second).
struct LocalTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
LocalTime PlatformLocalTime();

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

// ---- Child processes (F5) ------------------------------------------------

constexpr int ToolPathBytes = 260;

// The full path of the first file called `name` in the current folder, then
// in each folder of the PATH environment variable; empty when there is none.
// `out` holds ToolPathBytes bytes. Without `currentFolderFirst` only the
// folders of PATH are searched.
void FindOnPath(const char* name, char* out, bool currentFolderFirst = true);

// The build tools F5 drives: the Windows tools (nmake.exe, javac.exe, the
// built program started on its own) or the Linux tools (GNU make, javac,
// the built program started in a terminal window).
enum class ToolFamily { Windows, Linux };
ToolFamily PlatformToolFamily();
// Whether a new document ends its lines with CR LF (the Windows habit) rather
// than LF (the Linux one).
bool PlatformNewLinesCrLf();
// Whether new documents and files of plain ASCII are UTF-8 (the Linux habit)
// rather than CP437 (the Windows one) when the settings name no encoding.
bool PlatformDefaultsToUtf8();

// How a tool's run ended, beside its texts.
struct ToolExit {
  bool Known = false;    // the tool had ended when its pipes did (else it runs on)
  int Code = 0;          // its exit code when known; 128 + the signal on POSIX
  bool Stopped = false;  // the wait turn asked for it: the tool and all it started were ended
};

// Called again and again while a tool runs (every 50 ms or so, after a
// first wait that lets a quick tool end unseen). Returns false to stop the
// tool and everything it started.
using ToolWaitTurn = bool (*)();

// Runs the program at `application` with `commandLine` (Windows quoting
// rules) and its standard input on the null device, and collects its
// standard output and standard error, each with its zero bytes left out,
// cut to capacity - 1 bytes and zero-terminated; the rest is still drained.
// Returns once both pipes have ended (every holder has closed them) and the
// tool has ended, or half a second after the pipes when it runs on; `turn`
// is called meanwhile. The command line is read only before the first byte
// is stored, so the buffers may overlap it. Returns 0, or a negative
// failure code: -1 and -2 the output and error pipes, -3 to -6 the
// redirection, -7 the start (an empty path or no program), -8 and -9
// closing the write ends.
int RunAndCapture(const char* application, const char* commandLine, char* output, int32_t outputCapacity,
                  char* errors, int32_t errorCapacity, ToolExit* exit = nullptr, ToolWaitTurn turn = nullptr);

// Starts a program without waiting: `arguments` (argument 0 first) ends in
// nullptr. Looked for under `path` itself, then, when the path holds no
// folder separator, in each folder of PATH. A failure is not reported.
void SpawnProgram(const char* path, const char* const* arguments);

// Lowers the thread to idle priority while a started program gets going;
// PlatformRestoreThreadPriority puts it back.
void PlatformLowerThreadPriority();
