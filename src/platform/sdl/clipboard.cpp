// The system clipboard through SDL's UTF-8 text. Text from a UTF-8
// document goes out as it is; CP437 text goes out as the Unicode of its
// characters and comes back in as CP437 (a character without a CP437 form
// as '?', counted). Lines end in LF on the way out, as Linux programs
// expect; CR LF, CR and LF all end lines on the way in.
#include <cstring>
#include <string>

#include "platform/cp437_unicode.h"
#include "platform/front_end.h"
#include "platform/sdl/shell.h"

static std::string Pasted;  // the text handed out by PlatformClipboardGet

// The editor's text as UTF-8: up to the first zero byte, CR LF as LF.
static std::string ToUtf8(const uint8_t* bytes, size_t length, ClipboardEncoding kind) {
  std::string out;
  out.reserve(kind == ClipboardEncoding::Utf8 ? length : length + length / 2);
  uint8_t code[4];
  for (size_t i = 0; i < length && bytes[i]; i++) {
    if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
    if (kind == ClipboardEncoding::Utf8 || bytes[i] < 0x80)
      out += static_cast<char>(bytes[i]);
    else
      out.append(reinterpret_cast<const char*>(code), WriteUtf8(Cp437ToUnicode[bytes[i]], code));
  }
  return out;
}

bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context, ClipboardEncoding kind) {
  std::string bytes;
  try {
    bytes.resize(length);
    write(reinterpret_cast<uint8_t*>(bytes.data()), context);
    std::string text = ToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), length, kind);
    bytes.clear();
    bytes.shrink_to_fit();
    return SDL_SetClipboardText(text.c_str()) == 0;
  } catch (const std::bad_alloc&) {
    return false;  // the clipboard keeps its old text
  }
}

bool PlatformClipboardSet(const uint8_t* bytes, size_t length, ClipboardEncoding kind) {
  try {
    return SDL_SetClipboardText(ToUtf8(bytes, length, kind).c_str()) == 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

const uint8_t* PlatformClipboardGet(size_t* length, ClipboardEncoding kind, size_t* unmapped) {
  if (!SDL_HasClipboardText()) return nullptr;
  char* text = SDL_GetClipboardText();
  if (!text) return nullptr;
  size_t size = strlen(text), count = 0;
  try {
    Pasted.assign(text, size);
    if (kind == ClipboardEncoding::Cp437)
      Pasted.resize(Utf8ToCp437(reinterpret_cast<const uint8_t*>(text), size,
                                reinterpret_cast<uint8_t*>(Pasted.data()), &count));
  } catch (const std::bad_alloc&) {
    SDL_free(text);
    return nullptr;
  }
  SDL_free(text);
  if (Pasted.empty()) return nullptr;
  if (unmapped) *unmapped = count;
  *length = Pasted.size();
  return reinterpret_cast<const uint8_t*>(Pasted.data());
}

void PlatformClipboardRelease() {
  Pasted.clear();
  Pasted.shrink_to_fit();
}
