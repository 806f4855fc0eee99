// Raw mouse input through the raw-input calls of user32.dll, loaded from
// the system folder at run time.
#include <cstring>

#include "input/input.h"
#include "platform/display_scale.h"
#include "platform/win32/boundary.h"
#include "platform/win32/shell.h"

HMODULE User32Module;

using RegisterRawInputDevicesCall = BOOL(WINAPI*)(PCRAWINPUTDEVICE, UINT, UINT);
using GetRawInputDataCall = UINT(WINAPI*)(HRAWINPUT, UINT, LPVOID, PUINT, UINT);
static GetRawInputDataCall GetRawInputDataFromModule;

constexpr UINT RawHeaderBytes = 24;
static_assert(sizeof(RAWINPUTHEADER) == RawHeaderBytes, "64-bit raw-input header");

// The full path of user32.dll in the system folder (at most 248
// characters of folder).
static void User32Path(char* out, size_t capacity) {
  UINT length = GetSystemDirectoryA(out, 248);
  if (length == 0 || length >= 248) length = 0;
  out[length] = 0;
  strncat(out, "\\user32.dll", capacity - length - 1);
}

// A looked-up procedure as the call type it is known to have.
template <typename Call>
static Call Lookup(const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(User32Module, name)));
}

int RegisterRawMouse() {
  char path[300];
  User32Path(path, sizeof path);
  User32Module = LoadLibraryUtf8(path);
  if (!User32Module) {
    MessageBoxUtf8(nullptr, "LoadLibrary failed", ":/", MB_OK);
    return -1;
  }
  auto registerDevices = Lookup<RegisterRawInputDevicesCall>("RegisterRawInputDevices");
  GetRawInputDataFromModule = Lookup<GetRawInputDataCall>("GetRawInputData");
  if (!registerDevices || !GetRawInputDataFromModule) return -1;
  RAWINPUTDEVICE mouse = {1, 2, RIDEV_INPUTSINK, MainWindow};
  registerDevices(&mouse, 1, sizeof mouse);
  return 0;
}

// Whether the pointer stands on the main window's client area and no other
// window covers it there: only then is a button press the editor's.
static bool PointerOverClientArea() {
  POINT at;
  RECT client;
  if (!MainWindow || !GetCursorPos(&at) || WindowFromPoint(at) != MainWindow) return false;
  if (!ScreenToClient(MainWindow, &at) || !GetClientRect(MainWindow, &client)) return false;
  return PtInRect(&client, at) != 0;
}

// The screen position of an absolute report: across the virtual desktop
// (every monitor) or the primary monitor.
static POINT AbsoluteToScreen(const RAWMOUSE& mouse) {
  bool virtualDesktop = mouse.usFlags & MOUSE_VIRTUAL_DESKTOP;
  int left = virtualDesktop ? GetSystemMetrics(SM_XVIRTUALSCREEN) : 0;
  int top = virtualDesktop ? GetSystemMetrics(SM_YVIRTUALSCREEN) : 0;
  int width = GetSystemMetrics(virtualDesktop ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
  int height = GetSystemMetrics(virtualDesktop ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
  return {left + static_cast<LONG>(static_cast<int64_t>(mouse.lLastX) * (width - 1) / 65535),
          top + static_cast<LONG>(static_cast<int64_t>(mouse.lLastY) * (height - 1) / 65535)};
}

void ReadRawInput(HRAWINPUT input) {
  if (!GetRawInputDataFromModule) return;
  alignas(8) unsigned char buffer[64];
  UINT size = sizeof buffer;
  if (GetRawInputDataFromModule(input, RID_INPUT, buffer, &size, RawHeaderBytes) == static_cast<UINT>(-1)) return;
  const RAWINPUT* raw = reinterpret_cast<const RAWINPUT*>(buffer);
  if (raw->header.dwType != RIM_TYPEMOUSE) return;
  // Input injected by software carries no device and is ignored.
  // Motion in the editor's pixels; what makes no whole one waits for more.
  // Absolute reports (tablets, pens, remote desktops, virtual machines)
  // say where the pointer is, 0-65535 across the screen, not how far it
  // went.
  static int restX, restY;
  int dx = 0, dy = 0;
  if (raw->data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
    if (raw->header.hDevice != nullptr) ReportPointerAtScreen(AbsoluteToScreen(raw->data.mouse));
  } else {
    dx = ScaleMotion(raw->data.mouse.lLastX, DisplayScale, &restX);
    dy = ScaleMotion(raw->data.mouse.lLastY, DisplayScale, &restY);
  }
  USHORT buttons = raw->data.mouse.usButtonFlags;
  bool presses = buttons & (RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_RIGHT_BUTTON_DOWN | RI_MOUSE_MIDDLE_BUTTON_DOWN);
  InputRawMouse(raw->header.hDevice != nullptr, dx, dy, buttons, !presses || PointerOverClientArea());
}

void ReleaseRawMouse() {
  GetRawInputDataFromModule = nullptr;
  if (User32Module) FreeLibrary(User32Module);
  User32Module = nullptr;
}
