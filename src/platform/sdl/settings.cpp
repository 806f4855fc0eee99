// The settings file: yoz.ini, a profile file with one section "yoz" of
// integer keys, in the settings folder.
#include <string>

#include "platform/front_end.h"
#include "platform/posix/posix.h"
#include "platform/sdl/shell.h"

WindowRectValues WindowRect = {20, 20, 800, 600};
static std::string SettingsPath;

bool LocateSettings() {
  char folder[4096];
  if (!PlatformSettingsFolder(folder, sizeof folder) || !folder[0]) return false;
  SettingsPath = std::string(folder) + "yoz.ini";
  return true;
}

int ReadSetting(const char* key, int fallback) { return PosixReadSetting(SettingsPath.c_str(), key, fallback); }

void WriteSettings(bool maximised) {
  const PosixSetting placement[] = {{"wndx", WindowRect.Left},  {"wndy", WindowRect.Top},
                                    {"wndw", WindowRect.Width}, {"wndh", WindowRect.Height},
                                    {"maxi", maximised ? 1 : 0}};
  PosixWriteSettings(SettingsPath.c_str(), placement, 5);
}

int PlatformReadSetting(const char* key, int fallback) { return ReadSetting(key, fallback); }

void PlatformWriteSetting(const char* key, int value) {
  const PosixSetting setting{key, value};
  PosixWriteSettings(SettingsPath.c_str(), &setting, 1);
}
