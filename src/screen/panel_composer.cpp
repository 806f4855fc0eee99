#include "screen/panel_composer.h"

#include <algorithm>
#include <cstring>
#include <string>

// CP437 frame characters.
constexpr char DoubleVertical = '\xBA', SingleVertical = '\xB3';
constexpr char DoubleHorizontal = '\xCD', SingleHorizontal = '\xC4';
constexpr char TopLeft = '\xC9', TopCross = '\xD1', TopRight = '\xBB';
constexpr char RuleLeft = '\xC7', RuleCross = '\xC5', RuleRight = '\xB6';
constexpr char BottomLeft = '\xC8', BottomCross = '\xCF', BottomRight = '\xBC';
constexpr char HotKeyMark = '\r';

PanelComposer::PanelComposer(int32_t interior) : PanelComposer({interior}) {}

PanelComposer::PanelComposer(std::initializer_list<int32_t> columns) {
  for (int32_t width : columns) {
    if (ColumnCount_ == MaxColumns) break;
    Columns_[ColumnCount_++] = std::max(width, 0);
  }
}

void PanelComposer::Append(std::string_view row) {
  size_t bytes = row.size() + 3;  // the spaces on either side and the line feed
  if (Length_ + bytes > PanelBufferBytes - 1) {
    Overflowed_ = true;
    return;
  }
  char* out = Text_ + Length_;
  *out++ = ' ';
  out = std::copy(row.begin(), row.end(), out);
  *out++ = ' ';
  *out++ = '\n';
  *out = 0;
  Length_ += static_cast<int32_t>(bytes);
}

void PanelComposer::Edge(char left, char fill, char cross, char right) {
  std::string row(1, left);
  for (int32_t i = 0; i < ColumnCount_; i++) {
    if (i > 0) row += cross;
    row.append(static_cast<size_t>(Columns_[i]), fill);
  }
  row += right;
  Append(row);
}

void PanelComposer::Top() { Edge(TopLeft, DoubleHorizontal, TopCross, TopRight); }
void PanelComposer::Rule() { Edge(RuleLeft, SingleHorizontal, RuleCross, RuleRight); }
void PanelComposer::Bottom() { Edge(BottomLeft, DoubleHorizontal, BottomCross, BottomRight); }

// The cells `text` takes: every byte but the hot-key marks.
static int32_t CellsOf(std::string_view text) {
  return static_cast<int32_t>(text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), HotKeyMark)));
}

// Appends the first `width` cells of `text` to `row`, padded with spaces;
// a hot-key mark whose character is cut off goes with it.
static void AppendCells(std::string& row, std::string_view text, int32_t width) {
  int32_t cells = 0;
  for (char c : text) {
    if (cells == width) break;
    row += c;
    if (c != HotKeyMark) cells++;
  }
  row.append(static_cast<size_t>(width - cells), ' ');
}

void PanelComposer::Row(std::initializer_list<std::string_view> cells) {
  std::string row(1, DoubleVertical);
  const std::string_view* text = cells.begin();
  for (int32_t i = 0; i < ColumnCount_; i++) {
    if (i > 0) row += SingleVertical;
    AppendCells(row, text != cells.end() ? *text++ : std::string_view(), Columns_[i]);
  }
  row += DoubleVertical;
  Append(row);
}

void PanelComposer::MarkedRow(std::string_view text, char mark) {
  int32_t width = ColumnCount_ > 0 ? Columns_[0] : 0;
  if (CellsOf(text) <= width || width == 0) return Row(text);
  std::string row(1, DoubleVertical);
  AppendCells(row, text, width - 1);
  row += mark;
  row += DoubleVertical;
  Append(row);
}

void PanelComposer::Note(std::string_view text) { Append(text); }
