// Composing the text of a framed panel row by row, for ShowPanel. Every row
// of the frame is one space, the frame's left side, the interior cells, its
// right side, one space and a line feed. The interior may be split into
// columns parted by single vertical lines. In a row's text a '\r' marks the
// next character as a hot key and takes no cell.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "screen/panel.h"

class PanelComposer {
 public:
  static constexpr int32_t MaxColumns = 4;

  // A panel of one column `interior` cells wide.
  explicit PanelComposer(int32_t interior);
  // A panel of columns of these widths, left to right (at most MaxColumns;
  // those beyond are dropped), parted by single vertical lines.
  explicit PanelComposer(std::initializer_list<int32_t> columns);

  // The double-line top and bottom edges and a single-line rule across the
  // panel; the column lines cross each of them.
  void Top();
  void Rule();
  void Bottom();
  // A row of one text per column, each padded with spaces to its column's
  // width or cut to it. Columns without a text stay blank.
  void Row(std::initializer_list<std::string_view> cells);
  void Row(std::string_view text) { Row({text}); }
  // A one-column row whose text, when too long for the row, is cut one cell
  // earlier and ends with `mark` instead.
  void MarkedRow(std::string_view text, char mark);
  // A row outside the frame, above or below it: one space, the text, one
  // space.
  void Note(std::string_view text);

  // The panel text so far, always terminated.
  const char* Text() const { return Text_; }
  // Its bytes so far: the byte index where the next row starts.
  int32_t Length() const { return Length_; }
  // Whether a row was left out because the panel text had no room for it
  // (PanelBufferBytes with the terminator).
  bool Overflowed() const { return Overflowed_; }

 private:
  // Appends `row` (without the leading space and the trailing space and
  // line feed) whole, or not at all when it does not fit.
  void Append(std::string_view row);
  void Edge(char left, char fill, char cross, char right);

  int32_t Columns_[MaxColumns] = {};
  int32_t ColumnCount_ = 0;
  char Text_[PanelBufferBytes] = {};
  int32_t Length_ = 0;
  bool Overflowed_ = false;
};
