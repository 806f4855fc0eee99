#include "screen/colouring.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "document/cell_layout.h"
#include "document/file_names.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "syntax/languages.h"
#include "syntax/line_states.h"

ColouringValues Colouring;

static LineText ReadDocumentLine(int32_t line) { return {LineBytes(line), LineLength(line)}; }

int32_t ColouringLanguage() { return Colouring.On ? Colouring.Language : -1; }

int32_t DocumentLanguage() {
  std::string_view first(reinterpret_cast<const char*>(LineBytes(0)), static_cast<size_t>(LineLength(0)));
  return DetectLanguage(CurrentFileName, first);
}

void FollowDocument() {
  ColouringValues& c = Colouring;
  LineChanges changes = TakeLineChanges(c.Changes);
  c.ChangedSinceView = std::min(c.ChangedSinceView, changes.FirstLine);
  c.LinesAddedSinceView += changes.LineDelta;
  // A new name, or a new first line (its `#!`), may name a new language.
  if (strcmp(c.FileName, CurrentFileName) == 0 && changes.FirstLine > 0) {
    if (changes.Any()) ForgetStatesFrom(changes.FirstLine);
    return;
  }
  c.ChangedSinceView = 0;
  memcpy(c.FileName, CurrentFileName, sizeof c.FileName);
  int32_t language = DocumentLanguage();
  if (language != c.Language) {
    c.Language = language;
    SetStatesLanguage(language);
  } else {
    ForgetStatesFrom(0);
  }
}

// The colours a laid-out row keeps for each of its cells' bytes (a UTF-8
// character takes up to four).
constexpr int64_t LaidBytesPerCell = 4;

// Lines longer than this are not copied: a row of one is lexed again
// whenever a line above it changed.
constexpr int32_t CopiedLineBytes = 4096;

// Keeps a copy of row `row`'s line in `colours`.
static void CopyRowText(RowColours& colours, size_t row, const uint8_t* bytes, int32_t length) {
  colours.TextAt[row] = colours.Text.size();
  colours.TextLength[row] = length <= CopiedLineBytes ? length : -1;
  if (length <= CopiedLineBytes) colours.Text.insert(colours.Text.end(), bytes, bytes + length);
}

// Whether row `row` of `colours` was made from these bytes.
static bool SameRowText(const RowColours& colours, size_t row, const uint8_t* bytes, int32_t length) {
  return colours.TextLength[row] == length &&
         (length == 0 || memcmp(colours.Text.data() + colours.TextAt[row], bytes, static_cast<size_t>(length)) == 0);
}

// The bytes of `line` whose colours a laid-out row of `columns` cells from
// `left` shows: from the character at its first cell on.
static void LaidRowBytes(int32_t line, int64_t left, int32_t columns, int64_t room, int64_t* first, int64_t* count) {
  int64_t from = std::clamp<int64_t>(left, 0, INT32_MAX), end = std::clamp<int64_t>(left + columns, 0, INT32_MAX);
  int32_t a = std::min(LineByteOfCell(line, static_cast<int32_t>(from)), LineLength(line));
  int32_t b = std::min(LineByteOfCell(line, static_cast<int32_t>(end)), LineLength(line));
  *first = a;
  *count = std::min<int64_t>(b - a + 1, room);
}

void ColourView(bool coloured, int64_t top, int64_t left, int32_t rows, int32_t columns) {
  FollowDocument();
  ColouringValues& c = Colouring;
  ViewColoursValues& view = c.View;
  int32_t language = coloured ? ColouringLanguage() : -1;
  int32_t encoding = static_cast<int32_t>(TextFormat.Encoding);
  // Rows above the lowest changed line keep their colours when the view
  // stands as wide and as far left as it stood, over the same layout.
  bool comparable = view.Valid && view.Language == language && view.Left == left && view.Columns == columns &&
                    view.TabWidth == TextFormat.TabWidth && view.Encoding == encoding;
  int64_t keepBelow = comparable ? c.ChangedSinceView : INT64_MIN;
  // Below the change, a line stands this many lines further down.
  int64_t moved = c.LinesAddedSinceView;
  c.ChangedSinceView = NoLineChanged;
  c.LinesAddedSinceView = 0;
  const RowColours& last = view.Buffers[view.Shown];
  RowColours& now = view.Buffers[view.Shown ^ 1];
  view.Valid = language >= 0;
  view.Language = language;
  view.Left = left;
  view.Columns = columns;
  view.TabWidth = TextFormat.TabWidth;
  view.Encoding = encoding;
  view.Shown ^= 1;
  if (language < 0) return;
  size_t width = static_cast<size_t>(columns) * LaidBytesPerCell, count = static_cast<size_t>(rows);
  now.Top = top;
  now.Rows = rows;
  if (now.Cells.size() < count * width) now.Cells.resize(count * width);
  now.First.resize(count);
  now.Count.resize(count);
  now.Starts.resize(count);
  now.Ends.resize(count);
  now.Coloured.resize(count);
  now.Text.clear();
  now.TextAt.resize(count);
  now.TextLength.resize(count);
  bool known = false;  // whether `state` is the state at the next line's start
  LineState state = StartState;
  for (int32_t j = 0; j < rows; j++) {
    int64_t line = top + j, before = line - last.Top;  // the row the line had
    size_t row = static_cast<size_t>(j), old = static_cast<size_t>(before);
    uint8_t* cells = now.Cells.data() + row * width;
    now.Coloured[row] = 0;
    if (line < 0 || line >= LineCount) continue;
    int32_t at = static_cast<int32_t>(line);
    const uint8_t* bytes = LineBytes(at);
    int32_t length = LineLength(at);
    // Above the change a row keeps its colours as it stands; below it, when
    // its line and the state it starts in are as they were (after a typed
    // key, every row below the typed line).
    bool keep = line < keepBelow && before >= 0 && before < last.Rows && last.Coloured[old];
    if (!keep && comparable && line >= keepBelow) {
      before = line - moved - last.Top;
      old = static_cast<size_t>(before);
      keep = known && before >= 0 && before < last.Rows && last.Coloured[old] && last.Starts[old] == state &&
             SameRowText(last, old, bytes, length);
    }
    if (keep) {
      // Only the cells the row has colours for (past them, undefined).
      int64_t coloured = std::clamp<int64_t>(last.Count[old], 0, static_cast<int64_t>(width));
      memcpy(cells, last.Cells.data() + old * width, static_cast<size_t>(coloured));
      now.Coloured[row] = last.Coloured[old];
      now.First[row] = last.First[old];
      now.Count[row] = last.Count[old];
      now.Starts[row] = last.Starts[old];
      state = now.Ends[row] = last.Ends[old];
      CopyRowText(now, row, bytes, length);
      known = true;
      continue;
    }
    if (!known) state = StateAtLine(at, ReadDocumentLine);
    now.Starts[row] = state;
    CopyRowText(now, row, bytes, length);
    bool laid = !IsDirectRun(bytes, length);
    if (laid) {
      LaidRowBytes(at, left, columns, static_cast<int64_t>(width), &now.First[row], &now.Count[row]);
    } else {
      now.First[row] = left;
      now.Count[row] = columns;
    }
    ClassWindow window{cells, now.First[row], now.First[row] + now.Count[row]};
    state = LexLine(language, bytes, length, state, &window);
    now.Coloured[row] = laid ? 2 : 1;
    now.Ends[row] = state;
    known = true;
  }
}

ViewRow ViewRowColours(int32_t row) {
  const ViewColoursValues& view = Colouring.View;
  const RowColours& shown = view.Buffers[view.Shown];
  if (!view.Valid || row < 0 || row >= shown.Rows || !shown.Coloured[static_cast<size_t>(row)]) return {};
  size_t at = static_cast<size_t>(row);
  const uint8_t* colours = shown.Cells.data() + at * static_cast<size_t>(view.Columns) * LaidBytesPerCell;
  return {colours, shown.First[at], shown.Count[at], shown.Coloured[at] == 2};
}

void ResetColouring() {
  Colouring = {};
  ResetLineStates();
}
