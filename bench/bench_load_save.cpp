// Loading and saving a 100 MiB source file through LoadDocument and
// SaveDocument, beside a plain read and a plain write of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "document/file_io.h"
#include "document/text_store.h"
#include "platform/headless/headless.h"
#include "platform/services.h"
#include "bench_main.h"

namespace {

const std::string Folder = "/tmp/yoz-bench-load-save/";
const std::string Source = Folder + "big.c";
const std::string Target = Folder + "saved.c";
std::vector<uint8_t> Block(256u << 20);

// About 2.5 million CRLF lines of C-like text, some indented with TABs.
void MakeSourceFile() {
  if (system(("mkdir -p " + Folder).c_str()) != 0) abort();
  FILE* file = fopen(Source.c_str(), "wb");
  static const char* Lines[] = {
      "static int ComputeTotal(int value, int other, const char* name)\r\n",
      "{\r\n",
      "\tint total = value * 3 + other; /* running sum of the values */\r\n",
      "\tfor (int index = 0; index < total; index++) {\r\n",
      "\t\ttotal -= HelperFunction(index, \"some text here\");\r\n",
      "\t}\r\n",
      "    return total + (int)strlen(name); // spaces, not TABs\r\n",
      "}\r\n",
      "/* Computes the total of the values given, minus what helpers say. */\r\n"};
  size_t written = 0;
  for (int i = 0; written < (100u << 20); i++) {
    const char* line = Lines[i % 9];
    written += fwrite(line, 1, strlen(line), file);
  }
  fclose(file);
}

void LoadOnce() {
  snprintf(CurrentFileName, sizeof CurrentFileName, "%s", Source.c_str());
  if (LoadDocument(CurrentFileName) != LoadResult::Loaded) abort();
}

void PlainRead(benchmark::State& state) {
  std::vector<uint8_t> buffer(128u << 20);
  for (auto _ : state) {
    FILE* file = fopen(Source.c_str(), "rb");
    size_t got = fread(buffer.data(), 1, buffer.size(), file);
    fclose(file);
    benchmark::DoNotOptimize(got);
  }
}

void Load(benchmark::State& state) {
  for (auto _ : state) LoadOnce();
  state.counters["lines"] = LineCount;
}

void PlainWrite(benchmark::State& state) {
  FILE* in = fopen(Source.c_str(), "rb");
  std::vector<uint8_t> bytes(128u << 20);
  size_t length = fread(bytes.data(), 1, bytes.size(), in);
  fclose(in);
  for (auto _ : state) {
    FILE* file = fopen(Target.c_str(), "wb");
    fwrite(bytes.data(), 1, length, file);
    fflush(file);
    fsync(fileno(file));
    fclose(file);
  }
}

void Save(benchmark::State& state) {
  LoadOnce();
  snprintf(CurrentFileName, sizeof CurrentFileName, "%s", Target.c_str());
  for (auto _ : state)
    if (!SaveDocument(CurrentFileName)) abort();
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);

}  // namespace

static void Prepare() {
  MakeSourceFile();
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  SaveFormat.LineEndMode = 1;
}

const BenchProgram ThisBenchmark = {Prepare, {{"Load", "PlainRead", 1.1}, {"Save", "PlainWrite", 1.1}}};
