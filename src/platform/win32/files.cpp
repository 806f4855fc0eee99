// Files and folders by UTF-8 path, and saving that never hurts the old file.
#define _CRT_RAND_S  // rand_s: the system's unpredictable numbers
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>

#include "platform/services.h"
#include "platform/win32/boundary.h"

// Opens a handle by UTF-8 path through the convention: the narrow call when
// the path needs no wide one; a failed wide call is reported, not retried.
static HANDLE OpenHandle(const char* path, DWORD access, DWORD share, DWORD disposition) {
  WidePath wide(path);
  if (wide.Wide) return CreateFileW(wide.Chars, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

static DWORD AttributesOf(const char* path) {
  WidePath wide(path);
  return wide.Wide ? GetFileAttributesW(wide.Chars) : GetFileAttributesA(path);
}

// A stdio stream that owns `handle`; closes the handle when it cannot.
static FILE* StreamFor(HANDLE handle, const char* mode) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode[0] == 'r' ? _O_RDONLY : 0);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(fd, mode);
  if (!file) _close(fd);
  return file;
}

// A handle on a file on a disk: not a pipe, a console or a device name
// (CON, NUL, COM1...).
static bool IsDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

FILE* PlatformOpenFile(const char* path, const char* mode) {
  if (!path[0]) return nullptr;
  if (strcmp(mode, "rb") != 0) return OpenFileUtf8(path, mode);
  constexpr DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE handle = OpenHandle(path, GENERIC_READ, Share, OPEN_EXISTING);
  // Reading retries with the narrow call when the wide one fails.
  if (handle == INVALID_HANDLE_VALUE && NeedsWidePath(path))
    handle = CreateFileA(path, GENERIC_READ, Share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return StreamFor(handle, "rb");
}

bool PlatformPathExists(const char* path) { return path[0] && AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool PlatformIsFolder(const char* path) {
  DWORD attributes = path[0] ? AttributesOf(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What names a file: its volume and its index there. False when the file
// cannot be opened to ask (only its attributes are read).
static bool FileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
  constexpr DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = OpenHandle(path, FILE_READ_ATTRIBUTES, Share, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return known;
}

bool PlatformSameFile(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  if (!a[0] || !b[0] || !FileIdentity(a, &first) || !FileIdentity(b, &second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

int64_t PlatformFileSize(const char* path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!path[0] || !FileIdentity(path, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
  return (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// ---- Saving ------------------------------------------------------------------

enum SaveMethod { SaveNew = 1, SaveReplace, SaveInPlace };

int64_t SaveReserveLimit = -1;
bool SaveReplaceFails = false;

// Keeps the system's words for the first thing that failed in a save
// (without the final full stop); false, so that a failure can return it.
static bool Failed(SaveSession* save, DWORD error) {
  if (save->Reason[0] || error == 0) return false;
  wchar_t text[sizeof save->Reason];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                           sizeof save->Reason, nullptr);
  while (n > 0 && wcschr(L"\r\n .", text[n - 1])) n--;
  int bytes = n ? WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), save->Reason,
                                      sizeof save->Reason - 1, nullptr, nullptr)
                : 0;
  if (bytes > 0)
    save->Reason[bytes] = 0;
  else
    snprintf(save->Reason, sizeof save->Reason, "Windows error %lu", static_cast<unsigned long>(error));
  return false;
}

// The same for what the C library's stream calls left in errno.
static bool FailedStream(SaveSession* save) {
  if (!save->Reason[0] && errno != 0) snprintf(save->Reason, sizeof save->Reason, "%s", strerror(errno));
  return false;
}

static bool SetLength(HANDLE handle, int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

static bool Rewind(HANDLE handle) {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(handle, zero, nullptr, FILE_BEGIN) != 0;
}

// Reserves `length` bytes for `handle` (a full disk shows here, before a
// byte is written); the tests' limit stands in for a full disk.
static bool Reserve(SaveSession* save, HANDLE handle, int64_t length) {
  if (SaveReserveLimit >= 0 && length > SaveReserveLimit) return Failed(save, ERROR_DISK_FULL);
  return (SetLength(handle, length) && Rewind(handle)) || Failed(save, GetLastError());
}

// Creates a fresh file named `prefix` and an unpredictable suffix; never
// opens anything that exists (CREATE_NEW).
static HANDLE CreateFresh(const std::string& prefix, char* name) {
  for (int attempt = 0; attempt < 16; attempt++) {
    unsigned int random = 0;
    if (rand_s(&random) != 0) return INVALID_HANDLE_VALUE;
    char suffix[16];
    snprintf(suffix, sizeof suffix, "%08x", random);
    std::string candidate = prefix + suffix;
    if (candidate.size() + 1 > sizeof SaveSession::Temporary) return INVALID_HANDLE_VALUE;
    HANDLE handle = OpenHandle(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    if (handle != INVALID_HANDLE_VALUE) {
      memcpy(name, candidate.c_str(), candidate.size() + 1);
      return handle;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  name[0] = 0;
  return INVALID_HANDLE_VALUE;
}

static bool CopyBytes(HANDLE from, HANDLE to, int64_t length) {
  static char buffer[1 << 16];
  if (!Rewind(from) || !Rewind(to)) return false;
  while (length > 0) {
    DWORD want = static_cast<DWORD>(length < static_cast<int64_t>(sizeof buffer) ? length : sizeof buffer), got = 0,
          put = 0;
    if (!ReadFile(from, buffer, want, &got, nullptr) || got == 0) return false;
    if (!WriteFile(to, buffer, got, &put, nullptr) || put != got) return false;
    length -= got;
  }
  return true;
}

static void RemoveFile(char* path) {
  if (path[0]) PlatformRemoveFile(path);
  path[0] = 0;
}

static bool KeepOldBytes(SaveSession* save, HANDLE handle);

// The new text goes to a fresh file beside the target, which then takes the
// target's place with ReplaceFile (attributes, ACL and owner kept).
static bool BeginReplace(SaveSession* save) {
  HANDLE handle = CreateFresh(std::string(save->Target) + ".yoz-", save->Temporary);
  if (handle == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
  if (!Reserve(save, handle, save->Length) || !(save->File = StreamFor(handle, "wb"))) {
    if (!save->File) CloseHandle(handle);
    RemoveFile(save->Temporary);
    return false;
  }
  save->Method = SaveReplace;
  return true;
}

// The target is rewritten through `handle` once its old bytes are kept in a
// fresh file beside it or in the temporary folder. Owns `handle`.
static bool BeginInPlace(SaveSession* save, HANDLE handle) {
  if (!KeepOldBytes(save, handle)) {
    CloseHandle(handle);
    return false;
  }
  bool reserved = save->Length <= save->OldLength || Reserve(save, handle, save->Length);
  if (!reserved) SetLength(handle, save->OldLength);
  if (!reserved || !Rewind(handle)) {
    CloseHandle(handle);
    RemoveFile(save->Backup);
    return false;
  }
  save->Handle = reinterpret_cast<intptr_t>(handle);
  save->File = StreamFor(handle, "wb");
  if (!save->File) RemoveFile(save->Backup);
  save->Method = SaveInPlace;
  return save->File != nullptr;
}

// Keeps the old bytes in a fresh file beside the target, else in the
// temporary folder.
static bool KeepOldBytes(SaveSession* save, HANDLE handle) {
  HANDLE backup = CreateFresh(std::string(save->Target) + ".yoz-old-", save->Backup);
  if (backup == INVALID_HANDLE_VALUE) {
    char folder[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) return false;
    backup = CreateFresh(std::string(folder) + "yoz-old-", save->Backup);
    if (backup == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
  }
  bool kept = (CopyBytes(handle, backup, save->OldLength) && FlushFileBuffers(backup)) || Failed(save, GetLastError());
  CloseHandle(backup);
  if (!kept) RemoveFile(save->Backup);
  return kept;
}

bool PlatformBeginSave(const char* path, int64_t length, SaveSession* save) {
  *save = SaveSession{};
  save->Length = length;
  size_t size = strlen(path);
  if (size == 0 || size + 1 > sizeof save->Target) return false;
  memcpy(save->Target, path, size + 1);
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    HANDLE handle = OpenHandle(path, GENERIC_WRITE, 0, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
    if (!IsDiskFile(handle)) {
      CloseHandle(handle);
      return Failed(save, ERROR_INVALID_NAME);
    }
    if (!(save->File = StreamFor(handle, "wb"))) {
      RemoveFile(save->Target);
      return false;
    }
    save->Method = SaveNew;
    return true;
  }
  // A read-only file is refused by its attribute too: a system that maps it
  // to the owner's write bit lets an administrator write it anyway.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failed(save, ERROR_ACCESS_DENIED);
  if (attributes & FILE_ATTRIBUTE_READONLY) return Failed(save, ERROR_FILE_READ_ONLY);
  // Write access as the system decides it (a read-only file, or one held
  // open without sharing, fails here), without cutting the file.
  HANDLE handle = OpenHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  if (!IsDiskFile(handle) || !GetFileInformationByHandle(handle, &info)) {
    CloseHandle(handle);
    return Failed(save, ERROR_INVALID_NAME);
  }
  save->OldLength = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // A link, or a file with several names, is rewritten where it is.
  bool replaceable = !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && info.nNumberOfLinks == 1;
  if (replaceable) {
    CloseHandle(handle);
    if (BeginReplace(save)) return true;
    handle = OpenHandle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
  }
  return BeginInPlace(save, handle);
}

// Puts the kept old bytes back over the file through `handle`.
static bool PutOldBytesBack(SaveSession* save, HANDLE handle) {
  HANDLE backup = OpenHandle(save->Backup, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (backup == INVALID_HANDLE_VALUE) return false;
  bool restored =
      CopyBytes(backup, handle, save->OldLength) && SetLength(handle, save->OldLength) && FlushFileBuffers(handle);
  CloseHandle(backup);
  return restored;
}

// Where ReplaceFile does not work, the new text is copied over the file
// where it stands, so that its ACL, attributes and alternate data streams
// stay with it; its old bytes are kept aside until that is done.
static bool CopyOverInPlace(SaveSession* save) {
  HANDLE from = OpenHandle(save->Temporary, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (from == INVALID_HANDLE_VALUE) return Failed(save, GetLastError());
  HANDLE to = OpenHandle(save->Target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  LARGE_INTEGER old{};
  if (to == INVALID_HANDLE_VALUE || !GetFileSizeEx(to, &old)) {
    Failed(save, GetLastError());
    if (to != INVALID_HANDLE_VALUE) CloseHandle(to);
    CloseHandle(from);
    return false;
  }
  save->OldLength = old.QuadPart;
  bool ok = KeepOldBytes(save, to);
  if (ok) {
    ok = (CopyBytes(from, to, save->Length) && SetLength(to, save->Length) && FlushFileBuffers(to)) ||
         Failed(save, GetLastError());
    if (ok || PutOldBytesBack(save, to))
      RemoveFile(save->Backup);
    else
      save->OldTextLeftInBackup = true;
  }
  CloseHandle(to);
  CloseHandle(from);
  return ok;
}

// ReplaceFile keeps the old file's ACL, owner and alternate data streams on
// the new one; its attributes are put back too, as not every system's
// ReplaceFile keeps them.
static bool Replace(SaveSession* save) {
  const char* source = save->Temporary;
  const char* target = save->Target;
  bool wanted = NeedsWidePath(source) || NeedsWidePath(target);
  WidePath wideSource(source, wanted), wideTarget(target, wanted);
  bool wide = wideSource.Wide && wideTarget.Wide;
  DWORD attributes = AttributesOf(target);
  bool replaced = !SaveReplaceFails && (wide ? ReplaceFileW(wideTarget.Chars, wideSource.Chars, nullptr,
                                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                             : ReplaceFileA(target, source, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                                            nullptr, nullptr));
  if (!replaced && AttributesOf(target) != INVALID_FILE_ATTRIBUTES) {
    bool copied = CopyOverInPlace(save);
    if (copied) RemoveFile(save->Temporary);
    return copied;
  }
  // A ReplaceFile that failed half way may have moved the old file aside:
  // the new one takes the name.
  constexpr DWORD MoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!replaced && !(wide ? MoveFileExW(wideSource.Chars, wideTarget.Chars, MoveFlags)
                          : MoveFileExA(source, target, MoveFlags)))
    return Failed(save, GetLastError());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (wide)
      SetFileAttributesW(wideTarget.Chars, attributes);
    else
      SetFileAttributesA(target, attributes);
  }
  return true;
}

static bool EndInPlace(SaveSession* save, bool written) {
  HANDLE handle = reinterpret_cast<HANDLE>(save->Handle);
  bool ok = (written && fflush(save->File) == 0) || FailedStream(save);
  ok = ok && ((SetLength(handle, save->Length) && FlushFileBuffers(handle)) || Failed(save, GetLastError()));
  bool restored = ok || PutOldBytesBack(save, handle);
  fclose(save->File);
  if (restored) {
    RemoveFile(save->Backup);
  } else {
    save->OldTextLeftInBackup = true;
  }
  return ok;
}

bool PlatformEndSave(SaveSession* save, bool written) {
  if (save->Method == SaveInPlace) return EndInPlace(save, written);
  bool ok = (written && fflush(save->File) == 0 && _commit(_fileno(save->File)) == 0) || FailedStream(save);
  if (fclose(save->File) != 0) ok = FailedStream(save);
  if (save->Method == SaveNew) {
    if (!ok) RemoveFile(save->Target);
    return ok;
  }
  if (ok && Replace(save)) return true;
  RemoveFile(save->Temporary);
  return false;
}

// A junction or a link to a folder is not the folder: what is made inside
// must stay where the path says.
bool PlatformCreateFolder(const char* path) {
  if (CreateFolderUtf8(path)) return true;
  DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A plain file: not a folder, a junction or link, nor a device.
static bool IsPlainFile(DWORD attributes) {
  return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

// Calls `take` with the UTF-8 name and the attributes of every entry of
// `folder` (with its trailing separator), through the wide call when the
// pattern converts, else the narrow one (whose names are then in the same
// narrow form as the folder's). False when the folder cannot be read.
template <class Take>
static bool ForEachEntry(const char* folder, Take take) {
  std::string pattern = std::string(folder) + "*";
  WidePath wide(pattern.c_str(), true);
  if (wide.Wide) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(wide.Chars, &entry);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    char name[MAX_PATH * 3 + 1];
    do {
      if (WideToUtf8(entry.cFileName, name, sizeof name)) take(name, entry.dwFileAttributes);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return true;
  }
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do take(entry.cFileName, entry.dwFileAttributes);
  while (FindNextFileA(find, &entry));
  FindClose(find);
  return true;
}

bool PlatformListFiles(const char* folder, FolderVisitor visit, void* context) {
  return ForEachEntry(folder, [&](const char* name, DWORD attributes) {
    if (IsPlainFile(attributes)) visit(name, context);
  });
}

// Folders (junctions to them included) and plain files; devices are left out.
static bool IsListedEntry(DWORD attributes) { return !(attributes & FILE_ATTRIBUTE_DEVICE); }

static bool IsDotEntry(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

bool PlatformListEntries(const char* folder, EntryVisitor visit, void* context) {
  return ForEachEntry(folder, [&](const char* name, DWORD attributes) {
    if (IsListedEntry(attributes) && !IsDotEntry(name)) visit(name, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, context);
  });
}

bool PlatformRemoveFile(const char* path) {
  WidePath wide(path);
  if (wide.Wide) return DeleteFileW(wide.Chars) != 0;
  return DeleteFileA(path) != 0;
}

bool PlatformFullPath(const char* path, char* out, size_t capacity) {
  if (capacity == 0 || !path[0]) return false;
  // The absolute form comes before any long-path prefix: a text, not a
  // WidePath.
  WideText wide(path, NeedsWidePath(path));
  if (wide.Wide) {
    std::unique_ptr<wchar_t[]> full = NewWidePathBuffer();
    DWORD n = GetFullPathNameW(wide.Chars, WidePathChars, full.get(), nullptr);
    return n > 0 && n < WidePathChars && WideToUtf8(full.get(), out, capacity);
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
  WidePath wide(path);
  if (wide.Wide) return SetCurrentDirectoryW(wide.Chars) != 0;
  return SetCurrentDirectoryA(path) != 0;
}
