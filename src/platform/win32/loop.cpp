// Main loop services: messages, the input wait, the clocks, the timer
// resolution, the thread priority and the document block.
#include <windows.h>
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

bool PlatformPumpMessages() {
  if (QuitMet) return false;
  MSG message;
  // Taken as wide messages, so that a character message brings its Unicode
  // character; the window procedure gets every other message as before.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      QuitMet = true;
      return false;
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

void* PlatformAllocateBlock(size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void PlatformFreeBlock(void* block) {
  if (block) VirtualFree(block, 0, MEM_RELEASE);
}

// Large pages on Windows need a privilege a user's program does not hold.
void PlatformAdviseLargePages(void*, size_t) {}
