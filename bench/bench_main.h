// The one main of the benchmark programs: each program says how its runs
// are prepared and which medians are printed beside their floors.
#pragma once

#include <vector>

struct BenchRatio {
  const char* Name;
  const char* Floor;
  double Target;  // the ratio Name / Floor may reach at most
};

struct BenchProgram {
  void (*Prepare)();  // after every subsystem is reset, before the runs
  std::vector<BenchRatio> Ratios;
};

// Defined by each benchmark program.
extern const BenchProgram ThisBenchmark;
