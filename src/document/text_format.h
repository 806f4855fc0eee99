// How the document's bytes are read and laid out: its encoding and the
// distance between tab stops. Loading sets the encoding (and F11 flips it);
// the tab width comes from the settings file.
#pragma once

#include <cstdint>

enum class TextEncoding : uint8_t {
  Cp437,  // 8-bit: every byte is one character of code page 437
  Utf8,   // every character is its UTF-8 sequence
};

constexpr int32_t MinTabWidth = 1, MaxTabWidth = 16, DefaultTabWidth = 8;

struct TextFormatValues {
  TextEncoding Encoding = TextEncoding::Cp437;
  int32_t TabWidth = DefaultTabWidth;  // MinTabWidth .. MaxTabWidth
  // What new documents and files of plain ASCII are: the settings file's
  // "encoding", else the platform's habit.
  TextEncoding DefaultEncoding = TextEncoding::Cp437;
};
extern TextFormatValues TextFormat;

// Sets the tab width from a settings value; one outside 1 .. 16 keeps the
// default. Returns the width now in use.
int32_t SetTabWidth(int64_t width);

void ResetTextFormat();
// Takes "encoding" (utf-8 or cp437) and "tabwidth" from the settings file;
// a key missing or not understood keeps the default.
void ReadTextFormatSettings();
// The encoding a load gives `length` bytes of text: UTF-8 when they are
// valid UTF-8 with at least one character beyond ASCII, CP437 when they are
// not valid UTF-8, else (plain ASCII) the default.
TextEncoding EncodingOfText(const uint8_t* bytes, int64_t length);
