// The system clipboard through SDL's UTF-8 text: what the user sees in
// CP437 goes out as Unicode, and Unicode comes back in as CP437 (a
// character without a CP437 form as '?'). Lines end in LF on the way out,
// as Linux programs expect; CR LF and LF both end lines on the way in.
#include <cstring>
#include <string>

#include "platform/cp437_unicode.h"
#include "platform/front_end.h"
#include "platform/sdl/keyboard.h"
#include "platform/sdl/shell.h"

static std::string Pasted;  // the CP437 text handed out by PlatformClipboardGet

// Appends the UTF-8 form of `point`.
static void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The editor's bytes as UTF-8: up to the first zero byte, CR LF as LF.
static std::string ToUtf8(const uint8_t* bytes, size_t length) {
  std::string out;
  out.reserve(length + length / 2);
  for (size_t i = 0; i < length && bytes[i]; i++) {
    if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
    AppendUtf8(out, Cp437ToUnicode[bytes[i]]);
  }
  return out;
}

bool PlatformClipboardWrite(size_t length, ClipboardWriter write, const void* context) {
  std::string bytes;
  try {
    bytes.resize(length);
    write(reinterpret_cast<uint8_t*>(bytes.data()), context);
    std::string text = ToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), length);
    bytes.clear();
    bytes.shrink_to_fit();
    return SDL_SetClipboardText(text.c_str()) == 0;
  } catch (const std::bad_alloc&) {
    return false;  // the clipboard keeps its old text
  }
}

bool PlatformClipboardSet(const uint8_t* bytes, size_t length) {
  try {
    return SDL_SetClipboardText(ToUtf8(bytes, length).c_str()) == 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

const uint8_t* PlatformClipboardGet(size_t* length) {
  if (!SDL_HasClipboardText()) return nullptr;
  char* text = SDL_GetClipboardText();
  if (!text) return nullptr;
  size_t size = strlen(text);
  Pasted.clear();
  try {
    Pasted.reserve(size);
    for (size_t at = 0; at < size;) {
      uint32_t point = NextCodePoint(text, size, &at);
      // A line end of LF alone comes in as CR LF, which the editor reads.
      if (point == '\n' && (Pasted.empty() || Pasted.back() != '\r')) Pasted += '\r';
      Pasted += static_cast<char>(UnicodeToCp437(point));
    }
  } catch (const std::bad_alloc&) {
    SDL_free(text);
    return nullptr;
  }
  SDL_free(text);
  if (Pasted.empty()) return nullptr;
  *length = Pasted.size();
  return reinterpret_cast<const uint8_t*>(Pasted.data());
}

void PlatformClipboardRelease() {
  Pasted.clear();
  Pasted.shrink_to_fit();
}
