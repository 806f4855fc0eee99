// yoz.exe: the wide-character Windows entry point.
#include <windows.h>

#include "platform/front_end.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
  return RunEditor(reinterpret_cast<const char16_t*>(commandLine));
}
