// UTF-8 inside, the system's calls outside. Every text that crosses into a
// Windows call goes through these helpers: a text with a byte of 0x80 or
// more, or a path of 256 bytes or more, is converted strictly to UTF-16 for
// the wide call (with the \\?\ prefix for paths of 256 characters or more);
// plain text, or text that is not valid UTF-8, takes the narrow call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <memory>

// Room for the longest path the wide calls accept, prefix included. No
// converted text is longer than this, terminator included.
constexpr size_t WidePathChars = 32768 + 8;

// True when `text` holds a byte of 0x80 or more.
bool HasHighBytes(const char* text);
// True when a path holds a byte of 0x80 or more or is 256 bytes or longer.
bool NeedsWidePath(const char* path);

// Strict UTF-8 to UTF-16 into `out` (capacity in wide characters, the
// terminator included). False for invalid UTF-8 or when it does not fit.
bool Utf8ToWide(const char* text, wchar_t* out, size_t capacity);
// UTF-16 to UTF-8 into `out` (capacity in bytes, the terminator included).
// False when it does not fit or the text holds a lone surrogate.
bool WideToUtf8(const wchar_t* text, char* out, size_t capacity);

// A UTF-8 text made ready for one call. When `Wide` is true, `Chars` is its
// UTF-16 form for the wide call; when false, `Chars` is null and the narrow
// call takes the original bytes:
//
//   WideText title(text);
//   if (title.Wide) CallW(title.Chars); else CallA(text);
//
// Each one owns its converted text (on the heap, and only when converted),
// so any number can be alive at once, and none outlives its call.
class WideText {
 public:
  // A window or message text: wide when it holds a byte of 0x80 or more
  // and converts strictly.
  explicit WideText(const char* text) : WideText(text, HasHighBytes(text)) {}
  // Wide when `wanted` and the text converts strictly: for texts that go
  // to one call together, or that always try the wide call first.
  WideText(const char* text, bool wanted);

  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;

  bool Wide = false;
  const wchar_t* Chars = nullptr;

 protected:
  WideText() = default;
  // Takes `converted` as the wide text; a null one leaves the narrow call.
  void Take(std::unique_ptr<wchar_t[]> converted);

 private:
  std::unique_ptr<wchar_t[]> Buffer;
};

// A path made ready for one call: as WideText, and at 256 characters or
// more made absolute and given the \\?\ (or \\?\UNC\) prefix. A path whose
// prefixed form does not fit WidePathChars takes the narrow call.
class WidePath : public WideText {
 public:
  // Wide when NeedsWidePath(path) and it converts strictly.
  explicit WidePath(const char* path) : WidePath(path, NeedsWidePath(path)) {}
  // Wide when `wanted` and it converts strictly: for two paths that go to
  // one call, both wide when either needs it.
  WidePath(const char* path, bool wanted);
};

// A buffer for a wide path returned by the system (WidePathChars).
inline std::unique_ptr<wchar_t[]> NewWidePathBuffer() {
  return std::make_unique_for_overwrite<wchar_t[]>(WidePathChars);
}

// Saves longer than this many bytes fail as on a full disk (-1: no limit);
// for the tests.
extern int64_t SaveReserveLimit;
// Saves behave as on a system whose ReplaceFile does not work; for the tests.
extern bool SaveReplaceFails;

// ---- Calls through the convention ----------------------------------------

// Opens a file with a C stdio mode. A failed wide open for reading retries
// with the narrow call; for writing, appending or updating it fails.
FILE* OpenFileUtf8(const char* path, const char* mode);
// Creates a folder; the wide call's failure is reported, never retried.
bool CreateFolderUtf8(const char* path);
// Loads a library; a failed wide load retries with the narrow call.
HMODULE LoadLibraryUtf8(const char* path);
bool SetWindowTextUtf8(HWND window, const char* text);
// Both texts wide when either holds a byte of 0x80 or more and both convert.
int MessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT type);
// The current folder as UTF-8 (the wide call first, the narrow call when
// its text does not fit).
bool CurrentFolderUtf8(char* out, size_t capacity);
// The path of a module (nullptr: the program) as UTF-8.
bool ModuleFileUtf8(HMODULE module, char* out, size_t capacity);
