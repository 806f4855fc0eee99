// The system clipboard as 8-bit text (CF_TEXT), no code-page conversion.
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/shell.h"

static HANDLE ReadHandle;

bool PlatformClipboardSet(const uint8_t* bytes, size_t length) {
  if (!OpenClipboard(MainWindow)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  void* target = memory ? GlobalLock(memory) : nullptr;
  if (!target) {
    // The clipboard stays empty.
    if (memory) GlobalFree(memory);
    CloseClipboard();
    return false;
  }
  memcpy(target, bytes, length);
  static_cast<uint8_t*>(target)[length] = 0;
  GlobalUnlock(memory);
  bool ok = SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!ok) GlobalFree(memory);  // the system took no ownership
  CloseClipboard();
  return ok;
}

const uint8_t* PlatformClipboardGet(size_t* length) {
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
  if (ReadHandle) GlobalUnlock(ReadHandle);
  ReadHandle = nullptr;
  CloseClipboard();
}
