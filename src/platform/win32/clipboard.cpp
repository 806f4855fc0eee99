// The system clipboard. A copy of CP437 text goes out twice: the bytes as
// 8-bit text (CF_TEXT), and the characters they show as Unicode text
// (CF_UNICODETEXT) for other programs; UTF-8 text goes out as Unicode text
// alone (the system makes the 8-bit form for who asks). A paste prefers the
// Unicode text, as UTF-8 or turned into CP437 ('?' for what CP437 lacks,
// counted); a copy made here comes back byte for byte.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/cp437_unicode.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

static HANDLE ReadHandle;
static uint8_t* PastedBytes;  // a Unicode paste turned into CP437, till the release

// The text of `length` bytes as a zero-ended Unicode text block of just
// its size (other programs may read the whole block), or nullptr when there
// is no memory for it (or UTF-8 too long for the system's conversion).
static HGLOBAL UnicodeCopy(const uint8_t* bytes, size_t length, ClipboardEncoding kind) {
  if (length > (SIZE_MAX / 2) - 1 || (kind == ClipboardEncoding::Utf8 && length > INT_MAX)) return nullptr;
  const auto* text = reinterpret_cast<const char*>(bytes);
  size_t count = length;
  if (kind == ClipboardEncoding::Utf8 && length > 0)
    count = static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * 2);
  if (!memory) return nullptr;
  auto* units = static_cast<char16_t*>(GlobalLock(memory));
  if (!units) {
    GlobalFree(memory);
    return nullptr;
  }
  if (kind == ClipboardEncoding::Cp437)
    Cp437ToUtf16(bytes, length, units);
  else if (count > 0)
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), reinterpret_cast<wchar_t*>(units),
                        static_cast<int>(count));
  units[count] = 0;
  GlobalUnlock(memory);
  return memory;
}

// The text is made in its own memory before the clipboard is opened, so a
// failed allocation or open leaves the clipboard's old text alone, and the
// clipboard is held open only for the hand-over.
bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context, ClipboardEncoding kind) {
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
  HGLOBAL unicode = UnicodeCopy(target, strnlen(reinterpret_cast<char*>(target), length), kind);
  GlobalUnlock(memory);
  if (!unicode || !OpenClipboard(MainWindow)) {
    GlobalFree(memory);
    if (unicode) GlobalFree(unicode);
    return false;
  }
  EmptyClipboard();
  bool ok = true;
  if (kind == ClipboardEncoding::Cp437) ok = SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!ok || kind == ClipboardEncoding::Utf8) GlobalFree(memory);  // the system took no ownership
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

bool PlatformClipboardSet(const uint8_t* bytes, size_t length, ClipboardEncoding kind) {
  BytesToCopy source{bytes, length};
  return PlatformClipboardWrite(length, CopyBytes, &source, kind);
}

// The clipboard's Unicode text as CP437 bytes or UTF-8 in PastedBytes;
// nullptr when there is none (or no memory for it: the 8-bit text is taken
// then).
static const uint8_t* UnicodeText(size_t* length, ClipboardEncoding kind, size_t* unmapped) {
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
  if (kind == ClipboardEncoding::Utf8) {
    // Three bytes a unit at most (a pair of units is four bytes).
    int wide = static_cast<int>(std::min<size_t>(n, INT_MAX / 3));
    PastedBytes = static_cast<uint8_t*>(malloc(wide ? static_cast<size_t>(wide) * 3 : 1));
    if (PastedBytes)
      *length = wide == 0 ? 0
                          : static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(units), wide,
                                                                    reinterpret_cast<char*>(PastedBytes), wide * 3,
                                                                    nullptr, nullptr));
  } else {
    PastedBytes = static_cast<uint8_t*>(malloc(n ? n : 1));
    if (PastedBytes) *length = Utf16ToCp437(units, n, PastedBytes, unmapped);
  }
  GlobalUnlock(handle);
  CloseClipboard();
  return PastedBytes;
}

const uint8_t* PlatformClipboardGet(size_t* length, ClipboardEncoding kind, size_t* unmapped) {
  if (const uint8_t* bytes = UnicodeText(length, kind, unmapped)) return bytes;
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
  if (kind == ClipboardEncoding::Cp437) return reinterpret_cast<const uint8_t*>(text);
  // 8-bit text for a UTF-8 document: the characters its bytes show.
  PastedBytes = static_cast<uint8_t*>(malloc(*length * 3 + 1));
  if (PastedBytes) *length = Cp437ToUtf8(reinterpret_cast<const uint8_t*>(text), *length, PastedBytes);
  GlobalUnlock(ReadHandle);
  ReadHandle = nullptr;
  CloseClipboard();
  return PastedBytes;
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
