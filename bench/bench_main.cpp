// Resets the editor, prepares the program's runs, runs them with their
// repetitions interleaved and prints the ratios the program asks for.
#include <benchmark/benchmark.h>

#include "app/frame.h"
#include "bench_main.h"
#include "ratio_reporter.h"

int main(int argc, char** argv) {
  ResetAllState();
  ThisBenchmark.Prepare();
  RatioReporter reporter;
  RunInterleaved(argc, argv, reporter);
  for (const BenchRatio& ratio : ThisBenchmark.Ratios) reporter.Ratio(ratio.Name, ratio.Floor, ratio.Target);
  benchmark::Shutdown();
  return 0;
}
