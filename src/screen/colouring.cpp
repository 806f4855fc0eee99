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

// Sizes `colours` for `rows` rows of `width` colour bytes each.
static void SizeRows(RowColours& colours, int64_t top, int32_t rows, size_t width) {
  size_t count = static_cast<size_t>(rows);
  colours.Top = top;
  colours.Rows = rows;
  if (colours.Cells.size() < count * width) colours.Cells.resize(count * width);
  colours.First.resize(count);
  colours.Count.resize(count);
  colours.Starts.resize(count);
  colours.Ends.resize(count);
  colours.Coloured.resize(count);
  colours.Text.clear();
  colours.TextAt.resize(count);
  colours.TextLength.resize(count);
}

// Lexes `line` into row `row` of `colours` from the state `state` at its
// start; the state at its end.
static LineState LexRow(RowColours& colours, size_t row, int32_t line, LineState state, int32_t language, int64_t left,
                        int32_t columns, size_t width) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line);
  colours.Starts[row] = state;
  CopyRowText(colours, row, bytes, length);
  bool laid = !IsDirectRun(bytes, length);
  if (laid) {
    LaidRowBytes(line, left, columns, static_cast<int64_t>(width), &colours.First[row], &colours.Count[row]);
  } else {
    colours.First[row] = left;
    colours.Count[row] = columns;
  }
  ClassWindow window{colours.Cells.data() + row * width, colours.First[row], colours.First[row] + colours.Count[row]};
  state = LexLine(language, bytes, length, state, &window);
  colours.Coloured[row] = laid ? 2 : 1;
  colours.Ends[row] = state;
  return state;
}

// Row copies that have piled up in the shown rows' Text before a frame
// makes them anew.
constexpr size_t PiledTextBytes = 1 << 20;

// The frame over the rows of the frame before, where the view stands as it
// stood and no line came or went: the rows above the change stay as they
// are, and one below it is lexed again only when its line or its start
// state differ. Nothing is copied; a row lexed again keeps its new copy at
// the end of Text.
static void ColourRowsInPlace(RowColours& shown, int64_t keepBelow, int32_t language, int64_t left, int32_t columns,
                              size_t width) {
  int64_t first = std::max<int64_t>(keepBelow - shown.Top, 0);
  if (first >= shown.Rows) return;
  bool known = first > 0 && shown.Coloured[static_cast<size_t>(first - 1)];
  LineState state = known ? shown.Ends[static_cast<size_t>(first - 1)] : StartState;
  for (int64_t j = first; j < shown.Rows; j++) {
    int64_t line = shown.Top + j;
    size_t row = static_cast<size_t>(j);
    if (line < 0 || line >= LineCount) {
      shown.Coloured[row] = 0;
      continue;
    }
    int32_t at = static_cast<int32_t>(line);
    if (known && shown.Coloured[row] && shown.Starts[row] == state &&
        SameRowText(shown, row, LineBytes(at), LineLength(at))) {
      state = shown.Ends[row];
      continue;
    }
    if (!known) state = StateAtLine(at, ReadDocumentLine);
    state = LexRow(shown, row, at, state, language, left, columns, width);
    known = true;
  }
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
  size_t width = static_cast<size_t>(columns) * LaidBytesPerCell;
  RowColours& shown = view.Buffers[view.Shown];
  // After a typed key, or a frame with no change at all.
  if (comparable && moved == 0 && shown.Top == top && shown.Rows == rows && shown.Text.size() < PiledTextBytes) {
    ColourRowsInPlace(shown, keepBelow, language, left, columns, width);
    return;
  }
  const RowColours& last = shown;
  RowColours& now = view.Buffers[view.Shown ^ 1];
  view.Valid = language >= 0;
  view.Language = language;
  view.Left = left;
  view.Columns = columns;
  view.TabWidth = TextFormat.TabWidth;
  view.Encoding = encoding;
  view.Shown ^= 1;
  if (language < 0) return;
  SizeRows(now, top, rows, width);
  bool known = false;  // whether `state` is the state at the next line's start
  LineState state = StartState;
  for (int32_t j = 0; j < rows; j++) {
    int64_t line = top + j, before = line - last.Top;  // the row the line had
    size_t row = static_cast<size_t>(j), old = static_cast<size_t>(before);
    now.Coloured[row] = 0;
    if (line < 0 || line >= LineCount) continue;
    int32_t at = static_cast<int32_t>(line);
    const uint8_t* bytes = LineBytes(at);
    int32_t length = LineLength(at);
    // Above the change a row keeps its colours as it stands; below it, when
    // its line and the state it starts in are as they were (after Enter,
    // every row below the new line).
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
      memcpy(now.Cells.data() + row * width, last.Cells.data() + old * width, static_cast<size_t>(coloured));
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
    state = LexRow(now, row, at, state, language, left, columns, width);
    known = true;
  }
}

void ResetColouring() {
  Colouring = {};
  ResetLineStates();
}
