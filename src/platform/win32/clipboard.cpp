// The system clipboard. A copy goes out twice: the bytes as 8-bit text
// (CF_TEXT), and the characters they show as Unicode text (CF_UNICODETEXT)
// for other programs. A paste prefers the Unicode text, turned into CP437
// ('?' for what CP437 lacks); a copy made here comes back byte for byte.
#include <cstdlib>
#include <cstring>

#include "platform/cp437_unicode.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

static HANDLE ReadHandle;
static uint8_t* PastedBytes;  // a Unicode paste turned into CP437, till the release

// The CP437 text of `length` bytes as a zero-ended Unicode text block, or
// nullptr when there is no memory for it.
static HGLOBAL UnicodeCopy(const uint8_t* bytes, size_t length) {
  if (length > (SIZE_MAX / 2) - 1) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * 2);
  if (!memory) return nullptr;
  auto* units = static_cast<char16_t*>(GlobalLock(memory));
  if (!units) {
    GlobalFree(memory);
    return nullptr;
  }
  Cp437ToUtf16(bytes, length, units);
  units[length] = 0;
  GlobalUnlock(memory);
  return memory;
}

// The text is made in its own memory before the clipboard is opened, so a
// failed allocation or open leaves the clipboard's old text alone, and the
// clipboard is held open only for the hand-over.
bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context) {
  if (length == SIZE_MAX) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (!memory) return false;
  auto* target = static_cast<uint8_t*>(GlobalLock(memory));
  if (!target) {
    GlobalFree(memory);
    return false;
  }
  write(target, context);
  target[length] = 0;
  HGLOBAL unicode = UnicodeCopy(target, strnlen(reinterpret_cast<char*>(target), length));
  GlobalUnlock(memory);
  if (!unicode || !OpenClipboard(MainWindow)) {
    GlobalFree(memory);
    if (unicode) GlobalFree(unicode);
    return false;
  }
  EmptyClipboard();
  bool ok = SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!ok) GlobalFree(memory);  // the system took no ownership
  bool unicodeOk = ok && SetClipboardData(CF_UNICODETEXT, unicode) != nullptr;
  if (!unicodeOk) GlobalFree(unicode);
  CloseClipboard();
  return ok && unicodeOk;
}

struct BytesToCopy {
  const uint8_t* Bytes;
  size_t Length;
};

static void CopyBytes(uint8_t* target, const void* context) {
  auto* source = static_cast<const BytesToCopy*>(context);
  if (source->Length) memcpy(target, source->Bytes, source->Length);
}

bool PlatformClipboardSet(const uint8_t* bytes, size_t length) {
  BytesToCopy source{bytes, length};
  return PlatformClipboardWrite(length, CopyBytes, &source);
}

// The clipboard's Unicode text as CP437 bytes in PastedBytes; nullptr when
// there is none (or no memory for it: the 8-bit text is taken then).
static const uint8_t* UnicodeTextAsCp437(size_t* length) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(MainWindow)) return nullptr;
  HANDLE handle = GetClipboardData(CF_UNICODETEXT);
  const auto* units = handle ? static_cast<const char16_t*>(GlobalLock(handle)) : nullptr;
  if (!units) {
    CloseClipboard();
    return nullptr;
  }
  // The text ends at its first zero unit, within the memory block.
  size_t limit = GlobalSize(handle) / 2, n = 0;
  while (n < limit && units[n]) n++;
  PastedBytes = static_cast<uint8_t*>(malloc(n ? n : 1));
  if (PastedBytes) *length = Utf16ToCp437(units, n, PastedBytes);
  GlobalUnlock(handle);
  CloseClipboard();
  return PastedBytes;
}

const uint8_t* PlatformClipboardGet(size_t* length) {
  if (const uint8_t* bytes = UnicodeTextAsCp437(length)) return bytes;
  if (!IsClipboardFormatAvailable(CF_TEXT)) return nullptr;
  if (!OpenClipboard(MainWindow)) return nullptr;
  ReadHandle = GetClipboardData(CF_TEXT);
  const char* text = ReadHandle ? static_cast<const char*>(GlobalLock(ReadHandle)) : nullptr;
  if (!text) {
    ReadHandle = nullptr;
    CloseClipboard();
    return nullptr;
  }
  // The text ends at its first zero byte, within the memory block.
  *length = strnlen(text, GlobalSize(ReadHandle));
  return reinterpret_cast<const uint8_t*>(text);
}

void PlatformClipboardRelease() {
  if (PastedBytes) {
    free(PastedBytes);
    PastedBytes = nullptr;
    return;  // the clipboard was closed when the text was taken
  }
  if (ReadHandle) GlobalUnlock(ReadHandle);
  ReadHandle = nullptr;
  CloseClipboard();
}
