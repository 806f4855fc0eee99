// One character typed at line 0 of a 100 MiB document of about 2.5 million
// lines, with the frame's trim of the Cursor's line, beside the floor of a
// flat store: a move of the whole text by one byte and an add of one over
// every LineTable entry after the first. The store keeps its gap at the
// edited line, so only the first key moves text. YOZ_TYPING_MIB=1024 types
// into a document of that many MiB instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

std::vector<uint8_t> Block;

int64_t DocumentMiB() {
  const char* mib = getenv("YOZ_TYPING_MIB");
  return mib ? std::max(1LL, atoll(mib)) : 100;
}

// The least that inserting one byte at the start of the text must do.
void Floor(benchmark::State& state) {
  FlattenStore();
  for (auto _ : state) {
    InsertOneByteFloor();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = LineCount;
  state.counters["MiB"] = TextLength() / 1048576.0;
}

// A typed character at line 0, column 0 and the trim that ends the frame.
// The gap is put at line 0 first, as the first key there does: the Floor's
// runs between these ones close it. That first key moves the whole text once
// (FirstKeyAfterFlat).
void TypeAndTrim(benchmark::State& state) {
  MoveGap(0);
  for (auto _ : state) {
    Cursor = {0, 0};
    TypeCharacter('x');
    TrimCursorLine();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = LineCount;
  state.counters["MiB"] = TextLength() / 1048576.0;
}

// One key at line 0 of the flat store: the move of the gap there and the key.
void FirstKeyAfterFlat(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FlattenStore();
    state.ResumeTiming();
    Cursor = {0, 0};
    TypeCharacter('x');
    TrimCursorLine();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(FirstKeyAfterFlat)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(Floor)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(TypeAndTrim)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40)->Repetitions(5);


}  // namespace

static void Prepare() {
  int64_t text = DocumentMiB() << 20;
  uint64_t block = static_cast<uint64_t>(std::max<int64_t>(256 << 20, 2 * text + (64 << 20)));
  // A document of more lines than the built-in table holds brings its own.
  bool ownTables = LineRoomFor(static_cast<int64_t>(block / 2)) > LeastMaxLineCount;
  Block.resize(block + (ownTables ? StoreTableBytes(block) : 0));
  AttachStore(Block.data(), block, ownTables ? reinterpret_cast<int32_t*>(Block.data() + block) : nullptr);
  MakeStandardDocument(text);
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"TypeAndTrim", "Floor", 1.5}},
};
