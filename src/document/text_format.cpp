#include "document/text_format.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "document/status_message.h"
#include "document/utf8.h"
#include "platform/front_end.h"
#include "platform/services.h"

TextFormatValues TextFormat;

int32_t SetTabWidth(int64_t width) {
  TextFormat.TabWidth =
      width >= MinTabWidth && width <= MaxTabWidth ? static_cast<int32_t>(width) : DefaultTabWidth;
  return TextFormat.TabWidth;
}

void ResetTextFormat() {
  TextFormat = {};
  TextFormat.DefaultEncoding = PlatformDefaultsToUtf8() ? TextEncoding::Utf8 : TextEncoding::Cp437;
  TextFormat.Encoding = TextFormat.DefaultEncoding;
}

// Whether `text` is `word` (lower case) in any case.
static bool IsWord(const char* text, const char* word) {
  for (; *text && *word; text++, word++)
    if (tolower(static_cast<unsigned char>(*text)) != *word) return false;
  return *text == *word;
}

void ReadTextFormatSettings() {
  char value[32];
  if (PlatformSettingText("encoding", value, sizeof value)) {
    if (IsWord(value, "utf-8") || IsWord(value, "utf8"))
      TextFormat.DefaultEncoding = TextEncoding::Utf8;
    else if (IsWord(value, "cp437"))
      TextFormat.DefaultEncoding = TextEncoding::Cp437;
  }
  if (PlatformSettingText("tabwidth", value, sizeof value)) {
    char* end = nullptr;
    long long width = strtoll(value, &end, 10);
    bool whole = end != value && *end == 0;
    if (SetTabWidth(whole ? width : 0) != width || !whole) {
      char message[96];
      snprintf(message, sizeof message, "yoz.ini: tabwidth=%.20s is not a width from 1 to 16: tabs are %d wide", value,
               DefaultTabWidth);
      ShowStatusMessage(message);
    }
  }
}

TextEncoding EncodingOfText(const uint8_t* bytes, int64_t length) {
  if (!HasNonAscii(bytes, length)) return TextFormat.DefaultEncoding;
  return IsValidUtf8(bytes, length) ? TextEncoding::Utf8 : TextEncoding::Cp437;
}
