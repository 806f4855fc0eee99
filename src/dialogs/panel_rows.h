// The rows of the editor's own message and file panels, and the character
// conversions their texts need.
#pragma once

#include <cstdint>
#include <string>

#include "screen/panel_composer.h"

// Adds a row of CP437 cells after one space to `panel` (see
// PanelComposer::Row) and returns the byte index of its first cell.
int32_t RowAfterSpace(PanelComposer& panel, const std::string& cells);

// UTF-8 as code points; a byte that is not part of a valid sequence becomes
// U+DC80 + byte, so that any name survives the way back.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);
// The CP437 byte a code point is shown as: '?' when CP437 has none, and for
// the bytes that would break a panel row (0, line feed, carriage return).
uint8_t ShownAs(char32_t code);
// A UTF-8 text as the cells that show it.
std::string ShownText(const std::string& utf8);
