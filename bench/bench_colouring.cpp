// The colourer on the 100 MiB C-like document in a full-HD window: the first
// frame at its end with no line-start state known (as after Ctrl+End in a
// file just opened, or after a change at its top), beside the same frame
// uncoloured; a typed key near the end, then its frame, coloured and not;
// and a Change all over the whole document, then the frame at its end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "app/frame.h"
#include "bench_main.h"
#include "c_document.h"
#include "document/edit.h"
#include "document/file_names.h"
#include "document/text_search.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "screen/colouring.h"
#include "screen/render.h"
#include "screen/viewport.h"
#include "syntax/line_states.h"

namespace {

std::vector<uint8_t> Block(256u << 20);

void ShowTheEnd(const char* name) {
  snprintf(CurrentFileName, sizeof CurrentFileName, "%s", name);
  Input.ClientWidth = 1920;
  Input.ClientHeight = 1080;
  Cursor = {LineCount - 1, 0};
  ViewOrigin = {0, (LineCount - 40) << 8};
  DrawAndPresentFrame();
}

// The frame at the end with every state forgotten.
void FirstFrameAtTheEnd(benchmark::State& state, const char* name) {
  ShowTheEnd(name);
  for (auto _ : state) {
    // Nothing known: no line-start state, no row's colours.
    ForgetStatesFrom(0);
    Colouring.View.Valid = false;
    ForgetDrawnFrame();
    DrawAndPresentFrame();
    benchmark::ClobberMemory();
  }
}
void ColouredFirstFrameAtTheEnd(benchmark::State& state) { FirstFrameAtTheEnd(state, "big.c"); }
void UncolouredFirstFrameAtTheEnd(benchmark::State& state) { FirstFrameAtTheEnd(state, "big.txt"); }

// A byte typed into a line near the end and taken out again, each with its
// frame: the states above it stay known.
void KeyAndFrame(benchmark::State& state, const char* name) {
  ShowTheEnd(name);
  const uint8_t x = 'x';
  int32_t line = LineCount - 20;
  for (auto _ : state) {
    if (!ReplaceInLine(line, 4, 0, {&x, 1})) abort();
    DrawAndPresentFrame();
    ReplaceInLine(line, 4, 1, {nullptr, 0});
    DrawAndPresentFrame();
    benchmark::ClobberMemory();
  }
}
void ColouredKeyAndFrame(benchmark::State& state) { KeyAndFrame(state, "big.c"); }
void UncolouredKeyAndFrame(benchmark::State& state) { KeyAndFrame(state, "big.txt"); }

// Change all over the whole document ("total" to "summa" and back, one
// change a turn), then the frame at its end: every state below the first
// change is forgotten and made again.
void ChangeAllAndFrame(benchmark::State& state, const char* name) {
  ShowTheEnd(name);
  const uint8_t* words[2] = {reinterpret_cast<const uint8_t*>("total"), reinterpret_cast<const uint8_t*>("summa")};
  int turn = 0;
  for (auto _ : state) {
    SearchPattern pattern = MakePattern(words[turn], 5, false);
    int64_t replaced = 0;
    ReplaceEveryOccurrenceUnrecorded(pattern, {words[turn ^ 1], 5}, &replaced);
    if (replaced == 0) state.SkipWithError("nothing was replaced");
    turn ^= 1;
    DrawAndPresentFrame();
    benchmark::ClobberMemory();
  }
}
void ColouredChangeAllAndFrame(benchmark::State& state) { ChangeAllAndFrame(state, "big.c"); }
void UncolouredChangeAllAndFrame(benchmark::State& state) { ChangeAllAndFrame(state, "big.txt"); }

}  // namespace

BENCHMARK(UncolouredChangeAllAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3);
BENCHMARK(ColouredChangeAllAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3);
BENCHMARK(UncolouredFirstFrameAtTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(ColouredFirstFrameAtTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(UncolouredKeyAndFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000)->Repetitions(5);
BENCHMARK(ColouredKeyAndFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000)->Repetitions(5);

static void Prepare() {
  DeleteFramebuffer();
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  BuildFontTables();
  MakeStandardDocument();
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"ColouredKeyAndFrame", "UncolouredKeyAndFrame", 1.1}},
};
