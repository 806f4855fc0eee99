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

void ReadRawInput(HRAWINPUT input) {
  if (!GetRawInputDataFromModule) return;
  alignas(8) unsigned char buffer[64];
  UINT size = sizeof buffer;
  if (GetRawInputDataFromModule(input, RID_INPUT, buffer, &size, RawHeaderBytes) == static_cast<UINT>(-1)) return;
  const RAWINPUT* raw = reinterpret_cast<const RAWINPUT*>(buffer);
  if (raw->header.dwType != RIM_TYPEMOUSE) return;
  // Input injected by software carries no device and is ignored.
  // Motion in the editor's pixels; what makes no whole one waits for more.
  static int restX, restY;
  int dx = ScaleMotion(raw->data.mouse.lLastX, DisplayScale, &restX);
  int dy = ScaleMotion(raw->data.mouse.lLastY, DisplayScale, &restY);
  InputRawMouse(raw->header.hDevice != nullptr, dx, dy, raw->data.mouse.usButtonFlags);
}

void ReleaseRawMouse() {
  GetRawInputDataFromModule = nullptr;
  if (User32Module) FreeLibrary(User32Module);
  User32Module = nullptr;
}
