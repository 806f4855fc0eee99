// The platform services in memory, driven by the headless driver.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "input/input.h"
#include "platform/headless/headless.h"

HeadlessValues Headless;

void ResetHeadless() { Headless = HeadlessValues{}; }

// ---- Messages and window -------------------------------------------------

void PlatformMessageBox(const char* text, const char* caption, bool) {
  Headless.Messages.emplace_back(caption, text);
  fprintf(Headless.Errors, "message: %s: %s\n", caption, text);
  fflush(Headless.Errors);
}

int PlatformCreateMainWindow() {
  Headless.WindowExists = true;
  InputClientSize(Headless.StartWidth, Headless.StartHeight);
  return 0;
}

void PlatformCloseMainWindow() {
  Headless.WindowExists = false;
  Headless.QuitPosted = true;
}

void PlatformSetWindowTitle(const char* text) { Headless.Title = text; }
WindowShow PlatformGetWindowShow() { return Headless.Show; }
void PlatformSetWindowShow(WindowShow show) { Headless.Show = show; }
void PlatformPostClose() { PlatformCloseMainWindow(); }

// No session ends under the driver: its shutdown keeps the copy.
void PlatformSetSessionEndingHandler(SessionEndingHandler) {}

// ---- Framebuffer ---------------------------------------------------------

uint32_t* PlatformCreateFramebuffer(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Headless.Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return Headless.Pixels.data();
}

void PlatformDeleteFramebuffer() {
  Headless.Pixels.clear();
  Headless.Pixels.shrink_to_fit();
}

void PlatformPresentFramebuffer(const uint32_t*, int, int) {}

// ---- Main loop services --------------------------------------------------

void PlatformTimerResolution(bool) {}

bool PlatformPumpMessages() {
  if (Headless.QuitPosted) return false;
  if (Headless.PumpWithinFrame && !Headless.PumpWithinFrame()) {
    Headless.QuitPosted = true;
    return false;
  }
  InputSnapshotReadLimit();
  return true;
}

void PlatformWaitForInput(int milliseconds) { Headless.Clock += static_cast<int64_t>(milliseconds) * 1000; }
int64_t PlatformCounter() { return Headless.Clock; }
int64_t PlatformCounterFrequency() { return 1000000; }
void PlatformRestoreThreadPriority() { Headless.ThreadIdle = false; }

void* PlatformAllocateBlock(size_t bytes) {
  if (bytes > Headless.StoreLimit) return nullptr;
  return malloc(bytes);
}

void PlatformFreeBlock(void* block) { free(block); }

// ---- Pointer -------------------------------------------------------------

void PlatformSaveClip() {}
void PlatformRestoreClip() { Headless.PointerFrozen = false; }
void PlatformFreezePointer() { Headless.PointerFrozen = true; }

void PlatformGetPointer(int* x, int* y) {
  *x = Headless.PointerX;
  *y = Headless.PointerY;
}

void PlatformSetPointer(int x, int y) {
  Headless.PointerX = x;
  Headless.PointerY = y;
}

void PlatformShowPointer(bool show) { Headless.PointerShowCount += show ? 1 : -1; }

// ---- Clipboard -----------------------------------------------------------

bool PlatformClipboardSet(const uint8_t* bytes, size_t length) {
  Headless.Clipboard.assign(reinterpret_cast<const char*>(bytes), length);
  Headless.HasClipboard = true;
  return true;
}

bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context) {
  Headless.Clipboard.resize(length);
  write(reinterpret_cast<uint8_t*>(Headless.Clipboard.data()), context);
  Headless.HasClipboard = true;
  return true;
}

const uint8_t* PlatformClipboardGet(size_t* length) {
  if (!Headless.HasClipboard) return nullptr;
  // The system's text ends at its first zero byte.
  *length = strnlen(Headless.Clipboard.c_str(), Headless.Clipboard.size());
  return reinterpret_cast<const uint8_t*>(Headless.Clipboard.c_str());
}

void PlatformClipboardRelease() {}

// ---- Files and folders ---------------------------------------------------

bool PlatformRemoveFile(const char* path) { return remove(path) == 0; }

bool PlatformFullPath(const char* path, char* out, size_t capacity) {
  std::string full;
  if (path[0] == '/') {
    full = path;
  } else {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return false;
    full = folder;
    if (full.back() != '/') full += '/';
    full += path;
  }
  if (full.size() + 1 > capacity) return false;
  memcpy(out, full.c_str(), full.size() + 1);
  return true;
}

bool PlatformCurrentFolder(char* out, size_t capacity) { return getcwd(out, capacity) != nullptr; }
bool PlatformSetCurrentFolder(const char* path) { return chdir(path) == 0; }

bool PlatformProgramFolder(char* out, size_t capacity) {
  if (Headless.ProgramFolder.size() + 1 > capacity) return false;
  memcpy(out, Headless.ProgramFolder.c_str(), Headless.ProgramFolder.size() + 1);
  return true;
}

// The headless settings folder follows the Windows rule with --program-dir
// standing for the program's folder: its "portable/" when a folder of exactly
// that name is there, else $XDG_CONFIG_HOME/Yoz/ (when set), else
// $HOME/.config/Yoz/. The last folders are made when missing, as on Windows.
bool PlatformSettingsFolder(char* out, size_t capacity) {
  std::string folder = Headless.ProgramFolder + "portable";
  struct stat info;
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    folder += '/';
  } else {
    const char* config = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    if (config && config[0]) folder = config;
    else if (home && home[0]) folder = std::string(home) + "/.config";
    else return false;
    // An existing folder, or a failure, is ignored.
    mkdir(folder.c_str(), 0700);
    folder += "/Yoz/";
    mkdir(folder.c_str(), 0700);
  }
  if (folder.size() + 1 > capacity) return false;
  memcpy(out, folder.c_str(), folder.size() + 1);
  return true;
}

// ---- Time ----------------------------------------------------------------

LocalTime PlatformLocalTime() {
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// ---- File dialogs --------------------------------------------------------

// Answers a dialog from the script's `answer` lines; no answer is a cancel.
static bool AnswerDialog(char* buffer) {
  if (Headless.Answers.empty()) return false;
  std::string answer = Headless.Answers.front();
  Headless.Answers.pop_front();
  if (answer.empty() || answer.size() >= 260) return false;
  memcpy(buffer, answer.c_str(), answer.size() + 1);
  return true;
}

bool PlatformOpenFileDialog(char* buffer, const char*) { return AnswerDialog(buffer); }
bool PlatformSaveFileDialog(char* buffer, const char*) { return AnswerDialog(buffer); }
