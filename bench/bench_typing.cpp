// One character typed at line 0 of a 100 MiB document of about 2.5 million
// lines, with the frame's trim of the Cursor's line, beside its floor: a
// move of the whole text by one byte and an add of one over every LineTable
// entry after the first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/frame.h"
#include "c_document.h"
#include "bench_main.h"
#include "document/edit.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/edits.h"

namespace {

std::vector<uint8_t> Block(256u << 20);

// The least that inserting one byte at the start of the text must do.
void Floor(benchmark::State& state) {
  for (auto _ : state) {
    InsertOneByteFloor();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = LineCount;
  state.counters["MiB"] = TextLength() / 1048576.0;
}

// A typed character at line 0, column 0 and the trim that ends the frame.
void TypeAndTrim(benchmark::State& state) {
  for (auto _ : state) {
    Cursor = {0, 0};
    TypeCharacter('x');
    TrimCursorLine();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = LineCount;
  state.counters["MiB"] = TextLength() / 1048576.0;
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(TypeAndTrim)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);


}  // namespace

static void Prepare() {
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  MakeStandardDocument();
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"TypeAndTrim", "Floor", 1.5}},
};
