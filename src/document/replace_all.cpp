// Replacing every occurrence of a pattern. The text moves once: down in one
// sweep from the start when the new text is not longer, up from the end
// when it is; the LineTable entries move with it.
#include <algorithm>
#include <cstring>

#include "document/edit.h"
#include "document/history.h"
#include "document/occurrence_record.h"
#include "document/search_pattern.h"
#include "document/text_change.h"
#include "document/text_store.h"

// A Change all that found nothing still counts as an edit.
static bool NothingReplaced() {
  CountAsEdit();
  return true;
}

// ============================================================ Pieces

// The copies and LineTable steps below run once per occurrence, hundreds of
// thousands of times in a big file: library calls and loops whose length
// varies from one occurrence to the next would cost more than the memory
// traffic itself, so they work in fixed vector steps where that is safe.

#ifdef YOZ_VECTOR_SSE2
static YOZ_FORCE_INLINE __m128i Load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
static YOZ_FORCE_INLINE void Store16(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// The 64 bytes at `from` to `to` (to <= from; they may overlap).
static YOZ_FORCE_INLINE void Move64(uint8_t* to, const uint8_t* from) {
  __m128i a = Load16(from), b = Load16(from + 16), c = Load16(from + 32), d = Load16(from + 48);
  Store16(to, a), Store16(to + 16, b), Store16(to + 32, c), Store16(to + 48, d);
}

// Bit i set where LineTable[first + i] > at, for the eight entries from first.
static YOZ_FORCE_INLINE unsigned EntriesAfter8(int32_t first, int32_t at) {
  const __m128i limit = _mm_set1_epi32(at);
  __m128i a = _mm_cmpgt_epi32(Load16(LineTable + first), limit), b = _mm_cmpgt_epi32(Load16(LineTable + first + 4), limit);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128())));
}

// Adds `by` to the entries from `first` whose bit is set in `mask` (eight).
static YOZ_FORCE_INLINE void AddToEntries8(int32_t first, __m128i maskLow, __m128i maskHigh, int32_t by) {
  const __m128i add = _mm_set1_epi32(by);
  Store16(LineTable + first, _mm_add_epi32(Load16(LineTable + first), _mm_and_si128(maskLow, add)));
  Store16(LineTable + first + 4, _mm_add_epi32(Load16(LineTable + first + 4), _mm_and_si128(maskHigh, add)));
}
#endif

// Subtracts `removed` from the entries from `next` on that are at or before
// `at`; returns the first entry after `at`.
// `entries` is LineCount + 1.
static YOZ_FORCE_INLINE int32_t LowerEntriesUpTo(int32_t next, int32_t at, int32_t removed, [[maybe_unused]] int32_t entries) {
#ifdef YOZ_VECTOR_SSE2
  const __m128i limit = _mm_set1_epi32(at);
  for (; next + 8 <= entries; next += 8) {
    __m128i a = _mm_cmpgt_epi32(Load16(LineTable + next), limit), b = _mm_cmpgt_epi32(Load16(LineTable + next + 4), limit);
    AddToEntries8(next, _mm_andnot_si128(a, _mm_set1_epi32(-1)), _mm_andnot_si128(b, _mm_set1_epi32(-1)), -removed);
    unsigned after = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128())));
    if (after) return next + LowestBit(after);
  }
#endif
  for (; LineTable[next] <= at; next++) LineTable[next] -= removed;
  return next;
}

// The line holding `at`, at or below `line`.
static int32_t LineDownTo(int32_t line, int32_t at) {
#ifdef YOZ_VECTOR_SSE2
  for (; line >= 8; line -= 8) {
    unsigned after = EntriesAfter8(line - 7, at);  // a run of high bits: the entries are in order
    if (after != 0xFF) return line - (8 - LowestBit(after | 0x100));
  }
#endif
  while (LineTable[line] > at) line--;
  return line;
}

// Adds `by` to `count` entries from `first`.
static void RaiseEntries(int32_t first, int32_t count, int32_t by) {
#ifdef YOZ_VECTOR_SSE2
  if (count <= 8 && first + 8 <= LineTableSize) {
    const __m128i n = _mm_set1_epi32(count);
    AddToEntries8(first, _mm_cmpgt_epi32(n, _mm_setr_epi32(0, 1, 2, 3)), _mm_cmpgt_epi32(n, _mm_setr_epi32(4, 5, 6, 7)), by);
    return;
  }
#endif
  int32_t* entry = LineTable + first;  // a local count, so the loop vectorises
  for (int32_t k = count; k > 0; k--) *entry++ += by;
}

// Copies n bytes from `from` up to `to`. With `loose`, the destination lies
// at least 16 bytes above the source, 15 bytes may be read before `from`
// and up to 15 bytes before `to` may be overwritten: they are written again
// later.
static void CopyUp(uint8_t* to, const uint8_t* from, int32_t n, [[maybe_unused]] bool loose) {
#ifdef YOZ_VECTOR_SSE2
  if (loose) {
    for (int32_t i = n; i > 0; i -= 16) Store16(to + i - 16, Load16(from + i - 16));
    return;
  }
#endif
  memmove(to, from, static_cast<size_t>(n));
}

// The new text with 16 bytes of room on each side, for the loose copies.
struct PaddedText {
  uint8_t Bytes[16 + MaxPatternBytes + 16] = {};
  int32_t Length = 0;
  const uint8_t* Start() const { return Bytes + 16; }
};

static PaddedText Padded(ByteRun text) {
  PaddedText padded;
  padded.Length = std::min(text.Length, MaxPatternBytes);
  if (padded.Length) memcpy(padded.Bytes + 16, text.Bytes, static_cast<size_t>(padded.Length));
  return padded;
}

// ============================================================ Not longer

// One sweep from the start finds the occurrences and writes the new text
// as it goes, 64 bytes at a time, a little behind where it reads.
// Occurrences that overlap pair up from the left: the search goes on after
// the replaced one.

namespace {
// The bytes before Write are final; the text from Read on is still to be
// looked at.
struct Sweep {
  uint8_t* Store;
  const SearchPattern* Pattern;
  PaddedText Text;
  int32_t Read = 0, Write = 0;  // Write <= Read
  int32_t Next = 1;             // the first LineTable entry not yet moved
  int64_t Taken = 0;            // occurrences replaced
  OccurrenceRecord* Record;     // takes their offsets, when there is one
};
}  // namespace

// Moves past the occurrence at `at` when it lies within one line, leaving
// Write where its new text goes; false when it runs past its line's end.
static bool TakeOccurrence(Sweep& sweep, int32_t at) {
  sweep.Next = LowerEntriesUpTo(sweep.Next, at, sweep.Read - sweep.Write, LineCount + 1);
  if (at + sweep.Pattern->Length > LineTable[sweep.Next]) return false;
  sweep.Write += at - sweep.Read;
  sweep.Read = at + sweep.Pattern->Length;
  sweep.Taken++;
  AppendOccurrence(sweep.Record, at, sweep.Store);
  return true;
}

#ifdef YOZ_VECTOR_SSE2
// Blocks of 64 starts, from Read up to `lastBlock`, for a sweep that writes
// at least 64 bytes behind what it still reads. A block is copied whole at
// once and again after each occurrence, from the occurrence's end; what is
// copied past the next occurrence is written over by its new text later.
// The state stays in registers: the stores may alias anything in memory.
static void FarBlocks(Sweep& sweep, const PatternEnds& ends, int32_t lastBlock) {
  const SearchPattern& pattern = *sweep.Pattern;
  const int32_t s = pattern.Length, t = sweep.Text.Length, entries = LineCount + 1;
  const PaddedText text = sweep.Text;
  uint8_t* const store = sweep.Store;
  OccurrenceRecord* const record = sweep.Record;
  int32_t read = sweep.Read, write = sweep.Write, next = sweep.Next;
  int64_t taken = 0;
  // The blocks follow each other 64 bytes apart whatever is found in them,
  // so that their loads do not wait for the occurrences before them; an
  // occurrence that runs into the next block leaves Read inside it.
  for (int32_t block = read; block <= lastBlock; block += 64) {
    uint64_t mask = CandidateMask64(ends, store + block);
    const int32_t skip = read - block;  // the starts taken by an occurrence
    mask = skip >= 64 ? 0 : mask & (~uint64_t{0} << skip);
    Move64(store + write, store + read);
    for (; mask; mask &= mask - 1) {
      int32_t at = block + LowestBit(mask);
      if (at < read || !MatchesBetweenEnds(pattern, store + at)) continue;
      next = LowerEntriesUpTo(next, at, read - write, entries);
      if (at + s > LineTable[next]) continue;  // runs past its line's end
      write += at - read;
      for (int32_t i = 0; i < t; i += 16) Store16(store + write + i, Load16(text.Start() + i));
      write += t;
      read = at + s;
      taken++;
      AppendOccurrence(record, at, store);
      Move64(store + write, store + read);
    }
    const int32_t rest = std::max(0, block + 64 - read);
    write += rest;
    read += rest;
  }
  sweep.Read = read, sweep.Write = write, sweep.Next = next;
  sweep.Taken += taken;
}

// One block while the sweep writes less than 64 bytes behind what it reads
// (its start): exact moves.
static void NearBlock(Sweep& sweep, const PatternEnds& ends) {
  uint8_t* const store = sweep.Store;
  const int32_t block = sweep.Read;
  uint64_t mask = CandidateMask64(ends, store + block);
  for (; mask; mask &= mask - 1) {
    int32_t at = block + LowestBit(mask);
    if (at < sweep.Read || !MatchesBetweenEnds(*sweep.Pattern, store + at)) continue;
    int32_t read = sweep.Read, write = sweep.Write;
    if (!TakeOccurrence(sweep, at)) continue;
    if (write != read) memmove(store + write, store + read, static_cast<size_t>(at - read));
    if (sweep.Text.Length) memcpy(store + sweep.Write, sweep.Text.Start(), static_cast<size_t>(sweep.Text.Length));
    sweep.Write += sweep.Text.Length;
  }
  if (sweep.Read < block + 64) {
    int32_t n = block + 64 - sweep.Read;
    if (sweep.Write != sweep.Read) memmove(store + sweep.Write, store + sweep.Read, static_cast<size_t>(n));
    sweep.Write += n;
    sweep.Read = block + 64;
  }
}
#endif

// Sweeps the text from `first`, where the first occurrence may begin.
static int64_t ReplaceNotLonger(const SearchPattern& pattern, ByteRun text, int32_t first, OccurrenceRecord* record) {
  Sweep sweep{TextStore, &pattern, Padded(text), first, first, first ? LineOfOffset(first) + 1 : 1, 0, record};
  const int32_t s = pattern.Length, total = TextLength();
#ifdef YOZ_VECTOR_SSE2
  const PatternEnds ends = EndsOf(pattern);
  // While the last-byte test of the block's last start stays in the text.
  const int32_t lastBlock = total - 63 - s;
  while (sweep.Read <= lastBlock) {
    if (sweep.Read - sweep.Write < 64)
      NearBlock(sweep, ends);
    else
      FarBlocks(sweep, ends, lastBlock);
  }
#endif
  // The last bytes one at a time; writing at or behind where it reads, a
  // forward copy is safe.
  while (sweep.Read < total) {
    int32_t at = sweep.Read, write = sweep.Write;
    if (at + s <= total && PatternMatchesAt(pattern, sweep.Store + at) && TakeOccurrence(sweep, at)) {
      if (sweep.Text.Length) memcpy(sweep.Store + write, sweep.Text.Start(), static_cast<size_t>(sweep.Text.Length));
      sweep.Write = write + sweep.Text.Length;
      continue;
    }
    sweep.Store[sweep.Write++] = sweep.Store[sweep.Read++];
  }
  const int32_t removed = total - sweep.Write;
  int32_t* entry = LineTable + sweep.Next;  // a local count, so the loop vectorises
  for (int32_t k = LineCount + 1 - sweep.Next; k > 0; k--) *entry++ -= removed;
  return sweep.Taken;
}

// ============================================================ Longer

namespace {
// An occurrence and the line holding it.
struct Occurrence {
  int32_t At, Line;
};
}  // namespace

// Walks the occurrences from the end of the text to its start, taking them
// from the right within each line, and passes each to `visit`. The
// LineTable entries above the line of the occurrence just visited may have
// been changed by `visit`; the walk reads only those below.
template <class Visit>
static void WalkOccurrencesBackward(const SearchPattern& pattern, Visit visit) {
  const uint8_t* store = TextStore;
  const int32_t s = pattern.Length;
  int32_t limit = TextLength();    // occurrences end at or before this
  int32_t line = LineCount - 1;    // the line of the last occurrence
  int32_t lineEnd = TextLength();  // where it ended before any change
  // The start `at` (whose first and last bytes match, at + s <= limit).
  auto consider = [&](int32_t at) {
    if (!MatchesBetweenEnds(pattern, store + at)) return;
    if (LineTable[line] > at) {
      line = LineDownTo(line, at);
      lineEnd = LineTable[line + 1];
    }
    if (at + s > lineEnd) return;  // runs past its line's end
    visit(Occurrence{at, line});
    limit = at;
  };
  int32_t high = limit - s;  // the highest start not yet tried
#ifdef YOZ_VECTOR_SSE2
  const PatternEnds ends = EndsOf(pattern);
  // The blocks follow each other 64 bytes apart whatever is found in them,
  // so that their loads do not wait for the occurrences after them; starts
  // that an occurrence has taken are skipped by the limit.
  for (; high >= 63; high -= 64) {
    const int32_t block = high - 63;
    for (uint64_t mask = CandidateMask64(ends, store + block); mask;) {
      int bit = HighestBit(mask);
      mask &= ~(uint64_t{1} << bit);
      if (block + bit + s <= limit) consider(block + bit);
    }
  }
#endif
  for (; high >= 0; high--)
    if (high + s <= limit && pattern.Bytes[0] == (pattern.FoldCase ? FoldByte(store[high]) : store[high]) &&
        pattern.Bytes[s - 1] == (pattern.FoldCase ? FoldByte(store[high + s - 1]) : store[high + s - 1]))
      consider(high);
}

namespace {
// The rewrite from the end: the bytes from Moved on are in place, and the
// LineTable entries above Done.
struct Growth {
  uint8_t* Store;
  PaddedText Text;
  int32_t PatternLength, Grow;
  int32_t Shift;  // how far the bytes before Moved still have to go
  int32_t Moved, Done;
  OccurrenceRecord* Record;  // takes the offsets, last first, when there is one
};
}  // namespace

static void GrowOccurrence(Growth& g, Occurrence occurrence) {
  RaiseEntries(occurrence.Line + 1, g.Done - occurrence.Line, g.Shift);
  g.Done = occurrence.Line;
  const int32_t at = occurrence.At, after = at + g.PatternLength;
  AppendOccurrence(g.Record, at, g.Store);
  // Loose copies stay 16 bytes above what is not yet read, and read no
  // byte before the store.
  CopyUp(g.Store + after + g.Shift, g.Store + after, g.Moved - after, g.Shift >= 16 && after >= 16);
  g.Shift -= g.Grow;
  CopyUp(g.Store + at + g.Shift, g.Text.Start(), g.Text.Length, g.Shift >= 16);
  g.Moved = at;
}

// A counting walk from the end gives where the text will end; then every
// byte moves once, from the end towards the start. The counting walk keeps
// the occurrences' starts at the top of the free room while they leave room
// for the grown text below them, so that the second pass need not find them
// again (their lines it finds again: four bytes an occurrence fewer to keep).
// `kept`: the change is kept for undo, `byOccurrences` by its occurrences.
static bool ReplaceLonger(const SearchPattern& pattern, ByteRun text, int64_t* replaced, bool kept,
                          bool byOccurrences) {
  const int32_t grow = text.Length - pattern.Length, total = TextLength();
  uint8_t* const top = TextStore + TextCapacity;
  int64_t count = 0;
  bool allKept = true;
  int32_t firstLine = 0, lastLine = 0;
  WalkOccurrencesBackward(pattern, [&](Occurrence occurrence) {
    if (count == 0) lastLine = occurrence.Line;
    firstLine = occurrence.Line;
    count++;
    allKept = allKept && total + count * (grow + int64_t{sizeof(int32_t)}) <= TextCapacity;
    if (allKept) memcpy(top - count * int64_t{sizeof(int32_t)}, &occurrence.At, sizeof(int32_t));
  });
  if (count == 0) return NothingReplaced();
  if (!RoomForEdit(count * grow, 0)) return false;
  *replaced = count;
  OccurrenceRecord* record = nullptr;
  if (kept && !byOccurrences) {
    BeginChange(firstLine, lastLine - firstLine + 1);
  } else {
    if (kept) record = BeginOccurrenceChange(pattern.Bytes, pattern.Length, text.Bytes, text.Length, pattern.FoldCase);
    BeginUnrecordedChange(firstLine);
  }
  Growth g{TextStore, Padded(text), pattern.Length, grow, static_cast<int32_t>(count * grow), total, LineCount, record};
  if (allKept) {
    // Only the starts were kept: each one's line is found again going down
    // from the last, over entries the rewrite has not raised yet.
    for (int64_t k = 1; k <= count; k++) {
      int32_t at;
      memcpy(&at, top - k * int64_t{sizeof(int32_t)}, sizeof at);
      GrowOccurrence(g, Occurrence{at, LineDownTo(g.Done, at)});
    }
  } else {
    WalkOccurrencesBackward(pattern, [&](Occurrence occurrence) { GrowOccurrence(g, occurrence); });
  }
  if (record) MarkFalling(*record);
  EndOccurrenceChange(record);
  return true;
}

// A Change all is kept in the history by its occurrences when no line
// break is replaced or put in and the new text is not empty (an emptied
// occurrence at a line's end could not be told from one at the next line's
// start); otherwise by the lines it touches.
static bool RecordedByOccurrences(const SearchPattern& pattern, ByteRun text) {
  auto hasBreak = [](const uint8_t* bytes, int32_t length) {
    return memchr(bytes, '\r', static_cast<size_t>(length)) || memchr(bytes, '\n', static_cast<size_t>(length));
  };
  return text.Length > 0 && !hasBreak(pattern.Bytes, pattern.Length) && !hasBreak(text.Bytes, text.Length) &&
         HistoryTakesOccurrences();
}

// `record`: kept for undo, by the occurrences when that can be done.
static bool ReplaceAll(const SearchPattern& pattern, ByteRun text, int64_t* replaced, bool record) {
  FlattenStore();
  int64_t ignored;
  if (!replaced) replaced = &ignored;
  *replaced = 0;
  if (pattern.Length <= 0) return NothingReplaced();
  text.Length = std::min(text.Length, MaxPatternBytes);
  const bool byOccurrences = record && RecordedByOccurrences(pattern, text);
  if (text.Length > pattern.Length) return ReplaceLonger(pattern, text, replaced, record, byOccurrences);
  const uint8_t *begin = TextStore, *end = TextStore + TextLength();
  const uint8_t* first = FindPatternForward(pattern, begin, end);
  if (!first) return NothingReplaced();
  OccurrenceRecord* occurrences = nullptr;
  int32_t top = LineOfOffset(static_cast<int32_t>(first - begin));
  if (record && !byOccurrences) {
    // Every line that changes lies from the first match's to the last's.
    const uint8_t* last = FindPatternBackward(pattern, begin, end);
    BeginChange(top, LineOfOffset(static_cast<int32_t>(last - begin)) - top + 1);
  } else {
    if (record)
      occurrences = BeginOccurrenceChange(pattern.Bytes, pattern.Length, text.Bytes, text.Length, pattern.FoldCase);
    BeginUnrecordedChange(top);
  }
  *replaced = ReplaceNotLonger(pattern, text, static_cast<int32_t>(first - begin), occurrences);
  EndOccurrenceChange(occurrences);
  return true;
}

bool ReplaceEveryOccurrence(const SearchPattern& pattern, ByteRun text, int64_t* replaced) {
  return ReplaceAll(pattern, text, replaced, true);
}

bool ReplaceEveryOccurrenceUnrecorded(const SearchPattern& pattern, ByteRun text, int64_t* replaced) {
  return ReplaceAll(pattern, text, replaced, false);
}

// ============================================================ Chosen occurrences

// Each LineTable entry after `first` moves by `grow` for every occurrence
// that starts before it (no occurrence crosses a line start).
static void ShiftEntries(int32_t first, const int32_t* offsets, int64_t count, int32_t grow) {
  int64_t before = 0;
  for (int32_t j = first + 1; j <= LineCount; j++) {
    while (before < count && offsets[before] < LineTable[j]) before++;
    LineTable[j] += static_cast<int32_t>(before * grow);
  }
}

bool ReplaceOccurrencesAt(const int32_t* offsets, int64_t count, int32_t length, ByteRun text) {
  if (count <= 0) return NothingReplaced();
  FlattenStore();
  const int32_t grow = text.Length - length, total = TextLength();
  if (!RoomForEdit(count * grow, 0)) return false;
  const int32_t first = LineOfOffset(offsets[0]);
  BeginChange(first, LineOfOffset(offsets[count - 1]) - first + 1);
  uint8_t* store = TextStore;
  if (grow <= 0) {
    // Down from the first occurrence: every byte moves once, towards the start.
    int32_t read = offsets[0], write = offsets[0];
    for (int64_t k = 0; k < count; k++) {
      int32_t at = offsets[k];
      memmove(store + write, store + read, static_cast<size_t>(at - read));
      write += at - read;
      memcpy(store + write, text.Bytes, static_cast<size_t>(text.Length));
      write += text.Length;
      read = at + length;
    }
    memmove(store + write, store + read, static_cast<size_t>(total - read));
  } else {
    // Up from the end: the bytes after an occurrence move by the growth of
    // it and of every occurrence before it.
    int32_t end = total;
    for (int64_t k = count - 1; k >= 0; k--) {
      int32_t at = offsets[k], after = at + length;
      int64_t shift = (k + 1) * int64_t{grow};
      memmove(store + after + shift, store + after, static_cast<size_t>(end - after));
      memcpy(store + at + shift - grow, text.Bytes, static_cast<size_t>(text.Length));
      end = at;
    }
  }
  ShiftEntries(first, offsets, count, grow);
  return true;
}
