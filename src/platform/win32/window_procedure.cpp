// The window procedure: a translator from window messages into the
// portable input functions and the placement bookkeeping. It allocates
// nothing and draws nothing new (an uncovered window is shown the last
// frame again). Before the window closes or the session ends
// it lets the core keep what it must (the session-ending handler).
#include "input/input.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

static SessionEndingHandler SessionEnding = nullptr;

void PlatformSetSessionEndingHandler(SessionEndingHandler handler) { SessionEnding = handler; }

// Lets the core keep what it must before the main window or the session goes.
static void EndingSession(HWND window) {
  if (window == MainWindow && SessionEnding) SessionEnding();
}

int KeyCodeFromLParam(LPARAM lParam) {
  return static_cast<int>(((lParam >> 16) & 0x7F) | (((lParam >> 24) & 1) << 7));
}

// WM_MOVE: the position counts only while the window holds the mouse
// capture (a drag of the title bar) and its client area starts on screen.
static void OnMove(HWND window, LPARAM lParam) {
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  if (x >= 0 && y >= 0 && GetCapture() == window) RecordWindowRect(window);
}

static void OnSize(HWND window, WPARAM wParam, LPARAM lParam) {
  if (window == MainWindow) ReportClientSize(LOWORD(lParam), HIWORD(lParam));
  if (wParam != SIZE_MINIMIZED && wParam != SIZE_MAXIMIZED) RecordWindowRect(window);
}

// WM_DPICHANGED: the window moved to a monitor of another scale; it takes
// the rectangle Windows suggests and the scale of the new DPI.
static void OnDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
  if (window != MainWindow) return;
  UpdateDisplayScale(HIWORD(wParam));
  const RECT* r = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ReportClientSize();
}

// WM_DESTROY: the placement goes to the settings file and the loop ends.
static void OnDestroy(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(window, &placement);
  WriteSettings(placement.showCmd == SW_SHOWMAXIMIZED);
  PostQuitMessage(0);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (InputKeyDown(KeyCodeFromLParam(lParam), static_cast<int>(wParam & 0xFF))) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (InputKeyUp(KeyCodeFromLParam(lParam), static_cast<int>(wParam & 0xFF))) return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      InputCharacter(static_cast<uint8_t>(wParam & 0xFF));
      return 0;
    case WM_INPUT:
      ForgetPointer();
      ReadRawInput(reinterpret_cast<HRAWINPUT>(lParam));
      break;
    case WM_MOUSEWHEEL:
      ForgetPointer();
      InputWheel(static_cast<short>(HIWORD(wParam)));
      break;
    // A press is taken where the message says the pointer was.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      ForgetPointer();
      ReportPointerAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    // The pointer may now stand elsewhere in the client area.
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_SETCURSOR:
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_WINDOWPOSCHANGED:
    case WM_DISPLAYCHANGE:
      ForgetPointer();
      break;
    case WM_ACTIVATEAPP:
      ForgetPointer();
      InputActivate(static_cast<int32_t>(wParam));
      break;
    case WM_SIZE:
      ForgetPointer();
      OnSize(window, wParam, lParam);
      break;
    case WM_MOVE:
      ForgetPointer();
      OnMove(window, lParam);
      break;
    case WM_DPICHANGED:
      ForgetPointer();
      OnDpiChanged(window, wParam, lParam);
      return 0;
    case WM_PAINT:
      RepaintFramebuffer(window);
      return 0;
    case WM_CLOSE:
      EndingSession(window);
      DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      // Nothing is asked: the session may end once the core has kept its text.
      EndingSession(window);
      return TRUE;
    case WM_ENDSESSION:
      // The process may be ended without another message.
      if (wParam) EndingSession(window);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      break;
    case WM_NCDESTROY:
      if (window == MainWindow) MainWindow = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
