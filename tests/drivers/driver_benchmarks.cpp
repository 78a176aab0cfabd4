// How fast the EGA driver draws, as ratios to a baseline measured in the
// same run: each benchmark times its drawing and a memset of the four
// planes' displayed bytes (4 x 28000 = 112000 bytes, what a full-screen fill
// of colour 15 changes) alternately, and reports drawing time / memset time
// as the counter "x_memset".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "drivers/common/dispatcher.h"
#include "drivers/ega/ega_driver.h"
#include "host/ega/ega_adapter.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "shell/driver_loading.h"
#include "tests/support/driver_fixture.h"

namespace {

using drivers::DriverArg;
using drivers::DriverFunction;
using Clock = std::chrono::steady_clock;

// Bytes written by every memset baseline; each benchmark's x_memset is divided by the time to
// write this many bytes, so changing it rescales every reported ratio.
constexpr std::size_t kPlanesBytes = 4 * 28000;

using driver_testing::Pointer;
using driver_testing::Word;

// One dispatcher call: a function number plus its already-encoded arguments, so benchmarks can
// build every call before timing starts and replay them inside the timed loop without encoding
// anything there.
struct Call {
  DriverFunction function;
  std::vector<DriverArg> args;
};

// One open EGA driver with the whole screen as the window.
class Bench {
 public:
  // Order matters: the arena and the adapter are set up before the driver exists, and the window,
  // scale and colour are set only after OpenGraphics.
  Bench() {
    const std::uint16_t program = host::BootArena();
    host::DosError error;
    // Cuts the program block to 0x1000 paragraphs so the rest of conventional memory is free for
    // what OpenGraphics allocates.
    host::ArenaResize(program, 0x1000, error);
    host::InstallEgaAdapter();
    // An empty tick vector means the driver, once it hooks the tick, has no earlier handler to
    // pass ticks on to.
    host::SetTickVector({});
    driver_ = std::make_unique<drivers::ega::EgaDriver>(shell::DriverHostServices(0));
    std::uint16_t segment = 0;
    std::uint8_t status = 0;
    // Maximum scale 20; the driver writes the WorkBuffer segment and the status through the two
    // pointers.
    Run({DriverFunction::kOpenGraphics, {Pointer(&segment), Word(20), Pointer(&status)}});
    // With this window and scale 1, world coordinates are pixel coordinates, so the benchmarks
    // below pass pixel positions directly.
    Words(DriverFunction::kSetWindow, {0, 0, 639, 349});
    Words(DriverFunction::kSetScale, {1});
    Words(DriverFunction::kSetColor, {15});
  }
  void Run(const Call& call) {
    // Passes the argument count too, so a call built with too few arguments is one the dispatcher
    // ignores rather than reads past.
    drivers::Dispatch(driver_->driver(), static_cast<std::uint16_t>(call.function),
                      call.args.data(), call.args.size());
  }
  // Encodes each int with Word in order, for calls that take only word arguments.
  void Words(DriverFunction function, std::initializer_list<int> words) {
    Call call{function, {}};
    for (const int w : words) call.args.push_back(Word(w));
    Run(call);
  }

 private:
  std::unique_ptr<drivers::ega::EgaDriver> driver_;
};

// A function-local static, so the driver is opened once and shared by every benchmark; modes set
// by one benchmark carry into the next, which is why those that switch to XOR mode switch back
// afterwards.
Bench& TheBench() {
  static Bench bench;
  return bench;
}

// Times `draw` and the memset baseline alternately and reports the ratio.
void MeasureAgainstMemset(benchmark::State& state, const std::function<void()>& draw) {
  // Static, so the 112000-byte buffer is allocated once and never inside a timed loop.
  static std::vector<std::uint8_t> planes(kPlanesBytes);
  Clock::duration drawing{};
  Clock::duration baseline{};
  // Incremented before each memset, so successive baselines store a different byte (the int wraps
  // to a byte: 256 stores 0).
  int value = 0;
  // Each iteration adds one drawing interval (t0 to t1) and one memset interval (t1 to t2); only
  // the two sums are compared, so the iteration count cancels out.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    draw();
    const auto t1 = Clock::now();
    std::memset(planes.data(), ++value, planes.size());
    // Marks the buffer as used and memory as clobbered, so the compiler cannot drop the memset as
    // a store that is never read.
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    drawing += t1 - t0;
    baseline += t2 - t1;
  }
  // Example: 100 iterations totalling 30 ms of drawing and 10 ms of memset give x_memset = 3,
  // meaning drawing took three times as long as the baseline.
  state.counters["x_memset"] = std::chrono::duration<double>(drawing).count() /
                               std::chrono::duration<double>(baseline).count();
}

void FullScreenFillRect(benchmark::State& state) {
  Bench& bench = TheBench();
  // Resets normal mode and colour 15 on the shared Bench, so the fill matches the full-screen fill
  // of colour 15 that the baseline size describes.
  bench.Words(DriverFunction::kSetNormalMode, {});
  bench.Words(DriverFunction::kSetColor, {15});
  const Call fill{DriverFunction::kFillRect, {Word(0), Word(0), Word(639), Word(349)}};
  MeasureAgainstMemset(state, [&] { bench.Run(fill); });
}
BENCHMARK(FullScreenFillRect);

void FullScreenClearRect(benchmark::State& state) {
  Bench& bench = TheBench();
  // Takes only the rectangle, and runs with whatever mode and colour the shared Bench holds at
  // this point.
  const Call clear{DriverFunction::kClearRect, {Word(0), Word(0), Word(639), Word(349)}};
  MeasureAgainstMemset(state, [&] { bench.Run(clear); });
}
BENCHMARK(FullScreenClearRect);

void RandomClippedLines10000(benchmark::State& state) {
  Bench& bench = TheBench();
  // A fixed seed, so every run draws the same 10000 lines.
  std::mt19937 random(1);
  // These ranges reach past the 0..639 by 0..349 window on every side, so many lines are partly
  // outside it and some wholly outside.
  std::uniform_int_distribution<int> x(-400, 1000);
  std::uniform_int_distribution<int> y(-300, 700);
  std::vector<Call> lines;
  for (int i = 0; i < 10000; ++i) {
    lines.push_back({DriverFunction::kDrawLine,
                     {Word(x(random)), Word(y(random)), Word(x(random)), Word(y(random))}});
  }
  // XOR mode during the timed loop only; normal mode is restored once measuring ends.
  bench.Words(DriverFunction::kSetXorMode, {});
  MeasureAgainstMemset(state, [&] {
    for (const Call& line : lines) bench.Run(line);
  });
  bench.Words(DriverFunction::kSetNormalMode, {});
}
BENCHMARK(RandomClippedLines10000)->Unit(benchmark::kMillisecond);

void StrokeTexts1000(benchmark::State& state) {
  Bench& bench = TheBench();
  // Each text starts with a length byte followed by that many bytes: 5 then five characters, 7
  // then seven, and so on.
  static const std::vector<std::uint8_t> texts[] = {{5, 'U', '1', '2', ' ', 'A'},
                                                    {7, '7', '4', 'L', 'S', '1', '3', '8'},
                                                    {4, 'R', '1', '0', '7'},
                                                    {6, 0xC3, 0xCC, 0xCB, 'o', 'u', 't'}};
  std::mt19937 random(2);
  std::vector<Call> calls;
  for (int i = 0; i < 1000; ++i) {
    // Cycles through the four texts; the last word alternates between 2 and 3, and positions are x
    // 0..600, y 10..349.
    const auto& text = texts[i % 4];
    calls.push_back(
        {DriverFunction::kDrawStrokeText,
         {Pointer(text.data()), Word(std::uniform_int_distribution<int>(0, 600)(random)),
          Word(std::uniform_int_distribution<int>(10, 349)(random)), Word(2 + i % 2)}});
  }
  bench.Words(DriverFunction::kSetXorMode, {});
  MeasureAgainstMemset(state, [&] {
    for (const Call& call : calls) bench.Run(call);
  });
  bench.Words(DriverFunction::kSetNormalMode, {});
}
BENCHMARK(StrokeTexts1000)->Unit(benchmark::kMillisecond);

void DrawBitmapOrientation(benchmark::State& state) {
  Bench& bench = TheBench();
  // A 64 x 64 part body, drawn at a column that is not a byte boundary.
  static std::vector<std::uint8_t> bits = [] {
    std::vector<std::uint8_t> b(64 * 8);
    // A varied byte pattern: byte 0 is 11, byte 1 is 48, byte 2 is 85, with the product truncated
    // to a byte.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return b;
  }();
  // DenseRange(0, 7) registers eight runs, one per orientation value 0 through 7.
  const int orientation = static_cast<int>(state.range(0));
  const Call draw{DriverFunction::kDrawBitmap,
                  {Pointer(bits.data()), Word(64), Word(8), Word(0), Word(0), Word(63), Word(63),
                   Word(orientation)}};
  bench.Words(DriverFunction::kSetXorMode, {});
  MeasureAgainstMemset(state, [&] {
    // 203 = 8 x 25 + 3, so the bitmap starts three pixels into a byte; the MoveTo sits inside the
    // timed lambda, so its cost is in the ratio and every draw starts from the same pen position.
    bench.Words(DriverFunction::kMoveTo, {203, 101});
    bench.Run(draw);
  });
  bench.Words(DriverFunction::kSetNormalMode, {});
}
BENCHMARK(DrawBitmapOrientation)->DenseRange(0, 7);

// A worksheet redraw: clear, grid, wires, buses, junctions, part bodies,
// reference and value texts, dashed lines, the prompt line: 5000 calls.
void WorksheetFrame5000(benchmark::State& state) {
  Bench& bench = TheBench();
  std::mt19937 random(3);
  // Inclusive on both ends; all picks share the seed-3 generator, so the frame is the same each
  // run.
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static const std::vector<std::uint8_t> prompt = [] {
    const std::string text = "Place  Wire  Bus  Junction  Label  Power  Text  Dashed  escape";
    // Every byte starts as the text length (62 here) and the text is copied in after the first,
    // leaving that byte as the length prefix; a text of 256 or more characters would not fit it.
    std::vector<std::uint8_t> t(text.size() + 1, static_cast<std::uint8_t>(text.size()));
    std::copy(text.begin(), text.end(), t.begin() + 1);
    return t;
  }();
  static const std::vector<std::uint8_t> reference = {3, 'U', '2', '7'};
  // 32 rows of 4 bytes, matching the Word(32), Word(4) passed with it below.
  static std::vector<std::uint8_t> body(32 * 4, 0x81);
  std::vector<Call> calls;
  // Corners at 0x3FFF (16383) lie far beyond the 640 x 350 window, so the rectangle covers all of
  // it.
  calls.push_back({DriverFunction::kClearRect, {Word(0), Word(0), Word(0x3FFF), Word(0x3FFF)}});
  calls.push_back({DriverFunction::kSetColor, {Word(8)}});
  calls.push_back({DriverFunction::kDrawGrid, {Word(10)}});
  // Each pass adds two or three calls, so the list can overshoot: at 4998 a part body adds three,
  // reaching 5001, and the resize below trims it back to 4999.
  while (calls.size() < 4999) {
    // Out of 100: 45 wires, 10 buses, 10 junctions, 15 part bodies, 15 references, 5 dashed lines.
    const int kind = pick(0, 99);
    // Multiples of 10 (x 0..630, y 20..340), so items land on the 10-unit grid drawn above.
    const int x = pick(0, 63) * 10;
    const int y = pick(2, 34) * 10;
    if (kind < 45) {  // wires
      calls.push_back({DriverFunction::kSetColor, {Word(2)}});
      // Horizontal wires run 10..120 units, vertical ones 10..80; either may end past the window
      // edge.
      const bool across = pick(0, 1) == 0;
      calls.push_back({DriverFunction::kDrawLine,
                       {Word(x), Word(y), Word(across ? x + pick(1, 12) * 10 : x),
                        Word(across ? y : y + pick(1, 8) * 10)}});
    } else if (kind < 55) {  // buses
      calls.push_back({DriverFunction::kSetColor, {Word(1)}});
      // With x up to 630, a bus can end at 730, past the right edge at 639.
      calls.push_back({DriverFunction::kDrawBus, {Word(x), Word(y), Word(x + 100), Word(y)}});
    } else if (kind < 65) {  // junctions
      calls.push_back({DriverFunction::kSetColor, {Word(2)}});
      calls.push_back(
          {DriverFunction::kDrawEllipse, {Word(x), Word(y), Word(2), Word(2), Word(1)}});
    } else if (kind < 80) {  // part bodies
      calls.push_back({DriverFunction::kSetColor, {Word(4)}});
      calls.push_back({DriverFunction::kMoveTo, {Word(x), Word(y)}});
      calls.push_back({DriverFunction::kDrawBitmap,
                       {Pointer(body.data()), Word(32), Word(4), Word(0), Word(0), Word(31),
                        Word(31), Word(pick(0, 7))}});
    } else if (kind < 95) {  // references
      calls.push_back({DriverFunction::kSetColor, {Word(3)}});
      calls.push_back({DriverFunction::kDrawText, {Pointer(reference.data()), Word(x), Word(y)}});
    } else {  // dashed lines
      calls.push_back({DriverFunction::kSetColor, {Word(6)}});
      calls.push_back(
          {DriverFunction::kDrawDashedLine, {Word(x), Word(y), Word(x + 80), Word(y + 40)}});
    }
  }
  // Trims any overshoot so that, with the prompt added next, the frame is exactly 5000 calls.
  calls.resize(4999);
  // The prompt text is drawn last, at x 0, y 8.
  calls.push_back({DriverFunction::kDrawText, {Pointer(prompt.data()), Word(0), Word(8)}});
  MeasureAgainstMemset(state, [&] {
    for (const Call& call : calls) bench.Run(call);
  });
  // Reports the call count (5000) alongside x_memset.
  state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(WorksheetFrame5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
