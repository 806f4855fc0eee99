// Main loop services: messages, the input wait, the clocks, the timer
// resolution, the thread priority and the document block.
#include <windows.h>

#include <algorithm>
#include <cstdint>
// after windows.h
#include <timeapi.h>

#include "input/input.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "platform/win32/shell.h"

void PlatformTimerResolution(bool raise) {
  if (raise)
    timeBeginPeriod(1);
  else
    timeEndPeriod(1);
}

// The quit message, once met, stays met: a pump inside a build's wait may
// take it before the main loop's does.
static bool QuitMet = false;

// A key press for the main window is translated here as TranslateMessage
// would (the same keyboard state and layout, dead keys included), and its
// characters are taken at once instead of through a posted WM_CHAR: under
// Wine the post and the message's retrieval were two more trips to the
// server on every typed key. Input methods' keys and injected characters
// (VK_PROCESSKEY, VK_PACKET), key releases (which end an Alt+keypad code)
// and every other message keep the system's translation. False when the
// message was left to it.
static bool TranslateKeyPress(const MSG& message) {
  if (message.hwnd != MainWindow || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
    return false;
  if (message.wParam == VK_PROCESSKEY || message.wParam == VK_PACKET) return false;
  BYTE state[256];
  if (!GetKeyboardState(state)) return false;
  WCHAR typed[8];
  UINT scanCode = static_cast<UINT>((message.lParam >> 16) & 0x1FF);
  int count = ToUnicodeEx(static_cast<UINT>(message.wParam), scanCode, state, typed, 8, 0, GetKeyboardLayout(0));
  DispatchMessageW(&message);
  // A dead key (a negative count) waits for the next key, as WM_DEADCHAR
  // does.
  for (int i = 0; i < count; i++) TakeCharacterUnit(typed[i]);
  return true;
}

// The pump stopped at a typed key with messages possibly still queued (its
// own release among them): they are taken once its picture has gone out.
static bool MessagesLeft = false;

bool PlatformPumpMessages() {
  if (QuitMet) return false;
  MSG message;
  MessagesLeft = false;
  // Taken as wide messages, so that a character message brings its Unicode
  // character; the window procedure gets every other message as before.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      QuitMet = true;
      return false;
    }
    int32_t written = Input.KeyQueue.Write;
    if (TranslateKeyPress(message)) {
      // A key event: the turn takes it and shows it before anything else
      // is asked of the server.
      if (Input.KeyQueue.Write != written) {
        MessagesLeft = true;
        break;
      }
      continue;
    }
    TranslateMessage(&message);
    if (message.hwnd == MainWindow && (message.message == WM_CHAR || message.message == WM_SYSCHAR))
      TakeCharacterUnit(static_cast<wchar_t>(message.wParam));
    else
      DispatchMessageW(&message);
  }
  InputSnapshotReadLimit();
  return true;
}

// Keyboard, mouse motion, mouse buttons and paint wake the wait.
constexpr DWORD WakeMask = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_PAINT;
static_assert(WakeMask == 0x27, "the input wait's wake mask");

UnsentRowsValues UnsentRows;

// No wake mask: right after the pump took the messages (the usual case)
// the queue's masks are already clear, and the wait costs one request to
// the Wine server instead of two.
void SendDrawnPixels() {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
  UnsentRows = {};
}

void PlatformWaitForInput(int milliseconds) {
  // The messages behind a typed key: the wait would not wake for them, as
  // they came before the last look at the queue. The drawn rows still go
  // to the screen first.
  if (MessagesLeft) {
    MessagesLeft = false;
    if (UnsentRows.Top < UnsentRows.Bottom) SendDrawnPixels();
    return;
  }
  // The wait of no time after a turn that took keys: its only use is as an
  // idle point, and then only when something is left to send.
  if (milliseconds == 0 && UnsentRows.Top >= UnsentRows.Bottom) return;
  UnsentRows = {};
  DWORD result = MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), WakeMask);
  // Time passed without a word from the mouse: the pointer may have moved
  // over other windows. (The turn right after keys waits for nothing and
  // keeps the pointer as read.)
  if (milliseconds > 0 && result == WAIT_TIMEOUT) ForgetPointer();
}

int64_t PlatformCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

int64_t PlatformCounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

LocalTime PlatformLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void PlatformRestoreThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL); }

// The document's reservation is committed in steps as it is used: a write
// to a page not committed yet faults, and the handler below commits the
// step around it and lets the write run again. Reads from a file into it
// commit first (PlatformCommitBlock): the system call would fail instead.
namespace {
constexpr uintptr_t CommitStep = uintptr_t{2} << 20;
struct ReservationValues {
  uintptr_t Base = 0, End = 0;
  PVOID Handler = nullptr;
};
ReservationValues Reservation;

bool CommitSteps(uintptr_t from, uintptr_t to) {
  uintptr_t first = std::max(from & ~(CommitStep - 1), Reservation.Base);
  uintptr_t end = std::min((to + CommitStep - 1) & ~(CommitStep - 1), Reservation.End);
  return end <= first || VirtualAlloc(reinterpret_cast<void*>(first), end - first, MEM_COMMIT, PAGE_READWRITE);
}

LONG CALLBACK CommitOnFirstWrite(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  uintptr_t at = record->ExceptionInformation[1];
  if (at < Reservation.Base || at >= Reservation.End) return EXCEPTION_CONTINUE_SEARCH;
  return CommitSteps(at, at + 1) ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

void* PlatformReserveBlock(size_t blockBytes, size_t besideBytes) {
  if (Reservation.Base || besideBytes > SIZE_MAX - blockBytes) return nullptr;
  size_t bytes = blockBytes + besideBytes;
  void* base = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_READWRITE);
  if (!base) return nullptr;
  if (!Reservation.Handler) Reservation.Handler = AddVectoredExceptionHandler(1, CommitOnFirstWrite);
  if (!Reservation.Handler) {
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  Reservation.Base = reinterpret_cast<uintptr_t>(base);
  Reservation.End = Reservation.Base + bytes;
  return base;
}

bool PlatformCommitBlock(void* start, size_t bytes) {
  uintptr_t from = reinterpret_cast<uintptr_t>(start);
  if (from < Reservation.Base || from >= Reservation.End) return true;  // not the reservation's
  return CommitSteps(from, from + bytes);
}

void PlatformFreeBlock(void* block) {
  if (!block) return;
  VirtualFree(block, 0, MEM_RELEASE);
  if (reinterpret_cast<uintptr_t>(block) == Reservation.Base) Reservation.Base = Reservation.End = 0;
}

// Large pages on Windows need a privilege a user's program does not hold.
void PlatformAdviseLargePages(void*, size_t) {}
