// The system services the core calls down into: paths, files and folders,
// the safe save, child processes, memory, the clock and the environment.
// They report by what they return and never call the front end (the window,
// its dialogs): a caller that has something to tell the user shows it
// itself. Implemented once for Windows (win32/) and once for POSIX (posix/);
// the headless front end stands in a pretend clock and memory. Strings are
// UTF-8 unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// ---- Clock and thread ------------------------------------------------------

// Raises (true) or restores (false) the system timer resolution to 1 ms.
void PlatformTimerResolution(bool raise);
// High-resolution counter and its frequency (ticks per second).
int64_t PlatformCounter();
int64_t PlatformCounterFrequency();

// The local date and time: year (four digits), month 1-12, day 1-31, hour
// 0-23, minute 0-59, second 0-60 (60: a leap second).
struct LocalTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
LocalTime PlatformLocalTime();

// Lowers the thread to idle priority while a started program gets going;
// PlatformRestoreThreadPriority puts it back.
void PlatformLowerThreadPriority();
void PlatformRestoreThreadPriority();

// ---- Memory --------------------------------------------------------------

// One reservation for the document: its block of `blockBytes` and the
// `besideBytes` after it (the block's tables), zero-filled and committed as
// they are used; nullptr when it cannot be had. The block asks for large
// pages, the tables only as PlatformAdviseLargePages says. The headless
// driver's --store limits the block.
void* PlatformReserveBlock(size_t blockBytes, size_t besideBytes);
// Commits [start, start + bytes) of the reservation ahead of a write that
// does not fault pages in itself (a read from a file straight into it);
// false when the system cannot back it. Elsewhere, a first write commits.
bool PlatformCommitBlock(void* start, size_t bytes);
void PlatformFreeBlock(void* block);
// Asks for large pages over [start, start + bytes), memory held for the whole
// run (the line table), so that filling it takes one page fault per large
// page instead of one per small one. Advice only: nothing where the system
// has no such pages for a program.
void PlatformAdviseLargePages(void* start, size_t bytes);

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
// platform's own bookkeeping, but for what it reports.
struct SaveSession {
  FILE* File = nullptr;
  int Method = 0;         // how the text is put in place (platform's own)
  int64_t OldLength = 0;  // of the file rewritten in place
  int64_t Length = 0;     // of the new text
  intptr_t Handle = -1;   // the file written in place
  char Target[4096] = {};     // the file to be written (links resolved)
  char Temporary[4096] = {};  // the new text beside it, before the rename
  char Backup[4096] = {};     // the old bytes of a file rewritten in place
  // Reported: the old bytes could not be put back after a failed rewrite in
  // place; they are kept in Backup for the user.
  bool OldTextLeftInBackup = false;
  // Reported: why the save failed, in the system's words ("No space left on
  // device"); empty when it did not say.
  char Reason[160] = {};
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

// ---- Child processes (F5) and the environment ------------------------------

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
  bool Known = false;    // the tool's end was seen (not when it was stopped)
  int Code = 0;          // its exit code when known; 128 + the signal on POSIX
  bool Stopped = false;  // the wait turn asked for it: the tool and all it started were ended
};

// Called again and again while a tool runs (every 50 ms or so, after a
// first wait that lets a quick tool end unseen). Returns false to stop the
// tool and everything it started.
using ToolWaitTurn = bool (*)();

// Runs the program at `application` with `arguments` (argument 0 first,
// ending in nullptr; each reaches the program whole, as given) and its
// standard input on the null device, and collects its
// standard output and standard error, each with its zero bytes left out,
// cut to capacity - 1 bytes and zero-terminated; the rest is still drained.
// Returns once both pipes have ended (every holder has closed them) and the
// tool has ended, however long it runs on after closing them; `turn` is
// called meanwhile. The arguments are read only before the first byte
// is stored, so the buffers may overlap them. Returns 0, or a negative
// failure code: -1 and -2 the output and error pipes, -3 to -6 the
// redirection, -7 the start (an empty path or no program), -8 and -9
// closing the write ends.
int RunAndCapture(const char* application, const char* const* arguments, char* output, int32_t outputCapacity,
                  char* errors, int32_t errorCapacity, ToolExit* exit = nullptr, ToolWaitTurn turn = nullptr);

// Starts a program without waiting: `arguments` (argument 0 first) ends in
// nullptr. Looked for under `path` itself, then, when the path holds no
// folder separator, in each folder of PATH. A failure is not reported.
void SpawnProgram(const char* path, const char* const* arguments);
