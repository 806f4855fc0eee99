// The occurrences one Change all replaced, kept for undo and redo instead of
// the lines around them: where each began before the change, the bytes it
// held and the bytes put in its place (each of those once; a search that
// ignores case also keeps the bytes of each occurrence that held another
// spelling than the first). From either
// state the other is made again with one move of the text. An occurrence
// lies within one line and neither text holds a line break, so the lines
// stay as many as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct OccurrenceRecord {
  static constexpr int32_t ChunkEntries = 16384;
  std::vector<int32_t*> Chunks;   // full but for the last
  int32_t* Next = nullptr;        // where the next offset goes
  int32_t* End = nullptr;         // the end of the last chunk
  bool Failed = false;            // an offset could not be kept
  bool AfterState = true;         // the document holds the new bytes
  bool Falling = false;           // the offsets were kept from the text's end
  int64_t Count = 0;              // offsets kept
  std::vector<uint8_t> Before, After;  // the bytes each occurrence held, and holds after
  // With case ignored each occurrence keeps which spelling it held: a byte
  // per occurrence (chunks beside the offsets' chunks) naming one of the
  // spellings met, Before.size() bytes each, at most 256 of them.
  bool Spellings = false;
  std::vector<uint8_t*> SpellingChunks;
  uint8_t* NextSpelling = nullptr;
  std::vector<uint8_t> SpellingTable;
};

// A record for replacing `before` by `after`; nullptr without memory.
// `spellings`: the occurrences may be spelt otherwise than `before` (case
// ignored); each one's bytes are then read where it lies when it is taken.
OccurrenceRecord* NewOccurrenceRecord(const uint8_t* before, int32_t beforeLength, const uint8_t* after,
                                      int32_t afterLength, bool spellings);
void FreeOccurrenceRecord(OccurrenceRecord* record);

// Makes room for more offsets; false (and Failed set) without memory.
bool GrowOccurrenceRecord(OccurrenceRecord& record);
// The number of the spelling at `held`, added to the table when new (Failed
// set when the table is full or memory short).
uint8_t FindSpelling(OccurrenceRecord& record, const uint8_t* held);

// The number of the spelling at `held`: mostly one of the few met before.
inline uint8_t SpellingOf(OccurrenceRecord& record, const uint8_t* held) {
  const size_t length = record.Before.size(), known = record.SpellingTable.size();
  // Loops rather than memcmp: the patterns are short and a call would cost
  // more than the compare.
  for (size_t start = 0, number = 0; start < known; start += length, number++) {
    const uint8_t* spelling = record.SpellingTable.data() + start;
    size_t i = 0;
    while (i < length && spelling[i] == held[i]) i++;
    if (i == length) return static_cast<uint8_t>(number);
  }
  return FindSpelling(record, held);
}

// Keeps the offset of one replaced occurrence, in the text before the
// change (`store` is the text, still holding the occurrence's bytes).
// Offsets come in order, all rising or all falling (then MarkFalling says
// so once all are in).
inline void AppendOccurrence(OccurrenceRecord* record, int32_t offset, const uint8_t* store) {
  if (!record || (record->Next == record->End && !GrowOccurrenceRecord(*record))) return;
  if (record->Spellings) *record->NextSpelling++ = SpellingOf(*record, store + offset);
  *record->Next++ = offset;
  record->Count++;
}
// The offsets came falling: they are read from the last kept to the first.
inline void MarkFalling(OccurrenceRecord& record) { record.Falling = true; }

int64_t OccurrenceCount(const OccurrenceRecord& record);
// The memory the record holds, for the history's bound.
int64_t OccurrenceRecordBytes(const OccurrenceRecord& record);
// The text's length once the document is turned into the other state.
int64_t OtherStateLength(const OccurrenceRecord& record, int64_t textLength);
// Whether the record fits a text of `textLength` bytes in the state the
// record says the document holds: every occurrence lies inside it.
bool OccurrencesFitText(const OccurrenceRecord& record, int64_t textLength);
// Turns the document into the other state: every occurrence's bytes
// replaced, the text moved once, the line starts moved with it. The caller
// has checked that the other state fits the store.
void SwapOccurrences(OccurrenceRecord& record);
// The line of the first occurrence (0 when there is none): no line above it
// changes in a swap.
int32_t FirstOccurrenceLine(const OccurrenceRecord& record);
