#include "platform/win32/boundary.h"

#include <cstring>
#include <cwchar>

bool HasHighBytes(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
    if (*p >= 0x80) return true;
  return false;
}

bool Utf8ToWide(const char* text, wchar_t* out, size_t capacity) {
  if (capacity == 0 || capacity > 0x7FFFFFFF) return false;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out, static_cast<int>(capacity));
  if (n <= 0) {
    out[0] = 0;
    return false;
  }
  return true;
}

bool WideToUtf8(const wchar_t* text, char* out, size_t capacity) {
  if (capacity == 0 || capacity > 0x7FFFFFFF) return false;
  int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out, static_cast<int>(capacity), nullptr,
                              nullptr);
  if (n <= 0) {
    out[0] = 0;
    return false;
  }
  return true;
}

void PrepareText(const char* text, WideText* out) {
  out->Wide = HasHighBytes(text) && Utf8ToWide(text, out->Text, WidePathChars);
}

// Copies `text` after `prefix` into `out`; false when it does not fit.
static bool JoinWide(const wchar_t* prefix, const wchar_t* text, wchar_t* out, size_t capacity) {
  size_t a = wcslen(prefix), b = wcslen(text);
  if (a + b + 1 > capacity) return false;
  wmemcpy(out, prefix, a);
  wmemcpy(out + a, text, b + 1);
  return true;
}

bool AddLongPathPrefix(const wchar_t* path, wchar_t* out, size_t capacity) {
  // Short paths, and paths already in the prefixed or device form, stay.
  if (wcslen(path) < 256 || wcsncmp(path, L"\\\\?\\", 4) == 0 || wcsncmp(path, L"\\\\.\\", 4) == 0)
    return JoinWide(L"", path, out, capacity);
  // The prefix turns off the system's own clean-up of the path, so it is
  // put before the absolute form with backslashes only.
  static wchar_t full[WidePathChars];
  DWORD n = GetFullPathNameW(path, WidePathChars, full, nullptr);
  if (n == 0 || n >= WidePathChars) return false;
  if (full[0] == L'\\' && full[1] == L'\\') return JoinWide(L"\\\\?\\UNC\\", full + 2, out, capacity);
  return JoinWide(L"\\\\?\\", full, out, capacity);
}

bool NeedsWidePath(const char* path) { return HasHighBytes(path) || strlen(path) >= 256; }

bool ConvertPath(const char* path, wchar_t* out) {
  static wchar_t converted[WidePathChars];
  return Utf8ToWide(path, converted, WidePathChars) && AddLongPathPrefix(converted, out, WidePathChars);
}

void PreparePath(const char* path, WideText* out) { out->Wide = NeedsWidePath(path) && ConvertPath(path, out->Text); }

// ---- Calls through the convention ----------------------------------------

// Only a plain read ("r" without "+") may retry with the narrow call.
static bool IsReadOnlyMode(const char* mode) { return mode[0] == 'r' && !strchr(mode, '+'); }

FILE* OpenFileUtf8(const char* path, const char* mode) {
  static WideText wide;
  PreparePath(path, &wide);
  if (wide.Wide) {
    wchar_t wideMode[16];
    size_t i = 0;
    for (; mode[i] && i + 1 < sizeof wideMode / sizeof wideMode[0]; i++)
      wideMode[i] = static_cast<wchar_t>(static_cast<unsigned char>(mode[i]));
    wideMode[i] = 0;
    FILE* file = _wfopen(wide.Text, wideMode);
    if (file || !IsReadOnlyMode(mode)) return file;
  }
  return fopen(path, mode);
}

bool CreateFolderUtf8(const char* path) {
  static WideText wide;
  PreparePath(path, &wide);
  if (wide.Wide) return CreateDirectoryW(wide.Text, nullptr) != 0;
  return CreateDirectoryA(path, nullptr) != 0;
}

HMODULE LoadLibraryUtf8(const char* path) {
  static WideText wide;
  PreparePath(path, &wide);
  if (wide.Wide) {
    if (HMODULE module = LoadLibraryW(wide.Text)) return module;
  }
  return LoadLibraryA(path);
}

bool SetWindowTextUtf8(HWND window, const char* text) {
  static WideText wide;
  PrepareText(text, &wide);
  // The window procedure is a narrow one, so SetWindowTextW's message would
  // reach it converted to the code page; the wide default procedure stores
  // the text whole.
  if (wide.Wide) return DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.Text)) != 0;
  return SetWindowTextA(window, text) != 0;
}

int MessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT type) {
  static wchar_t wideText[WidePathChars], wideCaption[WidePathChars];
  if ((HasHighBytes(text) || HasHighBytes(caption)) && Utf8ToWide(text, wideText, WidePathChars) &&
      Utf8ToWide(caption, wideCaption, WidePathChars))
    return MessageBoxW(owner, wideText, wideCaption, type);
  return MessageBoxA(owner, text, caption, type);
}

bool CurrentFolderUtf8(char* out, size_t capacity) {
  static wchar_t folder[WidePathChars];
  DWORD n = GetCurrentDirectoryW(WidePathChars, folder);
  if (n > 0 && n < WidePathChars && WideToUtf8(folder, out, capacity)) return true;
  if (capacity > MAXDWORD) capacity = MAXDWORD;
  n = GetCurrentDirectoryA(static_cast<DWORD>(capacity), out);
  if (n == 0 || n >= capacity) {
    if (capacity) out[0] = 0;
    return false;
  }
  return true;
}

bool ModuleFileUtf8(HMODULE module, char* out, size_t capacity) {
  static wchar_t path[WidePathChars];
  DWORD n = GetModuleFileNameW(module, path, WidePathChars);
  if (n > 0 && n < WidePathChars && WideToUtf8(path, out, capacity)) return true;
  if (capacity > MAXDWORD) capacity = MAXDWORD;
  n = GetModuleFileNameA(module, out, static_cast<DWORD>(capacity));
  if (n == 0 || n >= capacity) {
    if (capacity) out[0] = 0;
    return false;
  }
  return true;
}
