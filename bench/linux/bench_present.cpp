// The Linux program's present path at 1920 x 1080: a whole frame and a
// one-row band (a typed key's) sent to the window, beside the plain fill of
// the same frame, the floor of any whole present. Needs a display (an Xvfb
// screen of at least 1920 x 1080 will do); the window's settings go to a
// folder of their own. Each present alternates between two different
// frames, so every one of them has new pixels to send.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../ratio_reporter.h"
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
  // Lets the window appear at its size before anything is timed.
  for (int i = 0; i < 20 && state > 0; i++) {
    PlatformPumpMessages();
    PlatformWaitForInput(10);
  }
  return state > 0;
}

static void PlainFill(benchmark::State& state) {
  std::vector<uint32_t> frame(static_cast<size_t>(Width) * Height);
  uint8_t colour = 0;
  for (auto _ : state) {
    // memset: the fastest fill the C library has, whatever the compiler
    // makes of a loop here (it has kept one to a word a step before).
    memset(frame.data(), ++colour, frame.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * sizeof(uint32_t)));
}
BENCHMARK(PlainFill)->Unit(benchmark::kMicrosecond)->Repetitions(9);

static void PresentWholeFrame(const uint32_t* pixels) {
  const PixelBand whole{0, Height, 0, Width};
  PlatformPresentFramebufferBands(pixels, Width, Height, &whole, 1);
}

// Two frames of different pixels, the first in the framebuffer itself.
struct Frames {
  uint32_t* Pixels = nullptr;
  std::vector<uint32_t> Other;
};
static bool MakeFrames(benchmark::State& state, Frames* frames) {
  if (!OpenWindow()) {
    state.SkipWithError("no window (is there a display?)");
    return false;
  }
  PlatformPumpMessages();
  frames->Pixels = PlatformCreateFramebuffer(Width, Height);
  if (!frames->Pixels) {
    state.SkipWithError("no framebuffer");
    return false;
  }
  frames->Other.resize(static_cast<size_t>(Width) * Height);
  for (size_t i = 0; i < frames->Other.size(); i++) {
    frames->Pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    frames->Other[i] = ~frames->Pixels[i] & 0xFFFFFF;
  }
  PresentWholeFrame(frames->Pixels);
  return true;
}

static void PresentWhole(benchmark::State& state) {
  Frames frames;
  if (!MakeFrames(state, &frames)) return;
  bool other = false;
  for (auto _ : state) {
    PresentWholeFrame(other ? frames.Other.data() : frames.Pixels);
    other = !other;
  }
  PlatformDeleteFramebuffer();
}
BENCHMARK(PresentWhole)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The band a typed character changes: one row of cells, the whole width.
static void PresentOneRow(benchmark::State& state) {
  Frames frames;
  if (!MakeFrames(state, &frames)) return;
  const PixelBand row{16 * 20, 16 * 21, 0, Width};
  bool other = false;
  for (auto _ : state) {
    PlatformPresentFramebufferBands(other ? frames.Other.data() : frames.Pixels, Width, Height, &row, 1);
    other = !other;
  }
  PlatformDeleteFramebuffer();
}
BENCHMARK(PresentOneRow)->Unit(benchmark::kMicrosecond)->Repetitions(9);

int main(int argc, char** argv) {
  RatioReporter reporter;
  RunInterleaved(argc, argv, reporter);
  reporter.Ratio("PresentWhole", "PlainFill", 2.0);
  reporter.Ratio("PresentOneRow", "PresentWhole", 0.1);
  PlatformCloseMainWindow();
  return 0;
}
