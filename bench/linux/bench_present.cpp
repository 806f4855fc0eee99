// The Linux program's present path: a 1920 x 1080 frame handed to
// PlatformPresentFramebufferBands as one band (texture upload, copy, present) beside the
// plain fill of the same frame, the floor of any present. Needs a display
// (an Xvfb screen of at least 1920 x 1080 will do); the window's settings
// go to a folder of their own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/front_end.h"

constexpr int Width = 1920, Height = 1080;

// Makes the main window at 1920 x 1080 (scale 1), once for all benchmarks.
static bool OpenWindow() {
  static int state = 0;  // 0 not tried, 1 open, -1 failed
  if (state != 0) return state > 0;
  char folder[] = "/tmp/yoz-bench-XXXXXX";
  if (!mkdtemp(folder)) return (state = -1) > 0;
  setenv("XDG_CONFIG_HOME", folder, 1);
  std::string ini = std::string(folder) + "/Yoz";
  std::string command = "mkdir -p " + ini;
  if (system(command.c_str()) != 0) return (state = -1) > 0;
  FILE* file = fopen((ini + "/yoz.ini").c_str(), "w");
  if (!file) return (state = -1) > 0;
  fprintf(file, "[yoz]\nwndx=0\nwndy=0\nwndw=%d\nwndh=%d\nmaxi=0\nScale=1\n", Width, Height);
  fclose(file);
  state = PlatformCreateMainWindow() == 0 ? 1 : -1;
  return state > 0;
}

static void PlainFill(benchmark::State& state) {
  std::vector<uint32_t> frame(static_cast<size_t>(Width) * Height);
  uint32_t colour = 0;
  PixelBand whole{0, Height, 0, Width};
  for (auto _ : state) {
    std::fill(frame.begin(), frame.end(), ++colour);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * sizeof(uint32_t)));
}
BENCHMARK(PlainFill)->Unit(benchmark::kMillisecond);

static void Present(benchmark::State& state) {
  if (!OpenWindow()) {
    state.SkipWithError("no window (is there a display?)");
    return;
  }
  uint32_t* pixels = PlatformCreateFramebuffer(Width, Height);
  if (!pixels) {
    state.SkipWithError("no framebuffer");
    return;
  }
  uint32_t colour = 0;
  PixelBand whole{0, Height, 0, Width};
  for (auto _ : state) {
    // A frame that differs each time, as the editor's does.
    std::fill(pixels, pixels + static_cast<size_t>(Width) * Height, ++colour);
    PlatformPresentFramebufferBands(pixels, Width, Height, &whole, 1);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Width) * Height * 4);
  PlatformDeleteFramebuffer();
}
BENCHMARK(Present)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
