// The benchmarks' way of judging a figure: each one's median beside the
// median of its floor from the same run, the repetitions taking turns so
// that a busy machine slows both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The console output, then the ratios of the medians asked for.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> Medians;  // in the run's own time unit
  std::map<std::string, std::string> Units;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        Units[run.run_name.function_name] = benchmark::GetTimeUnitString(run.time_unit);
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints "median: NAME t ms, FLOOR f ms, ratio t/f (target <= TARGET)".
  void Ratio(const char* name, const char* floor, double target) {
    if (!Medians.count(name) || !Medians.count(floor) || Units[name] != Units[floor]) return;
    double t = Medians[name], f = Medians[floor];
    const char* unit = Units[name].c_str();
    printf("median: %s %.2f %s, %s %.2f %s, ratio %.2f (target <= %.2f)\n", name, t, unit, floor, f, unit, t / f,
           target);
  }
};

// Runs the registered benchmarks with their repetitions interleaved (a flag
// on the command line still overrides it) into `reporter`.
inline void RunInterleaved(int argc, char** argv, RatioReporter& reporter) {
  std::vector<char*> arguments(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
}
