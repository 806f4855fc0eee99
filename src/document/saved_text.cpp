#include "document/saved_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/text_store.h"

namespace {
struct SavedTextValues {
  bool Tried = false;  // the saved text was seen: it has a fingerprint unless too large
  bool Known = false;  // the fingerprint below was taken
  int32_t Length = 0, Lines = 0;
  uint64_t Hash = 0;
  bool Matched = true;  // the text matched it when last asked
};
}  // namespace

static SavedTextValues SavedText;

// The largest text that gets a fingerprint: comparing takes about a
// millisecond for 4 MiB, and a key in overtype mode compares after every
// step. A larger text stays modified from its first change until saved.
constexpr int32_t LargestFingerprinted = 16 << 20;

// Four independent lanes of multiply and shift, eight bytes a step each, so
// that a 100 MiB text takes a few milliseconds; a changed word always
// changes its lane, as every step is one to one.
static uint64_t HashBytes(const uint8_t* bytes, size_t count, uint64_t seed) {
  constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  auto mix = [](uint64_t lane, uint64_t word) {
    lane = (lane ^ word) * Multiplier;
    return lane ^ (lane >> 29);
  };
  uint64_t lanes[4] = {seed, seed ^ 1, seed ^ 2, seed ^ 3};
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    uint64_t words[4];
    memcpy(words, bytes + i, sizeof words);
    for (int k = 0; k < 4; k++) lanes[k] = mix(lanes[k], words[k]);
  }
  for (; i < count; i++) lanes[0] = mix(lanes[0], bytes[i]);
  uint64_t hash = count;
  for (uint64_t lane : lanes) hash = mix(hash, lane);
  return hash;
}

// Over the bytes and where each line starts.
static uint64_t HashNow() {
  uint64_t hash = HashBytes(TextBytes(), static_cast<size_t>(TextLength()), 0);
  auto starts = reinterpret_cast<const uint8_t*>(&LineTable[1]);
  return HashBytes(starts, sizeof(int32_t) * static_cast<size_t>(LineCount), hash);
}

void KeepSavedFingerprint() {
  if (SavedText.Tried) return;
  SavedText.Tried = true;
  if (TextLength() <= LargestFingerprinted) SavedText = {true, true, TextLength(), LineCount, HashNow(), true};
}

void ForgetSavedFingerprint() { SavedText = {}; }

bool TextMatchesSaved() {
  SavedTextValues& s = SavedText;
  // The sizes first: mostly they tell already.
  s.Matched = s.Known && s.Length == TextLength() && s.Lines == LineCount && s.Hash == HashNow();
  return s.Matched;
}

bool TextCameBackToSaved() {
  bool before = SavedText.Matched;
  return TextMatchesSaved() && !before;
}
