// The colours of the document's text: the language its file is in, whether
// colouring is on, and the attributes of the cells of the rows of a view.
#pragma once

#include <cstdint>
#include <vector>

#include "document/file_names.h"
#include "document/line_changes.h"
#include "syntax/lexer.h"

// The colours of the rows of a view.
struct RowColours {
  int64_t Top = 0;
  int32_t Rows = 0;
  // A row's attributes: a cell each from the view's left column, or for a
  // row laid out through the layout (TABs, UTF-8), a byte each from its
  // First byte; RowBytes each.
  std::vector<uint8_t> Cells;
  std::vector<int64_t> First, Count;  // a laid-out row's bytes that have colours
  std::vector<LineState> Starts, Ends;  // the states before and after each row's line
  std::vector<uint8_t> Coloured;        // 0: no colours, 1: a cell each, 2: a byte each
  // A copy of each row's line, Text[TextAt, TextAt + TextLength), so that
  // a row below a change keeps its colours when its line and its start
  // state are as they were; TextLength -1 for a line too long to copy.
  std::vector<uint8_t> Text;
  std::vector<size_t> TextAt;
  std::vector<int32_t> TextLength;
};

// The colours of the last view coloured, kept for the next frame: a row
// whose line and the lines above it did not change keeps its colours, also
// when the view moved up or down.
struct ViewColoursValues {
  bool Valid = false;
  int32_t Language = -1;
  int64_t Left = 0;
  int32_t Columns = 0;
  int32_t TabWidth = 0, Encoding = 0;  // the layout the rows were laid out in
  RowColours Buffers[2];  // the last frame's and the one being made
  int Shown = 0;          // the index of the last frame's
};

struct ColouringValues {
  uint8_t On = 1;  // Alt+C; the `syntax` setting
  // The language of the document, found from its name (and first line).
  int32_t Language = -1;
  char FileName[FileNameBytes] = "";  // the name it was found from
  ChangeReader Changes;  // the document's changes since FollowDocument last asked
  // The lowest line changed since the view was last coloured.
  int32_t ChangedSinceView = 0;
  int32_t LinesAddedSinceView = 0;  // lines now less lines then (below the change, a line moved by this)
  ViewColoursValues View;
};
extern ColouringValues Colouring;

// The language the text is coloured in now: -1 when none, or when
// colouring is off.
int32_t ColouringLanguage();
// The language of the document as its name and first line say now (-1:
// none), whether colouring is on or off.
int32_t DocumentLanguage();
// Catches up with the document: its name, and the lines changed since the
// last call.
void FollowDocument();
// Colours the view's text: `rows` lines from `top`, the cells [left, left +
// columns) of each. With `coloured` false nothing is coloured this frame.
void ColourView(bool coloured, int64_t top, int64_t left, int32_t rows, int32_t columns);
// Row `row`'s colours as ColourView made them: Colours nullptr when the row
// is not coloured; else a cell each from the view's left column (cells past
// the line's end undefined), or with Laid, a byte each of the line's bytes
// [First, First + Count).
struct ViewRow {
  const uint8_t* Colours;
  int64_t First, Count;
  bool Laid;
};
// The colours a laid-out row keeps for each of its cells' bytes (a UTF-8
// character takes up to four).
constexpr int64_t LaidBytesPerCell = 4;
// Called for every row of every frame, so kept inline.
inline ViewRow ViewRowColours(int32_t row) {
  const ViewColoursValues& view = Colouring.View;
  const RowColours& shown = view.Buffers[view.Shown];
  if (!view.Valid || row < 0 || row >= shown.Rows) return {};
  size_t at = static_cast<size_t>(row);
  if (!shown.Coloured[at]) return {};
  const uint8_t* colours = shown.Cells.data() + at * static_cast<size_t>(view.Columns) * LaidBytesPerCell;
  return {colours, shown.First[at], shown.Count[at], shown.Coloured[at] == 2};
}

void ResetColouring();
