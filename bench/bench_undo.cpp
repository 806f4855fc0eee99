// Undo of one character typed at line 0 of a 100 MiB document of about 2.5
// million lines, beside the floor of typing it: a move of the whole text by
// one byte and an add of one over every LineTable entry after the first.
// Change all "foo" to "quux" over the 100 MiB Change all document ("foo"
// every few hundred bytes) kept in the history beside the same change kept
// nowhere, and its undo beside the Change all itself.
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
#include "document/history.h"
#include "document/text_search.h"
#include "document/text_store.h"

namespace {

std::vector<uint8_t> Block(256u << 20);

void Floor(benchmark::State& state) {
  FlattenStore();
  for (auto _ : state) {
    InsertOneByteFloor();
    benchmark::ClobberMemory();
  }
}

// The character is typed as a step of its own outside the timing; the undo
// that takes it out again is timed.
void UndoTypedCharacter(benchmark::State& state) {
  CaretState caret;
  bool hasCaret;
  const uint8_t x = 'x';
  for (auto _ : state) {
    state.PauseTiming();
    BeginHistoryStep(caret, false);
    ReplaceInLine(0, 0, 0, {&x, 1});
    EndHistoryStep(caret);
    state.ResumeTiming();
    if (!UndoStep(&caret, &hasCaret)) state.SkipWithError("nothing was undone");
    benchmark::ClobberMemory();
  }
}

// The Change all document in place of the standard one while `run` runs;
// neither change is timed.
template <class Run>
void WithChangeAllDocument(benchmark::State& state, Run run, bool kept = true) {
  MakeChangeAllDocument(100 << 20);
  ClearHistory();
  snprintf(SearchText, SearchTextBytes, "foo");
  snprintf(ChangeText, SearchTextBytes, "quux");
  run();
  if (kept && UndoStepCount() + RedoStepCount() == 0) state.SkipWithError("the history did not keep the change");
  MakeStandardDocument();
  ClearHistory();
}

// Change all as one step of the history.
void ChangeAllAsAStep() {
  CaretState caret;
  BeginHistoryStep(caret, false);
  ChangeAll();
  EndHistoryStep(caret);
}

void ChangeAllKept(benchmark::State& state) {
  WithChangeAllDocument(state, [&] {
    CaretState caret;
    bool hasCaret;
    for (auto _ : state) {
      ChangeAllAsAStep();
      benchmark::ClobberMemory();
      state.PauseTiming();
      UndoStep(&caret, &hasCaret);
      state.ResumeTiming();
    }
  });
}

// The same replacement with nothing kept: what keeping the change costs is
// the difference.
void ChangeAllUnkept(benchmark::State& state) {
  WithChangeAllDocument(state, [&] {
    SearchPattern pattern = MakePattern(reinterpret_cast<const uint8_t*>("foo"), 3, true);
    const uint8_t* quux = reinterpret_cast<const uint8_t*>("quux");
    for (auto _ : state) {
      int64_t replaced = 0;
      ReplaceEveryOccurrenceUnrecorded(pattern, {quux, 4}, &replaced);
      benchmark::ClobberMemory();
      state.PauseTiming();
      if (replaced == 0) state.SkipWithError("nothing was replaced");
      // Back to the text the kept change starts from.
      SearchPattern back = MakePattern(quux, 4, true);
      ReplaceEveryOccurrenceUnrecorded(back, {reinterpret_cast<const uint8_t*>("foo"), 3}, &replaced);
      state.ResumeTiming();
    }
  }, false);
}

void UndoChangeAll(benchmark::State& state) {
  WithChangeAllDocument(state, [&] {
    CaretState caret;
    bool hasCaret;
    for (auto _ : state) {
      state.PauseTiming();
      ChangeAllAsAStep();
      state.ResumeTiming();
      if (!UndoStep(&caret, &hasCaret)) state.SkipWithError("nothing was undone");
      benchmark::ClobberMemory();
    }
  });
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(UndoTypedCharacter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(ChangeAllUnkept)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(ChangeAllKept)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(UndoChangeAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);


}  // namespace

static void Prepare() {
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  MakeStandardDocument();
  ClearHistory();
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"UndoTypedCharacter", "Floor", 1.5},
     {"ChangeAllKept", "ChangeAllUnkept", 1.1},
     {"UndoChangeAll", "ChangeAllKept", 2}},
};
