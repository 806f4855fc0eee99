#include "screen/colouring.h"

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
  // A new name, or a new first line (its `#!`), may name a new language.
  if (strcmp(c.FileName, CurrentFileName) == 0 && changes.FirstLine > 0) {
    if (changes.Any()) ForgetStatesFrom(changes.FirstLine);
    return;
  }
  memcpy(c.FileName, CurrentFileName, sizeof c.FileName);
  int32_t language = DocumentLanguage();
  if (language != c.Language) {
    c.Language = language;
    SetStatesLanguage(language);
  } else {
    ForgetStatesFrom(0);
  }
}

LineState ColourStateAt(int32_t line) { return StateAtLine(line, ReadDocumentLine); }

LineState ColourLine(int32_t line, LineState state, int64_t left, int64_t count, uint8_t* cells) {
  ClassWindow window{cells, left, left + count};
  return LexLine(Colouring.Language, LineBytes(line), LineLength(line), state, &window);
}

void ResetColouring() {
  Colouring = {};
  ResetLineStates();
}
