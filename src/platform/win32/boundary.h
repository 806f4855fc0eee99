// UTF-8 inside, the system's calls outside. Every text that crosses into a
// Windows call goes through these helpers: a text with a byte of 0x80 or
// more, or a path of 256 bytes or more, is converted strictly to UTF-16 for
// the wide call (with the \\?\ prefix for paths of 256 characters or more);
// plain text, or text that is not valid UTF-8, takes the narrow call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>

// Room for the longest path the wide calls accept, prefix included.
constexpr size_t WidePathChars = 32768 + 8;

// A text converted for a wide call. `Wide` is false when the narrow call
// is to be used with the original bytes.
struct WideText {
  bool Wide;
  wchar_t Text[WidePathChars];
};

// True when `text` holds a byte of 0x80 or more.
bool HasHighBytes(const char* text);

// Strict UTF-8 to UTF-16 into `out` (capacity in wide characters, the
// terminator included). False for invalid UTF-8 or when it does not fit.
bool Utf8ToWide(const char* text, wchar_t* out, size_t capacity);
// UTF-16 to UTF-8 into `out` (capacity in bytes, the terminator included).
// False when it does not fit or the text holds a lone surrogate.
bool WideToUtf8(const wchar_t* text, char* out, size_t capacity);

// Prepares a window or message text: wide when it holds a multi-byte
// sequence and converts strictly.
void PrepareText(const char* text, WideText* out);
// Prepares a path: wide when it holds a multi-byte sequence or is 256
// bytes or longer and converts strictly; then, at 256 characters or more,
// made absolute and given the \\?\ (or \\?\UNC\) prefix.
void PreparePath(const char* path, WideText* out);
// True when a path holds a byte of 0x80 or more or is 256 bytes or longer.
bool NeedsWidePath(const char* path);
// Converts a path strictly and adds the long-path prefix where needed, into
// `out` (WidePathChars). False when it is not valid UTF-8 or does not fit.
bool ConvertPath(const char* path, wchar_t* out);

// Adds the long-path prefix to the absolute form of `path` when it is 256
// characters or longer. False when the result does not fit.
bool AddLongPathPrefix(const wchar_t* path, wchar_t* out, size_t capacity);

// ---- Calls through the convention ----------------------------------------

// Opens a file with a C stdio mode. A failed wide open for reading retries
// with the narrow call; for writing, appending or updating it fails.
FILE* OpenFileUtf8(const char* path, const char* mode);
// Creates a folder; the wide call's failure is reported, never retried.
bool CreateFolderUtf8(const char* path);
// Loads a library; a failed wide load retries with the narrow call.
HMODULE LoadLibraryUtf8(const char* path);
bool SetWindowTextUtf8(HWND window, const char* text);
int MessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT type);
// The current folder as UTF-8 (the wide call first, the narrow call when
// its text does not fit).
bool CurrentFolderUtf8(char* out, size_t capacity);
// The path of a module (nullptr: the program) as UTF-8.
bool ModuleFileUtf8(HMODULE module, char* out, size_t capacity);
