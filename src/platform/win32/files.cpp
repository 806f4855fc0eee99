// Files and folders by UTF-8 path.
#include <io.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/win32/boundary.h"

FILE* PlatformOpenFile(const char* path, const char* mode) {
  if (!path[0]) return nullptr;
  return OpenFileUtf8(path, mode);
}

bool PlatformCommitFile(FILE* file) { return fflush(file) == 0 && _commit(_fileno(file)) == 0; }

// Both paths for wide calls when either needs one and both convert.
static bool PreparePair(const char* a, const char* b, WideText* wideA, WideText* wideB) {
  return (NeedsWidePath(a) || NeedsWidePath(b)) && ConvertPath(a, wideA->Text) && ConvertPath(b, wideB->Text);
}

constexpr DWORD MoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

bool PlatformReplaceFile(const char* source, const char* target) {
  static WideText wideSource, wideTarget;
  if (PreparePair(source, target, &wideSource, &wideTarget)) {
    DWORD attributes = GetFileAttributesW(wideTarget.Text);
    if (attributes == INVALID_FILE_ATTRIBUTES)
      return MoveFileExW(wideSource.Text, wideTarget.Text, MoveFlags) != 0;
    // ReplaceFile keeps the old file's identity; the attributes are put
    // back in any case, as not every system's ReplaceFile keeps them.
    if (!ReplaceFileW(wideTarget.Text, wideSource.Text, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !MoveFileExW(wideSource.Text, wideTarget.Text, MoveFlags))
      return false;
    SetFileAttributesW(wideTarget.Text, attributes);
    return true;
  }
  DWORD attributes = GetFileAttributesA(target);
  if (attributes == INVALID_FILE_ATTRIBUTES) return MoveFileExA(source, target, MoveFlags) != 0;
  if (!ReplaceFileA(target, source, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
      !MoveFileExA(source, target, MoveFlags))
    return false;
  SetFileAttributesA(target, attributes);
  return true;
}

bool PlatformRemoveFile(const char* path) {
  static WideText wide;
  PreparePath(path, &wide);
  if (wide.Wide) return DeleteFileW(wide.Text) != 0;
  return DeleteFileA(path) != 0;
}

bool PlatformFullPath(const char* path, char* out, size_t capacity) {
  if (capacity == 0 || !path[0]) return false;
  static wchar_t wide[WidePathChars], full[WidePathChars];
  // The absolute form comes before any long-path prefix.
  if (NeedsWidePath(path) && Utf8ToWide(path, wide, WidePathChars)) {
    DWORD n = GetFullPathNameW(wide, WidePathChars, full, nullptr);
    return n > 0 && n < WidePathChars && WideToUtf8(full, out, capacity);
  }
  if (capacity > MAXDWORD) capacity = MAXDWORD;
  DWORD n = GetFullPathNameA(path, static_cast<DWORD>(capacity), out, nullptr);
  if (n == 0 || n >= capacity) {
    out[0] = 0;
    return false;
  }
  return true;
}

bool PlatformCurrentFolder(char* out, size_t capacity) { return CurrentFolderUtf8(out, capacity); }

bool PlatformSetCurrentFolder(const char* path) {
  static WideText wide;
  PreparePath(path, &wide);
  if (wide.Wide) return SetCurrentDirectoryW(wide.Text) != 0;
  return SetCurrentDirectoryA(path) != 0;
}

bool PlatformProgramFolder(char* out, size_t capacity) {
  if (!ModuleFileUtf8(nullptr, out, capacity)) return false;
  char* cut = out;
  for (char* p = out; *p; p++)
    if (*p == '\\' || *p == '/') cut = p + 1;
  *cut = 0;
  return true;
}
