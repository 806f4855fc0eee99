// The settings file: yoz.ini, a profile file with one section "yoz", in the
// settings folder; the window's placement is written at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/posix/settings_file.h"
#include "platform/services.h"
#include "platform/sdl/shell.h"

WindowRectValues WindowRect = {20, 20, 800, 600};
static std::string SettingsPath;

bool LocateSettings() {
  char folder[4096];
  if (!PlatformSettingsFolder(folder, sizeof folder) || !folder[0]) return false;
  SettingsPath = std::string(folder) + "yoz.ini";
  return true;
}

int ReadSetting(const char* key, int fallback) { return ReadSettingNumber(SettingsPath, key, fallback); }

bool PlatformSettingText(const char* key, char* out, size_t capacity) {
  std::string value;
  bool found = ReadSettingText(SettingsPath, key, &value) && value.size() < capacity;
  if (capacity) snprintf(out, capacity, "%s", found ? value.c_str() : "");
  return found;
}

void WriteSettings(bool maximised) {
  WriteSettingNumbers(SettingsPath, {{"wndx", WindowRect.Left},
                                     {"wndy", WindowRect.Top},
                                     {"wndw", WindowRect.Width},
                                     {"wndh", WindowRect.Height},
                                     {"maxi", maximised ? 1 : 0}});
}

int PlatformReadSetting(const char* key, int fallback) { return ReadSetting(key, fallback); }

void PlatformWriteSetting(const char* key, int value) { WriteSettingNumbers(SettingsPath, {{key, value}}); }
