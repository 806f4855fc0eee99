#include "document/occurrence_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "document/text_store.h"

OccurrenceRecord* NewOccurrenceRecord(const uint8_t* before, int32_t beforeLength, const uint8_t* after,
                                      int32_t afterLength, bool spellings) {
  OccurrenceRecord* record = new (std::nothrow) OccurrenceRecord;
  if (!record) return nullptr;
  record->Spellings = spellings;
  try {
    record->Before.assign(before, before + beforeLength);
    record->After.assign(after, after + afterLength);
  } catch (const std::bad_alloc&) {
    delete record;
    return nullptr;
  }
  return record;
}

void FreeOccurrenceRecord(OccurrenceRecord* record) {
  if (!record) return;
  for (int32_t* chunk : record->Chunks) free(chunk);
  for (uint8_t* chunk : record->SpellingChunks) free(chunk);
  delete record;
}

bool GrowOccurrenceRecord(OccurrenceRecord& record) {
  if (record.Failed) return false;
  constexpr int32_t entries = OccurrenceRecord::ChunkEntries;
  int32_t* chunk = static_cast<int32_t*>(malloc(sizeof(int32_t) * entries));
  uint8_t* spellings = record.Spellings ? static_cast<uint8_t*>(malloc(entries)) : nullptr;
  bool kept = chunk && (spellings || !record.Spellings);
  if (kept) {
    try {
      record.Chunks.reserve(record.Chunks.size() + 1);
      record.SpellingChunks.reserve(record.SpellingChunks.size() + 1);
      record.Chunks.push_back(chunk);
      if (spellings) record.SpellingChunks.push_back(spellings);
    } catch (const std::bad_alloc&) {
      kept = false;
    }
  }
  if (!kept) {
    free(chunk);
    free(spellings);
    record.Failed = true;
    return false;
  }
  record.Next = chunk;
  record.End = chunk + entries;
  record.NextSpelling = spellings;
  return true;
}

uint8_t FindSpelling(OccurrenceRecord& record, const uint8_t* held) {
  const size_t length = record.Before.size(), known = length ? record.SpellingTable.size() / length : 0;
  for (size_t i = 0; i < known; i++)
    if (memcmp(record.SpellingTable.data() + i * length, held, length) == 0)
      return static_cast<uint8_t>(i);
  if (known == 256) {
    record.Failed = true;
    return 0;
  }
  try {
    record.SpellingTable.insert(record.SpellingTable.end(), held, held + length);
  } catch (const std::bad_alloc&) {
    record.Failed = true;
    return 0;
  }
  return static_cast<uint8_t>(known);
}

int64_t OccurrenceCount(const OccurrenceRecord& record) { return record.Count; }

int64_t OccurrenceRecordBytes(const OccurrenceRecord& record) {
  // The offsets kept, not the room reserved for them: pages never written
  // cost no memory.
  return static_cast<int64_t>(sizeof record) + OccurrenceCount(record) * 4 +
         (record.Spellings ? OccurrenceCount(record) : 0) +
         static_cast<int64_t>(record.Chunks.size() * 2 * sizeof(void*) + record.Before.size() + record.After.size() +
                              record.SpellingTable.size());
}

// Where occurrence `k` (counted from the start of the text) is kept: the
// offsets are kept in the order they came.
static int64_t Slot(const OccurrenceRecord& record, int64_t k) {
  return record.Falling ? OccurrenceCount(record) - 1 - k : k;
}

// The offset of occurrence `k`.
static int32_t OffsetAt(const OccurrenceRecord& record, int64_t k) {
  int64_t slot = Slot(record, k);
  return record.Chunks[static_cast<size_t>(slot / OccurrenceRecord::ChunkEntries)][slot % OccurrenceRecord::ChunkEntries];
}

// The spelling number of occurrence `k`.
static uint8_t SpellingAt(const OccurrenceRecord& record, int64_t k) {
  int64_t slot = Slot(record, k);
  return record.SpellingChunks[static_cast<size_t>(slot / OccurrenceRecord::ChunkEntries)]
                              [slot % OccurrenceRecord::ChunkEntries];
}

// Bytes each occurrence holds now, and holds in the other state.
static int32_t HeldNow(const OccurrenceRecord& record) {
  return static_cast<int32_t>(record.AfterState ? record.After.size() : record.Before.size());
}
static int32_t HeldOther(const OccurrenceRecord& record) {
  return static_cast<int32_t>(record.AfterState ? record.Before.size() : record.After.size());
}

// The bytes occurrence k gets in the other state.
static const uint8_t* BytesFor(OccurrenceRecord& record, int64_t k) {
  if (!record.AfterState) return record.After.data();
  if (!record.Spellings) return record.Before.data();
  return record.SpellingTable.data() + SpellingAt(record, k) * record.Before.size();
}

int64_t OtherStateLength(const OccurrenceRecord& record, int64_t textLength) {
  return textLength + OccurrenceCount(record) * (HeldOther(record) - HeldNow(record));
}

// Where occurrence k begins in the state the document holds: the offsets
// are kept as they were before the change.
static int64_t StartNow(const OccurrenceRecord& record, int32_t offset, int64_t k) {
  int64_t shift = record.AfterState ? static_cast<int64_t>(record.After.size()) - static_cast<int64_t>(record.Before.size()) : 0;
  return offset + k * shift;
}

bool OccurrencesFitText(const OccurrenceRecord& record, int64_t textLength) {
  int64_t count = OccurrenceCount(record);
  if (count == 0) return true;
  int64_t last = StartNow(record, OffsetAt(record, count - 1), count - 1);
  return OffsetAt(record, 0) >= 0 && last + HeldNow(record) <= textLength;
}

// Adds `shift` times the occurrences that begin before each line start to
// it: occurrences lie within lines, so a line start moves by the change of
// every occurrence before it.
static void MoveLineStarts(OccurrenceRecord& record, int32_t shift) {
  int64_t count = OccurrenceCount(record), k = 0;
  for (int32_t line = 1; line <= LineCount; line++) {
    int64_t start = LineTable[line];
    while (k < count && StartNow(record, OffsetAt(record, k), k) < start) k++;
    LineTable[line] = static_cast<int32_t>(start + k * shift);
  }
}

void SwapOccurrences(OccurrenceRecord& record) {
  FlattenStore();
  const int64_t count = OccurrenceCount(record);
  const int32_t now = HeldNow(record), other = HeldOther(record), shift = other - now;
  const int64_t total = TextLength();
  uint8_t* const store = TextStore;
  // The line starts are moved first: they are read in the state held now.
  MoveLineStarts(record, shift);
  if (shift <= 0) {
    // Down, from the start: every byte lands at or before where it was.
    int64_t read = 0, write = 0;
    for (int64_t k = 0; k < count; k++) {
      int64_t at = StartNow(record, OffsetAt(record, k), k);
      if (at > read && write != read) memmove(store + write, store + read, static_cast<size_t>(at - read));
      write += at - read;
      if (other) memcpy(store + write, BytesFor(record, k), static_cast<size_t>(other));
      write += other;
      read = at + now;
    }
    if (total > read && write != read) memmove(store + write, store + read, static_cast<size_t>(total - read));
  } else {
    // Up, from the end: every byte lands at or after where it was.
    int64_t read = total, write = total + count * shift;
    for (int64_t k = count - 1; k >= 0; k--) {
      int64_t at = StartNow(record, OffsetAt(record, k), k), after = at + now;
      write -= read - after;
      if (read > after) memmove(store + write, store + after, static_cast<size_t>(read - after));
      write -= other;
      memcpy(store + write, BytesFor(record, k), static_cast<size_t>(other));
      read = at;
    }
  }
  record.AfterState = !record.AfterState;
}

int32_t FirstOccurrenceLine(const OccurrenceRecord& record) {
  return OccurrenceCount(record) ? LineOfOffset(OffsetAt(record, 0)) : 0;
}
