#include "dialogs/find.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/status_message.h"
#include "document/text_search.h"
#include "document/text_store.h"
#include "screen/refusal_boxes.h"

char SearchText[SearchTextBytes];
char ChangeText[SearchTextBytes];
FindValues Find;

static const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
static int32_t Length(const char* text) { return static_cast<int32_t>(strnlen(text, SearchTextBytes - 1)); }

// Letters and digits make words; every other byte separates them.
static bool IsWordByte(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Whether the n bytes at `offset` lie within one line and, with the exact
// option, stand as a whole word in it.
static bool Counts(int32_t offset, int32_t n) {
  int32_t line = LineOfOffset(offset);
  int32_t start = LineStart(line), end = LineStart(line + 1);
  if (offset + n > end) return false;
  if (!Find.ExactMatch) return true;
  const uint8_t* text = TextBytes();
  if (offset > start && IsWordByte(text[offset - 1])) return false;
  return !(offset + n < end && IsWordByte(text[offset + n]));
}

// The first occurrence that starts at or after `from` and ends at or
// before `to` (text offsets), or -1.
static int32_t FirstOccurrence(const SearchPattern& pattern, int32_t from, int32_t to) {
  const uint8_t *text = TextBytes(), *end = text + to;
  for (const uint8_t* p = text + from; const uint8_t* q = FindPatternForward(pattern, p, end); p = q + 1) {
    int32_t at = static_cast<int32_t>(q - text);
    if (Counts(at, pattern.Length)) return at;
  }
  return -1;
}

// The last occurrence that starts at or after `from` and ends at or before
// `to`, or -1.
static int32_t LastOccurrence(const SearchPattern& pattern, int32_t from, int32_t to) {
  const uint8_t *text = TextBytes(), *begin = text + from;
  for (const uint8_t* end = text + to; const uint8_t* q = FindPatternBackward(pattern, begin, end);
       end = q + pattern.Length - 1) {
    int32_t at = static_cast<int32_t>(q - text);
    if (Counts(at, pattern.Length)) return at;
  }
  return -1;
}

static SearchPattern CurrentPattern() {
  return MakePattern(Bytes(SearchText), Length(SearchText), !Find.ExactMatch);
}

// The Cursor goes to the occurrence at `offset`, which becomes the fixed
// Highlight.
static void GoToOccurrence(int32_t offset, int32_t n) {
  int32_t line = LineOfOffset(offset), byte = offset - LineStart(line);
  PutCursor(line, LineCellOfByte(line, byte));
  Find.Occurrence = Cursor;
  TextPosition end = {line, LineCellOfByte(line, byte + n)};
  SetHighlight({.Anchor = Cursor, .End = end, .State = HighlightFixed, .ColumnBlock = 0});
}

// The text offset of cell `column` in `line`, no further than the line's
// end.
static int32_t OffsetOf(int32_t line, int64_t column) {
  int32_t cell = static_cast<int32_t>(std::clamp<int64_t>(column, 0, INT32_MAX));
  return LineStart(line) + std::min(LineByteOfCell(line, cell), LineLength(line));
}

// Nothing found is said on the status line.
static int NotFound() {
  // Room for the whole search text; the status line cuts what it cannot show.
  char message[SearchTextBytes + 16];
  snprintf(message, sizeof message, "Not found: %s", SearchText);
  ShowStatusMessage(message);
  return -1;
}

int FindNextFrom(int32_t line, int64_t column) {
  SearchPattern pattern = CurrentPattern();
  if (pattern.Length == 0) return -1;
  // From the start column to the end of the text, then from the top round
  // to the end of the starting line, which is searched once more in full.
  int32_t at = FirstOccurrence(pattern, OffsetOf(line, column), TextLength());
  if (at < 0) at = FirstOccurrence(pattern, 0, LineStart(line + 1));
  if (at < 0) return NotFound();
  GoToOccurrence(at, pattern.Length);
  return 0;
}

int FindNext() {
  LaidChar here = LineCharAtCell(Cursor.Line, Cursor.Column);
  return FindNextFrom(Cursor.Line, int64_t{here.Cell} + here.Cells);
}

int FindPrevious() {
  SearchPattern pattern = CurrentPattern();
  if (pattern.Length == 0) return -1;
  // Ending before the Cursor column, back to the start of the text, then
  // from the end round to the start of the Cursor's line.
  int32_t at = LastOccurrence(pattern, 0, OffsetOf(Cursor.Line, Cursor.Column));
  if (at < 0) at = LastOccurrence(pattern, LineStart(Cursor.Line), TextLength());
  if (at < 0) return NotFound();
  GoToOccurrence(at, pattern.Length);
  return 0;
}

int BeginChangeWalk() {
  Find.ChangeStart = Cursor;
  Find.Changed = 0;
  Find.WalkEnd = OffsetOf(Cursor.Line, int64_t{Cursor.Column} + 1);
  Find.FirstQuestion = true;
  return FindNext();
}

bool ChangeOccurrence() {
  SearchPattern pattern = CurrentPattern();
  TextPosition at = Find.Occurrence;
  // The occurrence must still be there (nothing edits the text meanwhile).
  if (pattern.Length == 0 || at.Line < 0 || at.Line >= LineCount || at.Column < 0) return false;
  int32_t byte = LineByteOfCell(at.Line, at.Column);
  if (int64_t{byte} + pattern.Length > LineLength(at.Line) || !PatternMatchesAt(pattern, LineBytes(at.Line) + byte))
    return false;
  int32_t c = Length(ChangeText), offset = LineStart(at.Line) + byte;
  bool changed = ReplaceInLine(at.Line, byte, pattern.Length, {Bytes(ChangeText), c});
  ShowRefusals();
  if (!changed) return false;
  // A change before the walk's end moves it with the text.
  if (offset < Find.WalkEnd) Find.WalkEnd += c - pattern.Length;
  Find.ChangedEnd = LineCellOfByte(at.Line, byte + c);
  PutCursor(at.Line, LineCellOfByte(at.Line, byte + c - 1));
  Find.Changed++;
  return true;
}

// The occurrences the walk would still visit from the one at `from`, each
// after the one before it: on to the end of the text and, when the walk has
// not wrapped round yet, from the top up to where it began.
static std::vector<int32_t> RestOfTheWalk(const SearchPattern& pattern, int32_t from) {
  std::vector<int32_t> rest;
  auto take = [&](int32_t begin, int32_t firstBeyond, int32_t to) {
    for (int32_t at = FirstOccurrence(pattern, begin, to); at >= 0 && at < firstBeyond;
         at = FirstOccurrence(pattern, at + pattern.Length, to))
      rest.push_back(at);
  };
  const int32_t end = Find.WalkEnd, total = TextLength();
  if (from >= end) take(0, end, from);  // not wrapped yet: the top is still to come
  take(from, from < end ? end : total, total);
  return rest;
}

bool ChangeEveryOccurrence() {
  SearchPattern pattern = MakePattern(Bytes(SearchText), Length(SearchText), true);
  int64_t replaced = 0;
  bool changed = ReplaceEveryOccurrence(pattern, {Bytes(ChangeText), Length(ChangeText)}, &replaced);
  ShowRefusals();
  if (!changed) return false;
  Find.Changed += replaced;
  return true;
}

bool ChangeAll() {
  if (Find.FirstQuestion && !Find.ExactMatch) return ChangeEveryOccurrence();
  SearchPattern pattern = CurrentPattern();
  TextPosition at = Find.Occurrence;
  if (pattern.Length == 0 || at.Line < 0 || at.Line >= LineCount) return false;
  std::vector<int32_t> rest;
  try {
    rest = RestOfTheWalk(pattern, OffsetOf(at.Line, at.Column));
  } catch (const std::bad_alloc&) {
    ShowStatusMessage("Nothing changed: not enough memory to list the occurrences");
    return false;
  }
  ByteRun text = {Bytes(ChangeText), Length(ChangeText)};
  if (!ReplaceOccurrencesAt(rest.data(), static_cast<int64_t>(rest.size()), pattern.Length, text)) return false;
  Find.Changed += static_cast<int64_t>(rest.size());
  return true;
}

void ResetFindState() {
  SearchText[0] = ChangeText[0] = 0;
  Find = {};
}
