// Change all and a find that fails over a 100 MiB document of about 2.5
// million lines with "foo" every few hundred bytes, each beside its floor
// from the same run: for Change all a move of the whole text by one byte
// and an add over every LineTable entry; for the find a memchr of a byte
// that is not there over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/frame.h"
#include "dialogs/find.h"
#include "c_document.h"
#include "bench_main.h"
#include "document/edit.h"
#include "document/text_store.h"
#include "editing/cursor.h"

namespace {

std::vector<uint8_t> Block(256u << 20);
std::vector<uint8_t> SavedText;
std::vector<int32_t> SavedTable;
int32_t SavedCount = 0;

void MakeDocument() {
  MakeChangeAllDocument(100 << 20);
  SavedText.assign(TextStore, TextStore + TextLength());
  SavedCount = LineCount;
  SavedTable.assign(LineTable, LineTable + LineCount + 1);
}

void RestoreDocument() {
  memcpy(TextStore, SavedText.data(), SavedText.size());
  memcpy(LineTable, SavedTable.data(), SavedTable.size() * sizeof(int32_t));
  LineCount = SavedCount;
}

void Counters(benchmark::State& state) {
  state.counters["lines"] = LineCount;
  state.counters["MiB"] = TextLength() / 1048576.0;
}

// The least a rewrite of the text must do: move it once, add to every
// LineTable entry once.
void ChangeFloor(benchmark::State& state) {
  for (auto _ : state) {
    InsertOneByteFloor();
    benchmark::ClobberMemory();
    state.PauseTiming();
    RestoreDocument();
    state.ResumeTiming();
  }
  Counters(state);
}

// `change` is the whole-document pass (All at the first question) or All
// later in a walk with the exact option, which lists the occurrences first.
void ChangeAllTo(benchmark::State& state, const char* to, bool (*change)()) {
  snprintf(SearchText, SearchTextBytes, "foo");
  snprintf(ChangeText, SearchTextBytes, "%s", to);
  int32_t before = TextLength();
  for (auto _ : state) {
    if (!change()) state.SkipWithError("refused");
    benchmark::ClobberMemory();
    state.PauseTiming();
    if (TextLength() == before) state.SkipWithError("nothing changed");
    RestoreDocument();
    state.ResumeTiming();
  }
  Counters(state);
}
void ChangeAllLonger(benchmark::State& state) { ChangeAllTo(state, "quux", ChangeEveryOccurrence); }
void ChangeAllShorter(benchmark::State& state) { ChangeAllTo(state, "x", ChangeEveryOccurrence); }

// The walk stands on the text's start and has not wrapped: the rest is all.
bool ChangeTheRest() {
  Find = {.ExactMatch = true, .Occurrence = {0, 0}, .WalkEnd = 0, .FirstQuestion = false};
  return ChangeAll();
}
void ChangeRestLonger(benchmark::State& state) { ChangeAllTo(state, "quux", ChangeTheRest); }
void ChangeRestShorter(benchmark::State& state) { ChangeAllTo(state, "x", ChangeTheRest); }

// The memory-bandwidth floor of a scan: a byte that never occurs.
void FindFloor(benchmark::State& state) {
  for (auto _ : state) {
    const void* hit = memchr(TextStore, 0x01, static_cast<size_t>(TextLength()));
    benchmark::DoNotOptimize(hit);
  }
  Counters(state);
}

// A folded find of a text that is nowhere: the whole document and the
// starting line once more.
void FindAbsent(benchmark::State& state) {
  snprintf(SearchText, SearchTextBytes, "quuxz");
  Find.ExactMatch = false;
  for (auto _ : state) {
    Cursor = {0, 0};
    if (FindNext() == 0) state.SkipWithError("found");
    benchmark::ClobberMemory();
  }
  Counters(state);
}

BENCHMARK(ChangeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(ChangeAllLonger)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(ChangeAllShorter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(ChangeRestLonger)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(ChangeRestShorter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(FindFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);
BENCHMARK(FindAbsent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);


}  // namespace

static void Prepare() {
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  MakeDocument();
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"ChangeAllLonger", "ChangeFloor", 2},
     {"ChangeAllShorter", "ChangeFloor", 2},
     {"ChangeRestLonger", "ChangeFloor", 8},
     {"ChangeRestShorter", "ChangeFloor", 8},
     {"FindAbsent", "FindFloor", 3}},
};
