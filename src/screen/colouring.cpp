#include "screen/colouring.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "document/file_names.h"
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

void ColourView(bool coloured, int64_t top, int64_t left, int32_t rows, int32_t columns) {
  FollowDocument();
  ColouringValues& c = Colouring;
  ViewColoursValues& view = c.View;
  int32_t language = coloured ? ColouringLanguage() : -1;
  // Rows above the lowest changed line keep their colours when the view
  // stands as wide and as far left as it stood.
  bool comparable = view.Valid && view.Language == language && view.Left == left && view.Columns == columns;
  int64_t keepBelow = comparable ? c.ChangedSinceView : INT64_MIN;
  c.ChangedSinceView = NoLineChanged;
  const RowColours& last = view.Buffers[view.Shown];
  RowColours& now = view.Buffers[view.Shown ^ 1];
  view.Valid = language >= 0;
  view.Language = language;
  view.Left = left;
  view.Columns = columns;
  view.Shown ^= 1;
  if (language < 0) return;
  size_t width = static_cast<size_t>(columns);
  now.Top = top;
  now.Rows = rows;
  if (now.Cells.size() < static_cast<size_t>(rows) * width) now.Cells.resize(static_cast<size_t>(rows) * width);
  now.Ends.resize(static_cast<size_t>(rows));
  now.Coloured.resize(static_cast<size_t>(rows));
  bool known = false;  // whether `state` is the state at the next line's start
  LineState state = StartState;
  for (int32_t j = 0; j < rows; j++) {
    int64_t line = top + j, before = line - last.Top;  // the row the line had
    size_t row = static_cast<size_t>(j);
    uint8_t* cells = now.Cells.data() + row * width;
    bool inside = line >= 0 && line < LineCount;
    now.Coloured[row] = inside;
    if (!inside) continue;
    if (line < keepBelow && before >= 0 && before < last.Rows && last.Coloured[static_cast<size_t>(before)]) {
      memcpy(cells, last.Cells.data() + static_cast<size_t>(before) * width, width);
      state = now.Ends[row] = last.Ends[static_cast<size_t>(before)];
      known = true;
      continue;
    }
    if (!known) state = StateAtLine(static_cast<int32_t>(line), ReadDocumentLine);
    ClassWindow window{cells, left, left + columns};
    state = LexLine(language, LineBytes(static_cast<int32_t>(line)), LineLength(static_cast<int32_t>(line)), state,
                    &window);
    now.Ends[row] = state;
    known = true;
  }
}

const uint8_t* ViewRowColours(int32_t row) {
  const ViewColoursValues& view = Colouring.View;
  const RowColours& shown = view.Buffers[view.Shown];
  if (!view.Valid || row < 0 || row >= shown.Rows || !shown.Coloured[static_cast<size_t>(row)]) return nullptr;
  return shown.Cells.data() + static_cast<size_t>(row) * static_cast<size_t>(view.Columns);
}

void ResetColouring() {
  Colouring = {};
  ResetLineStates();
}
