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
  // stands where it stood.
  int64_t keepBelow = view.Valid && view.Language == language && view.Top == top && view.Left == left &&
                              view.Rows == rows && view.Columns == columns
                          ? c.ChangedSinceView
                          : INT64_MIN;
  c.ChangedSinceView = NoLineChanged;
  view = {language >= 0, language, top, left, rows, columns, std::move(view.Cells), std::move(view.Ends),
          std::move(view.Coloured)};
  if (language < 0) return;
  size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  if (view.Cells.size() < cells) view.Cells.resize(cells);
  view.Ends.resize(static_cast<size_t>(rows));
  view.Coloured.resize(static_cast<size_t>(rows));
  bool known = false;  // whether `state` is the state at the next line's start
  LineState state = StartState;
  for (int32_t j = 0; j < rows; j++) {
    int64_t line = top + j;
    bool inside = line >= 0 && line < LineCount;
    if (inside && line < keepBelow && view.Coloured[static_cast<size_t>(j)]) {
      state = view.Ends[static_cast<size_t>(j)];
      known = true;
      continue;
    }
    view.Coloured[static_cast<size_t>(j)] = inside;
    if (!inside) continue;
    if (!known) state = StateAtLine(static_cast<int32_t>(line), ReadDocumentLine);
    ClassWindow window{view.Cells.data() + static_cast<size_t>(j) * static_cast<size_t>(columns), left, left + columns};
    state = LexLine(language, LineBytes(static_cast<int32_t>(line)), LineLength(static_cast<int32_t>(line)), state,
                    &window);
    view.Ends[static_cast<size_t>(j)] = state;
    known = true;
  }
}

const uint8_t* ViewRowColours(int32_t row) {
  const ViewColoursValues& view = Colouring.View;
  if (!view.Valid || row < 0 || row >= view.Rows || !view.Coloured[static_cast<size_t>(row)]) return nullptr;
  return view.Cells.data() + static_cast<size_t>(row) * static_cast<size_t>(view.Columns);
}

void ResetColouring() {
  Colouring = {};
  ResetLineStates();
}
