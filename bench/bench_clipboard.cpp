// Pasting a 10 MiB text of 250,000 lines at line 0 of a 100 MiB document,
// from the clipboard and from the InternalBuffer, beside its floor: one
// move of the document's text, one copy of the pasted bytes and one pass
// over the LineTable. And a copy of a 100 MiB line block to the clipboard
// beside one plain copy of it.
#include <benchmark/benchmark.h>

#include "c_document.h"
#include "bench_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/frame.h"
#include "document/edit.h"
#include "document/text_store.h"
#include "editing/clipboard.h"
#include "editing/cursor.h"
#include "editing/internal_buffer.h"
#include "platform/headless/headless.h"

namespace {

std::vector<uint8_t> Block(256u << 20);
constexpr int32_t PastedLines = 250000;

// 250,000 lines of 42 bytes and CR LF: 10 MiB on the clipboard. The same
// lines, without line ends, in the InternalBuffer.
void MakePastedText() {
  std::string line = "    value = Table[index] + Other(index); ";
  line.resize(40 - 2, 'x');
  line += "\t;";  // a tab becomes two spaces: 42 bytes in the document
  Headless.Clipboard.clear();
  for (int32_t i = 0; i < PastedLines; i++) Headless.Clipboard += line + "\r\n";
  Headless.HasClipboard = true;
  std::string row = line.substr(0, line.size() - 2) + "  ;";
  InternalBuffer.Rows = PastedLines;
  InternalBuffer.Column = 0;
  for (int32_t i = 0; i <= PastedLines; i++) InternalBuffer.Offsets[i] = i * static_cast<int32_t>(row.size());
  for (int32_t i = 0; i < PastedLines; i++) memcpy(ScratchArea + i * row.size(), row.data(), row.size());
}

int32_t PastedBytes() { return InternalBuffer.Offsets[PastedLines]; }

// The least that putting the pasted lines at line 0 must do.
void Floor(benchmark::State& state) {
  FlattenStore();
  int32_t bytes = PastedBytes();
  for (auto _ : state) {
    memmove(TextStore + bytes, TextStore, static_cast<size_t>(TextLength()));
    memcpy(TextStore, ScratchArea, static_cast<size_t>(bytes));
    int32_t* entry = LineTable + 1;  // a local count, so the loop vectorises
    for (int32_t n = LineCount; n > 0; n--) *entry++ += bytes;
    benchmark::ClobberMemory();
    state.PauseTiming();
    for (int32_t j = 1; j <= LineCount; j++) LineTable[j] -= bytes;
    memmove(TextStore, TextStore + bytes, static_cast<size_t>(TextLength()));
    state.ResumeTiming();
  }
  state.counters["MiB"] = TextLength() / 1048576.0;
  state.counters["pasted_MiB"] = bytes / 1048576.0;
}

// One paste at line 0, then (untimed) its lines taken out again.
template <void (*Paste)(uint32_t)>
void PasteAtTop(benchmark::State& state) {
  int32_t lines = LineCount;
  for (auto _ : state) {
    Cursor = {0, 0};
    Paste(0);
    benchmark::ClobberMemory();
    state.PauseTiming();
    if (LineCount == lines) state.SkipWithError("nothing was pasted");
    RemoveLines(0, LineCount - lines);
    state.ResumeTiming();
  }
}
void PasteClipboard(benchmark::State& state) { PasteAtTop<PasteClipboardKey>(state); }
void PasteInternal(benchmark::State& state) { PasteAtTop<PasteInternalKey>(state); }

// One copy of the whole text, the least a copy to the clipboard must do.
void CopyFloor(benchmark::State& state) {
  FlattenStore();
  std::vector<uint8_t> target(static_cast<size_t>(TextLength()) + 2 * static_cast<size_t>(LineCount) + 1);
  for (auto _ : state) {
    memcpy(target.data(), TextStore, static_cast<size_t>(TextLength()));
    benchmark::ClobberMemory();
  }
}

// Ctrl+C over every line of the document.
void CopyToClipboard(benchmark::State& state) {
  Highlight = {{0, 0}, {LineCount - 1, 0}, HighlightFixed, 0};
  for (auto _ : state) {
    CopyToClipboardKey(0);
    benchmark::ClobberMemory();
  }
  Highlight = {};
  if (Headless.Clipboard.size() != static_cast<size_t>(TextLength()) + 2 * static_cast<size_t>(LineCount))
    state.SkipWithError("the clipboard does not hold the lines");
  MakePastedText();
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);
BENCHMARK(PasteClipboard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);
BENCHMARK(PasteInternal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);
BENCHMARK(CopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);
BENCHMARK(CopyToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);


}  // namespace

static void Prepare() {
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  ResetInternalBuffer();
  MakeStandardDocument();
  MakePastedText();
}

const BenchProgram ThisBenchmark = {
    Prepare,
    {{"PasteClipboard", "Floor", 2},
     {"PasteInternal", "Floor", 2},
     {"CopyToClipboard", "CopyFloor", 2}},
};
