// Frames of a full-HD window of dense text with a highlight and the
// quick-help panel open, beside a plain fill of the same framebuffer: the
// whole frame drawn anew (of plain, coloured, TAB-indented and UTF-8 text), a frame whose every row changed (the view moved a
// line), and the frame after a key changed one cell, beside the whole one; and
// the present of that frame on a display at scale 2 (3840 x 2160 device
// pixels) beside a plain copy of the scaled result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/key_table.h"
#include "input/input.h"
#include "document/edit.h"
#include "document/file_names.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "platform/display_scale.h"
#include "platform/headless/headless.h"
#include "screen/canvas.h"
#include "screen/panel.h"
#include "screen/panel_texts.h"
#include "screen/render.h"
#include "screen/viewport.h"
#include "bench_main.h"

namespace {

std::vector<uint8_t> Block(16u << 20);

// The characters of a dense UTF-8 line: accented letters and arrows CP437
// has, Cyrillic, the euro sign and CJK (two cells each) from Unifont.
const char* const DensePattern[] = {"f", "\u00fc", "r", " ", "(", "\u00ed", "n", "t", " ", "\u0416", "=", "0", ";",
                                    " ", "\u2192", " ", "\u20ac", "5", " ", "\u4e2d", "\u6587", " ", "t", "\u00f6",
                                    "t", "a", "l", "+", "+", ")", " ", "\u2551", " "};

// 200 lines of 250 printable bytes each: every cell of the window is text,
// coloured when `name` names a language. With `tabbed`, each line begins
// with one to three TABs and has a TAB that aligns its second half, as
// TAB-indented source does. With `utf8`, a UTF-8 document whose lines hold
// accented, Greek and Cyrillic letters among the ASCII ones; with `dense`,
// lines of 250 cells a third of whose characters are beyond ASCII, CJK
// among them.
void SetUp(const char* name = "", bool tabbed = false, bool utf8 = false, bool dense = false) {
  DeleteFramebuffer();
  ResetHeadless();
  ResetAllState();
  AttachStore(Block.data(), static_cast<uint32_t>(Block.size()));
  BuildFontTables();
  const char* pattern = "for (int index = 0; index < total; index++) total -= Helper(index, \"text\"); ";
  size_t patternLength = strlen(pattern);
  static std::vector<std::string> text(200);
  std::vector<ByteRun> lines;
  for (int32_t line = 0; line < 200; line++) {
    text[line].clear();
    if (tabbed) text[line].append(static_cast<size_t>(1 + line % 3), '\t');
    const char* letters[] = {"\xC3\xA9", "\xCE\xBB", "\xD0\x96", "\xC3\xBC"};
    for (int cells = 0, i = 0; dense && cells < 250; i++) {
      const char* c = DensePattern[(line * 7 + i) % (sizeof DensePattern / sizeof DensePattern[0])];
      text[line] += c;
      cells += static_cast<uint8_t>(c[0]) == 0xE4 || static_cast<uint8_t>(c[0]) == 0xE6 ? 2 : 1;
    }
    for (int i = 0; !dense && text[line].size() < 250; i++) {
      text[line] += pattern[(line * 7 + i) % patternLength];
      if (tabbed && i == 40) text[line] += '\t';
      if (utf8 && i % 6 == 0 && text[line].size() < 247) text[line] += letters[(line + i) % 4];
    }
    lines.push_back({reinterpret_cast<const uint8_t*>(text[line].data()), static_cast<int32_t>(text[line].size())});
  }
  SetDocumentText(lines.data(), 200);
  TextFormat.Encoding = utf8 || dense ? TextEncoding::Utf8 : TextEncoding::Cp437;
  snprintf(CurrentFileName, sizeof CurrentFileName, "%s", name);
  Highlight = {{10, 5}, {30, 60}, HighlightFixed, 1};
  ViewOrigin = {3 * 256 + 77, 2 * 256 + 140};
  PointerPos = {40 * 256, 20 * 256};
  Cursor = {25, 50};
  Frame.Clock.Milliseconds = 128;
  char help[PanelBufferBytes];
  ComposeKeysQuickHelp(help);
  ShowInfoPanel(help);
  Input.ClientWidth = 1920;
  Input.ClientHeight = 1080;
  DrawAndPresentFrame();
}

// The whole frame, as after a resize: nothing of the last one is kept.
// The frame as the loop draws it, without the present (the headless
// window's copy of the changed rows is no cost of the renderer's).
void DrawChanged() {
  FrameChange change;
  DrawChangedFrame({Framebuffer.Pixels, Framebuffer.Width, Framebuffer.Height, Framebuffer.Width},
                   {Frame.Clock.Milliseconds, Frame.Clock.Duration}, &change);
  benchmark::DoNotOptimize(change);
}

// The frame drawn anew again and again, as after a resize: nothing of the
// last one is kept.
void DrawWholeFrames(benchmark::State& state) {
  for (auto _ : state) {
    ForgetDrawnFrame();
    DrawChanged();
    benchmark::DoNotOptimize(Framebuffer.Pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

void DrawFrameFullHd(benchmark::State& state) {
  SetUp();
  DrawWholeFrames(state);
}

// The same frame of a C file, coloured.
void DrawColouredFrameFullHd(benchmark::State& state) {
  SetUp("bench.c");
  DrawWholeFrames(state);
}

// The same frame of TAB-indented text: every row goes through the layout.
void DrawTabIndentedFrameFullHd(benchmark::State& state) {
  SetUp("", true);
  DrawWholeFrames(state);
}

// The same frame of a UTF-8 document with letters beyond ASCII on every row.
void DrawUtf8FrameFullHd(benchmark::State& state) {
  SetUp("", false, true);
  DrawWholeFrames(state);
}

// The same frame of a dense UTF-8 document: a third of its characters
// beyond ASCII, CJK and others from Unifont among them.
void DrawDenseUtf8FrameFullHd(benchmark::State& state) {
  SetUp("", false, true, true);
  DrawWholeFrames(state);
}

// The same on a processor without 32-byte vectors: cells four at a time.
void DrawFrameNarrowCellsFullHd(benchmark::State& state) {
  SetUp();
  UseWideCells(false);
  DrawWholeFrames(state);
  UseWideCells(true);
}

// The view `lines` further down and back. A line: every row differs from
// the last frame, and the comparison finds that out first. A page (as PgDn
// and PgUp move it): no row of the last frame is shown again, so every row
// is coloured anew.
void DrawMoved(benchmark::State& state, const char* name, int32_t lines) {
  SetUp(name);
  int32_t step = lines * 256;
  for (auto _ : state) {
    ViewOrigin.Line += step;
    step = -step;
    DrawChanged();
    benchmark::DoNotOptimize(Framebuffer.Pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
void DrawScrolledFrameFullHd(benchmark::State& state) { DrawMoved(state, "", 1); }
void DrawPagedFrameFullHd(benchmark::State& state) { DrawMoved(state, "", 100); }
void DrawColouredPagedFrameFullHd(benchmark::State& state) { DrawMoved(state, "bench.c", 100); }
void DrawColouredScrolledFrameFullHd(benchmark::State& state) { DrawMoved(state, "bench.c", 1); }

// The turn after a typed key: one cell of the text differs.
void DrawOneCellChangedFullHd(benchmark::State& state) {
  SetUp();
  uint8_t* cell = const_cast<uint8_t*>(LineBytes(20)) + 40;
  for (auto _ : state) {
    *cell ^= 1;
    DrawChanged();
    benchmark::DoNotOptimize(Framebuffer.Pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

// The reference: one colour written to every pixel of the same framebuffer.
void PlainFillFullHd(benchmark::State& state) {
  SetUp();
  uint32_t colour = 0;
  for (auto _ : state) {
    std::fill(Framebuffer.Pixels, Framebuffer.Pixels + 1920 * 1080, colour++);
    benchmark::DoNotOptimize(Framebuffer.Pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

std::vector<uint32_t> Scaled(3840u * 2160u);

// The editor's 1920 x 1080 frame written as 2 x 2 blocks, as a scaled
// display's present does before handing the frame to the system.
void ScaledPresentAt2FullHd(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    ScalePixels(Framebuffer.Pixels, 1920, 1080, 2, Scaled.data());
    benchmark::DoNotOptimize(Scaled.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 3840 * 2160);
}

// The reference: a plain copy of the 3840 x 2160 result.
void PlainCopy4k(benchmark::State& state) {
  SetUp();
  ScalePixels(Framebuffer.Pixels, 1920, 1080, 2, Scaled.data());
  std::vector<uint32_t> copy(Scaled.size());
  for (auto _ : state) {
    memcpy(copy.data(), Scaled.data(), Scaled.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 3840 * 2160);
}

}  // namespace

BENCHMARK(PlainCopy4k)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScaledPresentAt2FullHd)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainFillFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawColouredFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawTabIndentedFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawUtf8FrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawDenseUtf8FrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawColouredScrolledFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawPagedFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawColouredPagedFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawFrameNarrowCellsFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawScrolledFrameFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(DrawOneCellChangedFullHd)->Unit(benchmark::kMicrosecond)->Repetitions(7);
// Each run sets the window up itself.
const BenchProgram ThisBenchmark = {[] {},
                                    {{"DrawFrameFullHd", "PlainFillFullHd", 1.5},
                                     {"DrawScrolledFrameFullHd", "PlainFillFullHd", 1.5},
                                     {"DrawOneCellChangedFullHd", "DrawFrameFullHd", 0.1},
                                     {"DrawColouredFrameFullHd", "DrawFrameFullHd", 1.15},
                                     {"DrawTabIndentedFrameFullHd", "DrawFrameFullHd", 1.1},
                                     {"DrawUtf8FrameFullHd", "DrawFrameFullHd", 1.3},
                                     {"DrawDenseUtf8FrameFullHd", "DrawFrameFullHd", 1.3},
                                     {"DrawColouredScrolledFrameFullHd", "DrawScrolledFrameFullHd", 1.15},
                                     {"DrawColouredPagedFrameFullHd", "DrawPagedFrameFullHd", 1.15}}};
