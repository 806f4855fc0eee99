#include "dialogs/panel_rows.h"

#include "platform/cp437_unicode.h"

int32_t RowAfterSpace(PanelComposer& panel, const std::string& cells) {
  int32_t first = panel.Length() + 3;  // a space, the frame's side and a space
  panel.Row(" " + cells);
  return first;
}

// The length of the UTF-8 sequence a lead byte starts and the smallest code
// point it may carry; 0 for a byte that starts none.
static int SequenceLength(uint8_t lead, char32_t* smallest) {
  if (lead >= 0xC2 && lead <= 0xDF) return *smallest = 0x80, 2;
  if (lead >= 0xE0 && lead <= 0xEF) return *smallest = 0x800, 3;
  if (lead >= 0xF0 && lead <= 0xF4) return *smallest = 0x10000, 4;
  return 0;
}

constexpr char32_t EscapedByte = 0xDC80;

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out += lead;
      i++;
      continue;
    }
    char32_t smallest = 0;
    int length = SequenceLength(lead, &smallest);
    char32_t code = length ? lead & (0x7F >> length) : 0;
    bool valid = length && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; k++) {
      uint8_t next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    valid = valid && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (valid) {
      out += code;
      i += static_cast<size_t>(length);
    } else {
      out += EscapedByte + (lead & 0x7F);
      i++;
    }
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c >= EscapedByte && c < EscapedByte + 0x80) {
      out += static_cast<char>(0x80 + (c - EscapedByte));
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

uint8_t ShownAs(char32_t code) {
  if (code == 0 || code == '\n' || code == '\r' || (code >= 0xD800 && code <= 0xDFFF)) return '?';
  return UnicodeToCp437(code);
}

std::string ShownText(const std::string& utf8) {
  std::string out;
  for (char32_t c : DecodeUtf8(utf8)) out += static_cast<char>(ShownAs(c));
  return out;
}
