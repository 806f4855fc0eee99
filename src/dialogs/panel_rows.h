// Building the text of the editor's own message and file panels row by
// row, and the character conversions their texts need.
#pragma once

#include <cstdint>
#include <string>

// A framed panel text: " ╔═…═╗ " edges, " ╟─…─╢ " dividers and " ║ … ║ "
// rows, each `Interior` cells between the frame's sides.
struct FramedPanel {
  explicit FramedPanel(int32_t interior) : Interior(interior) {}
  int32_t Interior;
  std::string Text;

  void Edge(bool top);
  void Divider();
  // A row of CP437 cells after one space, cut or padded with spaces to fill
  // the interior; a carriage return marks the next cell as a hot key and
  // takes none. Returns the byte index of the row's first cell.
  int32_t Row(const std::string& cells);
};

// UTF-8 as code points; a byte that is not part of a valid sequence becomes
// U+DC80 + byte, so that any name survives the way back.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);
// The CP437 byte a code point is shown as: '?' when CP437 has none, and for
// the bytes that would break a panel row (0, line feed, carriage return).
uint8_t ShownAs(char32_t code);
// A UTF-8 text as the cells that show it.
std::string ShownText(const std::string& utf8);
