// The platform services in memory, driven by the headless driver; files,
// folders and child processes are the real POSIX ones (platform/posix/).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "platform/headless/headless.h"
#include "platform/posix/settings_file.h"
#include "platform/posix/posix.h"
#include "platform/services.h"

HeadlessValues Headless;

// A stand-in for a failing disk over the descriptor `Fd`: its writes fail
// with ENOSPC, or its reads with EIO, once `Left` more bytes have passed.
struct FailingStream {
  int Fd;
  int64_t Left;
};

static ssize_t LimitedWrite(void* cookie, const char* bytes, size_t count) {
  auto* stream = static_cast<FailingStream*>(cookie);
  if (static_cast<int64_t>(count) > stream->Left) {
    errno = ENOSPC;
    return -1;
  }
  if (!PosixWriteAll(stream->Fd, bytes, count)) return -1;
  stream->Left -= static_cast<int64_t>(count);
  return static_cast<ssize_t>(count);
}

static ssize_t FailingRead(void* cookie, char* bytes, size_t count) {
  auto* stream = static_cast<FailingStream*>(cookie);
  if (stream->Left <= 0) {
    errno = EIO;
    return -1;
  }
  ssize_t n = read(stream->Fd, bytes, static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), stream->Left)));
  if (n > 0) stream->Left -= n;
  return n;
}

static int FailingClose(void* cookie) {
  auto* stream = static_cast<FailingStream*>(cookie);
  int result = close(stream->Fd);
  delete stream;
  return result;
}

// A save's stream: a plain one unless the run limits what saves may write.
static FILE* HeadlessSaveStream(int fd) {
  if (Headless.SaveWriteLimit < 0) return PlainSaveStream(fd);
  cookie_io_functions_t functions = {nullptr, LimitedWrite, nullptr, FailingClose};
  return fopencookie(new FailingStream{fd, Headless.SaveWriteLimit}, "wb", functions);
}

// A load's stream: a plain one unless the run makes reads fail.
static FILE* HeadlessReadStream(int fd) {
  if (Headless.ReadErrorAt < 0) return PlainReadStream(fd);
  cookie_io_functions_t functions = {FailingRead, nullptr, nullptr, FailingClose};
  return fopencookie(new FailingStream{fd, Headless.ReadErrorAt}, "rb", functions);
}

void ResetHeadless() {
  Headless = HeadlessValues{};
  PosixOpenSaveStream = HeadlessSaveStream;
  PosixOpenReadStream = HeadlessReadStream;
}

// ---- Messages and window -------------------------------------------------

void PlatformSetOwnDialogs(const OwnDialogs* dialogs) { Headless.Dialogs = dialogs; }

// Whether the editor's own panels take the dialogs now: when the run asks
// for them, and only within a frame, where the script feeds their turns.
static bool OwnDialogsNow() { return Headless.UseOwnDialogs && Headless.Dialogs && Headless.PumpWithinFrame; }

void PlatformMessageBox(const char* text, const char* caption, bool) {
  Headless.Messages.emplace_back(caption, text);
  fprintf(Headless.Errors, "message: %s: %s\n", caption, text);
  fflush(Headless.Errors);
  if (OwnDialogsNow()) Headless.Dialogs->Message(text, caption);
}

// A question is answered by the script's `question` lines (or its own
// panel's keys), else with its default, No; it is recorded and echoed as a
// message with the answer.
bool PlatformAskYesNo(const char* text, const char* caption) {
  bool yes = false;
  Headless.Messages.emplace_back(caption, text);
  bool answered = OwnDialogsNow() && Headless.Dialogs->Question(text, caption, &yes);
  if (!answered && !Headless.QuestionAnswers.empty()) {
    yes = Headless.QuestionAnswers.front();
    Headless.QuestionAnswers.pop_front();
  }
  fprintf(Headless.Errors, "question: %s: %s: %s\n", caption, text, yes ? "yes" : "no");
  fflush(Headless.Errors);
  return yes;
}

int PlatformCreateMainWindow() {
  Headless.WindowExists = true;
  InputClientSize(Headless.StartWidth, Headless.StartHeight);
  return 0;
}

// yoz.ini in the settings folder, as the Linux program keeps it.
static std::string SettingsFile() {
  char folder[4096];
  return PlatformSettingsFolder(folder, sizeof folder) && folder[0] ? std::string(folder) + "yoz.ini" : std::string();
}

// The pretend window's placement goes to the settings file when it closes,
// as the Linux program writes its window's: at the corner, the client
// size, and whether it was maximised.
static void WritePlacement() {
  std::string path = SettingsFile();
  if (path.empty()) return;
  WriteSettingNumbers(path, {{"wndx", 0},
                             {"wndy", 0},
                             {"wndw", Input.ClientWidth},
                             {"wndh", Input.ClientHeight},
                             {"maxi", Headless.Show == WindowShow::Maximized ? 1 : 0}});
}

void PlatformCloseMainWindow() {
  if (Headless.WindowExists) WritePlacement();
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
  // Like a DIB section that the system cannot give: no framebuffer.
  try {
    Headless.Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return Headless.Pixels.data();
}

void PlatformDeleteFramebuffer() {
  Headless.Pixels.clear();
  Headless.Pixels.shrink_to_fit();
}

void PlatformPresentFramebufferBands(const uint32_t* pixels, int width, int height, const PixelBand* bands,
                                     int count) {
  if (!Headless.KeepScreen) return;
  size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (Headless.ScreenWidth != width || Headless.Screen.size() != size) {
    // A window of another size shows nothing of the old picture.
    Headless.Screen.assign(size, 0);
    Headless.ScreenWidth = width;
  }
  for (int i = 0; i < count; i++) {
    const PixelBand& band = bands[i];
    for (int y = band.Top; y < band.Bottom; y++) {
      size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
      std::copy(pixels + row + band.Left, pixels + row + band.Right,
                Headless.Screen.begin() + static_cast<ptrdiff_t>(row + static_cast<size_t>(band.Left)));
    }
  }
}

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


void* PlatformReserveBlock(size_t blockBytes, size_t besideBytes) {
  if (blockBytes > Headless.StoreLimit || besideBytes > SIZE_MAX - blockBytes) return nullptr;
  return PosixAllocateBlock(blockBytes + besideBytes, blockBytes);
}

bool PlatformCommitBlock(void*, size_t) { return true; }

void PlatformFreeBlock(void* block) { PosixFreeBlock(block); }
void PlatformAdviseLargePages(void* start, size_t bytes) { PosixAdviseHugePages(start, bytes); }

// ---- Pointer -------------------------------------------------------------

void PlatformSaveClip() {}
void PlatformRestoreClip() {
  Headless.PointerFrozen = false;
  Headless.PointerCalls++;
}
void PlatformFreezePointer() {
  Headless.PointerFrozen = true;
  Headless.PointerCalls++;
}

void PlatformGetPointer(int* x, int* y) {
  *x = Headless.PointerX;
  *y = Headless.PointerY;
}

void PlatformSetPointer(int x, int y) {
  Headless.PointerX = x;
  Headless.PointerY = y;
  Headless.PointerCalls++;
}

void PlatformShowPointer(bool show) {
  Headless.PointerShowCount += show ? 1 : -1;
  Headless.PointerCalls++;
}

// ---- Clipboard -----------------------------------------------------------

void SetHeadlessClipboard(const std::string& text, bool unicode) {
  Headless.HasClipboard = true;
  Headless.ClipboardIsUnicode = unicode;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::string& other = unicode ? Headless.Clipboard : Headless.UnicodeClipboard;
  other.resize(text.size() * 3);
  auto* out = reinterpret_cast<uint8_t*>(other.data());
  size_t unmapped = 0;
  other.resize(unicode ? Utf8ToCp437(bytes, text.size(), out, &unmapped) : Cp437ToUtf8(bytes, text.size(), out));
  (unicode ? Headless.UnicodeClipboard : Headless.Clipboard) = text;
}

bool PlatformClipboardSet(const uint8_t* bytes, size_t length, ClipboardEncoding kind) {
  SetHeadlessClipboard(std::string(reinterpret_cast<const char*>(bytes), length), kind == ClipboardEncoding::Utf8);
  return true;
}

bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context, ClipboardEncoding kind) {
  std::string text(length, '\0');
  write(reinterpret_cast<uint8_t*>(text.data()), context);
  SetHeadlessClipboard(text, kind == ClipboardEncoding::Utf8);
  return true;
}

static std::string Pasted;  // a Unicode text taken as CP437

const uint8_t* PlatformClipboardGet(size_t* length, ClipboardEncoding kind, size_t* unmapped) {
  if (!Headless.HasClipboard) return nullptr;
  // The system's text ends at its first zero byte.
  const std::string& text = kind == ClipboardEncoding::Utf8 ? Headless.UnicodeClipboard : Headless.Clipboard;
  *length = strnlen(text.c_str(), text.size());
  if (kind == ClipboardEncoding::Utf8 || !Headless.ClipboardIsUnicode) return reinterpret_cast<const uint8_t*>(text.c_str());
  const std::string& unicode = Headless.UnicodeClipboard;
  size_t count = 0, n = strnlen(unicode.c_str(), unicode.size());
  Pasted.resize(n);
  *length = Utf8ToCp437(reinterpret_cast<const uint8_t*>(unicode.data()), n, reinterpret_cast<uint8_t*>(Pasted.data()), &count);
  if (unmapped) *unmapped = count;
  return reinterpret_cast<const uint8_t*>(Pasted.data());
}

void PlatformClipboardRelease() {}

// ---- The program's folders ---------------------------------------------------

bool PlatformProgramFolder(char* out, size_t capacity) {
  if (Headless.ProgramFolder.size() + 1 > capacity) return false;
  memcpy(out, Headless.ProgramFolder.c_str(), Headless.ProgramFolder.size() + 1);
  return true;
}

bool PlatformSettingsFolder(char* out, size_t capacity) {
  return PosixSettingsFolder(Headless.ProgramFolder.c_str(), out, capacity);
}

int PlatformReadSetting(const char* key, int fallback) { return ReadSettingNumber(SettingsFile(), key, fallback); }

void PlatformWriteSetting(const char* key, int value) { WriteSettingNumbers(SettingsFile(), {{key, value}}); }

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

// The editor's own panel when the run asks for it, else the script's answer.
static bool FileDialog(char* buffer, const char* initialFolder, bool save) {
  bool chosen = false;
  if (OwnDialogsNow() && Headless.Dialogs->ChooseFile(buffer, initialFolder, save, &chosen)) return chosen;
  return AnswerDialog(buffer);
}

bool PlatformOpenFileDialog(char* buffer, const char* initialFolder) { return FileDialog(buffer, initialFolder, false); }
bool PlatformSaveFileDialog(char* buffer, const char* initialFolder) { return FileDialog(buffer, initialFolder, true); }

// ---- Programs ------------------------------------------------------------

// A started program is only recorded; the priority changes do nothing but
// leave a mark.
void SpawnProgram(const char*, const char* const* arguments) {
  std::vector<std::string> list;
  for (const char* const* argument = arguments; *argument; ++argument) list.emplace_back(*argument);
  Headless.Spawned.push_back(std::move(list));
}

void PlatformLowerThreadPriority() { Headless.ThreadIdle = true; }

// The Windows tools unless YOZ_TOOL_RULES=linux asks for the Linux program's
// (so that those rules can be run here with the machine's own make and gcc).
ToolFamily PlatformToolFamily() {
  const char* rules = getenv("YOZ_TOOL_RULES");
  return rules && strcmp(rules, "linux") == 0 ? ToolFamily::Linux : ToolFamily::Windows;
}

bool PlatformNewLinesCrLf() { return Headless.NewLinesCrLf; }
bool PlatformDefaultsToUtf8() { return Headless.DefaultsToUtf8; }

// The settings file of the Linux program, read as it reads it.
bool PlatformSettingText(const char* key, char* out, size_t capacity) {
  std::string value;
  char folder[4096];
  bool found = PlatformSettingsFolder(folder, sizeof folder) &&
               ReadSettingText(std::string(folder) + "yoz.ini", key, &value) && value.size() < capacity;
  if (capacity) snprintf(out, capacity, "%s", found ? value.c_str() : "");
  return found;
}
