// The settings folder and the settings file (a profile file, section "yoz").
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/front_end.h"
#include "platform/win32/boundary.h"
#include "platform/win32/shell.h"

// Chooses the settings folder and reads and writes integers in one profile file.
// FindSettingsFolder picks the folder and its caller fills SettingsFolder and SettingsPath.
// ReadSetting and WriteSetting then use SettingsPath alone: while it is empty, reads give the
// fallback and writes are dropped. RecordWindowRect refreshes WindowRect, and WriteSettings saves
// it.
WindowRectValues WindowRect = {20, 20, 800, 600};
char SettingsPath[SettingsPathBytes];
char SettingsFolder[SettingsPathBytes];

bool PlatformProgramFolder(char* out, size_t capacity) {
  if (!ModuleFileUtf8(nullptr, out, capacity)) return false;
  char* cut = out;
  for (char* p = out; *p; p++)
    if (*p == '\\' || *p == '/') cut = p + 1;
  *cut = 0;
  return true;
}

bool PlatformSettingsFolder(char* out, size_t capacity) {
  size_t length = strlen(SettingsFolder);
  // The terminator must fit as well; on false `out` is left untouched.
  if (length == 0 || length + 1 > capacity) return false;
  memcpy(out, SettingsFolder, length + 1);
  return true;
}

// Appends `tail` to the UTF-8 text in `out`; false when it does not fit.
static bool Append(char* out, size_t capacity, const char* tail) {
  size_t a = strlen(out), b = strlen(tail);
  // Nothing is written when the text does not fit, so a caller that has already appended a part
  // must clear `out` itself.
  if (a + b + 1 > capacity) return false;
  memcpy(out + a, tail, b + 1);
  return true;
}

bool HasPortableFolder(const char* folder) {
  // A pattern (the folder and "*") of more than WidePathChars bytes finds
  // nothing.
  if (strlen(folder) + 2 > WidePathChars) return false;
  // Lists the whole folder and compares names here, because a lookup by name would normally accept
  // "Portable" too.
  std::string pattern = std::string(folder) + "*";
  WidePath wide(pattern.c_str());
  bool found = false;
  if (wide.Wide) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(wide.Chars, &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    // `found` is set anew for each entry, so the loop must stop at the first match or the next
    // entry would overwrite it.
    do {
      found = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && wcscmp(entry.cFileName, L"portable") == 0;
    } while (!found && FindNextFileW(find, &entry));
    FindClose(find);
  } else {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
      found = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(entry.cFileName, "portable") == 0;
    } while (!found && FindNextFileA(find, &entry));
    FindClose(find);
  }
  return found;
}

// The user's roaming application-data folder as UTF-8.
static bool RoamingFolder(char* out, size_t capacity) {
  wchar_t wide[MAX_PATH];
  if (SHGetSpecialFolderPathW(nullptr, wide, CSIDL_APPDATA, FALSE) && WideToUtf8(wide, out, capacity)) return true;
  char narrow[MAX_PATH];
  if (!SHGetSpecialFolderPathA(nullptr, narrow, CSIDL_APPDATA, FALSE)) return false;
  // Append measures the existing text, so whatever the wide attempt left in `out` is cut off
  // first.
  out[0] = 0;
  return Append(out, capacity, narrow);
}

// True with an empty `out` means that no usable path could be formed, which the program survives;
// false makes LocateSettings end the process.
bool FindSettingsFolder(const char* programFolder, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = 0;
  if (HasPortableFolder(programFolder)) {
    // Too long a name leaves the path empty: the settings are then neither
    // read nor written.
    if (!Append(out, capacity, programFolder) || !Append(out, capacity, "portable\\")) out[0] = 0;
    return true;
  }
  if (!RoamingFolder(out, capacity)) return false;
  if (!Append(out, capacity, "\\Yoz\\")) {
    out[0] = 0;
    return true;
  }
  CreateFolderUtf8(out);  // an existing folder, or a failure, is ignored
  return true;
}

int ReadSetting(const char* key, int fallback) {
  if (!SettingsPath[0]) return fallback;
  WidePath wide(SettingsPath);
  if (wide.Wide) {
    // Room for a key of 15 characters and its terminator.
    wchar_t wideKey[16];
    Utf8ToWide(key, wideKey, 16);
    return static_cast<int>(GetPrivateProfileIntW(L"yoz", wideKey, fallback, wide.Chars));
  }
  return static_cast<int>(GetPrivateProfileIntA("yoz", key, fallback, SettingsPath));
}

bool PlatformSettingText(const char* key, char* out, size_t capacity) {
  if (capacity) out[0] = 0;
  if (!SettingsPath[0] || capacity == 0) return false;
  WidePath wide(SettingsPath);
  if (wide.Wide) {
    wchar_t wideKey[16], value[256];
    Utf8ToWide(key, wideKey, 16);
    GetPrivateProfileStringW(L"yoz", wideKey, L"", value, 256, wide.Chars);
    return value[0] && WideToUtf8(value, out, capacity);
  }
  GetPrivateProfileStringA("yoz", key, "", out, static_cast<DWORD>(capacity), SettingsPath);
  return out[0] != 0;
}

void WriteSetting(const char* key, int value) {
  if (!SettingsPath[0]) return;
  // The longest value, "-2147483648", takes 11 characters and a terminator.
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  WidePath wide(SettingsPath);
  if (wide.Wide) {
    wchar_t wideKey[16], wideValue[16];
    Utf8ToWide(key, wideKey, 16);
    Utf8ToWide(text, wideValue, 16);
    WritePrivateProfileStringW(L"yoz", wideKey, wideValue, wide.Chars);
  } else {
    WritePrivateProfileStringA("yoz", key, text, SettingsPath);
  }
}

int PlatformReadSetting(const char* key, int fallback) { return ReadSetting(key, fallback); }
void PlatformWriteSetting(const char* key, int value) { WriteSetting(key, value); }

// The rectangle saved is the one of the normal state, even when maximised. The key names must
// match those PlaceAndShowWindow reads.
void WriteSettings(bool maximised) {
  WriteSetting("wndx", WindowRect.Left);
  WriteSetting("wndy", WindowRect.Top);
  WriteSetting("wndw", WindowRect.Width);
  WriteSetting("wndh", WindowRect.Height);
  WriteSetting("maxi", maximised ? 1 : 0);
}

void RecordWindowRect(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  // Right and bottom lie just outside the window: edges 20 and 820 give a width of 800.
  WindowRect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
