// How fast the worksheet core is, as ratios to a baseline timed in the same
// run, alternately with the work itself:
// - HitTest over a list of 20,000 mixed records, against a plain pass that
//   reads every byte of the same list ("x_plain_pass");
// - a full RedrawWorksheet of an E-size sheet (grid references, grid dots,
//   the title block in view, 5,000 objects walked) on the EGA driver at each
//   zoom scale, against a memset of the four planes' displayed bytes, what a
//   full-screen fill changes ("x_memset");
// - a full RedrawWorksheet of an E-size sheet holding 20,000 objects in a
//   realistic mix (a third of them parts of the drawing tests' library in
//   all orientations, with wires, labels, junctions and texts) at each zoom
//   scale, as a share of one 60 Hz frame ("x_frame", 16.7 ms; 1 or less
//   fits in a frame) and against the same memset ("x_memset");
// - one cursor step of a Block Drag on that worksheet (the ghost of 297
//   objects and 297 stretched wires with the block's box, removed and drawn
//   again one step on) as a share of one 60 Hz frame ("x_frame").
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "changing/block_ghost.h"
#include "changing/block_rectangle.h"
#include "drivers/common/dispatcher.h"
#include "drivers/ega/ega_driver.h"
#include "editing/edit_options.h"
#include "editing/new_worksheet.h"
#include "editing/worksheet_size.h"
#include "host/ega/ega_adapter.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "partlib/loaded_libraries.h"
#include "shell/driver_loading.h"
#include "tests/editing/support/drawing_parts.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "tests/support/benchmark_ratio.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"

namespace {

using Clock = std::chrono::steady_clock;
using worksheet::ObjectKind;

constexpr std::size_t kPlanesBytes = 4 * 28000;

// Kept to the end of the process and never destroyed: its destructor would
// free arena blocks after the arena's own statics are gone.
drivers::ega::EgaDriver* g_driver = nullptr;

drivers::DriverResult EgaDispatch(std::uint16_t function, const drivers::DriverArg* args,
                                  std::size_t count) {
  return drivers::Dispatch(g_driver->driver(), function, args, count);
}

// The machine once: memory, the EGA with its driver open at maximum scale
// 20, the interaction framework for the schematic editor, sizes A to E.
void Boot() {
  if (g_driver) return;
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, 0x1000, error);
  host::InstallEgaAdapter();
  host::SetTickVector({});
  g_driver = new drivers::ega::EgaDriver(shell::DriverHostServices(0));
  ui::ResetInteraction(shell::kTreskProfile.interaction);
  ui::Drivers() = ui::DriverSlots{};
  ui::Drivers().ScreenDriver = EgaDispatch;
  ui::SelectScreenDriver();
  std::uint16_t segment = 0;
  std::uint8_t status = 0;
  ui::CurrentPainter().OpenGraphics(&segment, 20, &status);
  for (std::size_t i = 0; i < 32; ++i)
    ui::Ui().ColourTable[i] = static_cast<std::uint8_t>(i % 15 + 1);

  editing::SizeTables& sizes = editing::Sizes();
  sizes.Extents = {{{1000, 750}, {1600, 1000}, {2100, 1600}, {3300, 2100}, {4300, 3300}}};
  for (std::size_t row = 2; row < editing::kDimensionRows; ++row) {
    sizes.Dimensions[row].fill(row == 2 ? 100 : 1);
  }
  shell::InstallServices(std::make_unique<shell::TreskServices>());
}

std::vector<std::uint8_t> Data(std::initializer_list<int> words, std::string_view text = {},
                               bool counted = false) {
  std::vector<std::uint8_t> bytes;
  for (int w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  if (counted) {
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  return bytes;
}

// `count` records of the eleven kinds in turn, spread over the sheet.
void FillList(int count, int max_x, int max_y) {
  std::mt19937 random(7);
  const auto x = [&] { return std::uniform_int_distribution<int>(0, max_x - 100)(random); };
  const auto y = [&] { return std::uniform_int_distribution<int>(0, max_y - 100)(random); };
  for (int i = 0; i < count; ++i) {
    const int ax = x();
    const int ay = y();
    switch (i % 11) {
      case 0: {
        std::vector<std::uint8_t> d = Data({ax, ay, 60, 40});
        d.push_back(0);
        const std::vector<std::uint8_t> names = Data({}, "SUB.SCH", true);
        d.insert(d.end(), names.begin(), names.end());
        d.insert(d.end(), {3, 'S', 'U', 'B'});
        worksheet::AddObject(ObjectKind::kSheet, d);
        break;
      }
      case 1: {
        std::vector<std::uint8_t> d = Data({ax, ay, 0, 0, 0, 0, 1});
        d.insert(d.end(), {0, 0xFF, 1, 0, 0, 0, 0, 0});
        const std::vector<std::uint8_t> sequence = Data({i});
        d.insert(d.end(), sequence.begin(), sequence.end());
        d.insert(d.end(), {3, 'U', '1', '7', 4, '7', '4', '0', '0'});
        worksheet::AddObject(ObjectKind::kPart, d);
        break;
      }
      case 2:
        worksheet::AddObject(ObjectKind::kWire, Data({ax, ay, ax + 80, ay}));
        break;
      case 3:
        worksheet::AddObject(ObjectKind::kBus, Data({ax, ay, ax, ay + 90}));
        break;
      case 4:
        worksheet::AddObject(ObjectKind::kJunction, Data({ax, ay}));
        break;
      case 5:
        worksheet::AddObject(ObjectKind::kModulePort, Data({ax, ay, 0x8000 | 40}, "CLK", true));
        break;
      case 6:
        worksheet::AddObject(ObjectKind::kLabel, Data({ax, ay, 1}, "DATA7", true));
        break;
      case 7: {
        std::vector<std::uint8_t> d = Data({ax, ay});
        d.push_back(1);
        worksheet::AddObject(ObjectKind::kBusEntry, d);
        break;
      }
      case 8:
        worksheet::AddObject(ObjectKind::kDashedLine, Data({ax, ay, ax + 50, ay + 50}));
        break;
      case 9: {
        std::vector<std::uint8_t> d = Data({ax, ay});
        d.insert(d.end(), {4, 3, 'V', 'C', 'C'});
        worksheet::AddObject(ObjectKind::kPower, d);
        break;
      }
      default:
        worksheet::AddObject(ObjectKind::kText, Data({ax, ay, 2}, "NOTE", true));
        break;
    }
  }
}

class FortyByThirtyParts final : public worksheet::SymbolExtents {
 public:
  std::optional<worksheet::SymbolExtent> ExtentOf(std::span<const std::uint8_t>) const override {
    return worksheet::SymbolExtent{40, 30};
  }
};

using testing_support::MeasureAgainst;

void HitTestOver20000Records(benchmark::State& state) {
  Boot();
  worksheet::ResetObjectList();
  FillList(20000, 4300, 3300);
  const FortyByThirtyParts forty_by_thirty;
  const worksheet::HitRectangle cursor = worksheet::PointRectangle(2150, 1650);
  const worksheet::Position end = worksheet::List().end;
  const std::uint8_t* bytes = worksheet::ListBytes();
  const std::uint32_t used = worksheet::List().used;
  int hits = 0;
  std::uint64_t sum = 0;
  MeasureAgainst(
      state, "x_plain_pass",
      [&] {
        for (worksheet::Position p = worksheet::kHeaderPosition; p != end;
             p = worksheet::NextObject(p)) {
          hits += worksheet::HitTest(p, cursor, forty_by_thirty) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
      },
      [&] {
        for (std::uint32_t i = 0; i < used; ++i) sum += bytes[i];
        benchmark::DoNotOptimize(sum);
      });
  state.counters["list_bytes"] = used;
}
BENCHMARK(HitTestOver20000Records)->Unit(benchmark::kMicrosecond);

void RedrawESizeSheet(benchmark::State& state) {
  Boot();
  editing::NewWorksheet();
  editing::SelectWorksheetSize('E', true);
  FillList(5000, 4300, 3300);
  view::Options().GridReferences = true;
  view::Options().VisibleGridDots = true;
  view::View().Scale = static_cast<std::uint16_t>(state.range(0));
  view::View().CursorX = 4000;  // the title block in view
  view::View().CursorY = 3200;
  view::RecomputeView(true, true);
  static std::vector<std::uint8_t> planes(kPlanesBytes);
  int value = 0;
  MeasureAgainst(
      state, "x_memset", [] { view::RedrawWorksheet(); },
      [&] {
        std::memset(planes.data(), ++value, planes.size());
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
      });
}
BENCHMARK(RedrawESizeSheet)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

double ProcessSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 20,000 objects: 6,667 parts, 5,000 wires, 3,000 labels, 2,000 junctions
// and 3,333 texts, spread over the sheet.
void FillRealisticList(int max_x, int max_y) {
  static const char* const kParts[] = {"BLOCK4", "AMP", "GATE4", "GRID", "TOPBOT", "TBR",
                                       "BOTTOM", "TOP"};
  std::mt19937 random(11);
  const auto x = [&] { return std::uniform_int_distribution<int>(0, max_x - 120)(random) / 10 * 10; };
  const auto y = [&] { return std::uniform_int_distribution<int>(0, max_y - 120)(random) / 10 * 10; };
  for (int i = 0; i < 20000; ++i) {
    const int ax = x();
    const int ay = y();
    const int k = i % 6;
    if (k < 2 && i / 3 < 6667) {  // a third: parts
      drawing_test::PartRecord record;
      record.x = static_cast<std::int16_t>(ax);
      record.y = static_cast<std::int16_t>(ay);
      record.placement = static_cast<std::uint16_t>((1 + (i % 4 == 0 ? 1 : 0)) | (((i / 6) % 8) << 5));
      record.reference = "U" + std::to_string(i);
      worksheet::AddObject(ObjectKind::kPart, drawing_test::PartData(kParts[i % 8], record));
    } else if (k == 2) {
      worksheet::AddObject(ObjectKind::kWire, Data({ax, ay, ax + 60, ay}));
    } else if (k == 3) {
      if (i % 12 == 3) {
        worksheet::AddObject(ObjectKind::kWire, Data({ax, ay, ax, ay + 50}));
      } else {
        worksheet::AddObject(ObjectKind::kLabel, Data({ax, ay, 1}, "DATA7", true));
      }
    } else if (k == 4) {
      if (i % 18 < 12) {
        worksheet::AddObject(ObjectKind::kJunction, Data({ax, ay}));
      } else {
        worksheet::AddObject(ObjectKind::kLabel, Data({ax, ay, 1}, "CLK", true));
      }
    } else {
      worksheet::AddObject(ObjectKind::kText, Data({ax, ay, 1}, "NOTE 12", true));
    }
  }
}

// The E-size worksheet of FillRealisticList, with the drawing library.
void MakeRealisticWorksheet() {
  Boot();
  // The list grows only in place: it is made again after the library's
  // blocks, so that it can grow to the end of memory.
  worksheet::ReleaseObjectList();
  if (partlib::Libraries().count == 0) drawing_test::LoadDrawingLibrary();
  editing::NewWorksheet();
  editing::SelectWorksheetSize('E', true);
  FillRealisticList(4300, 3300);
}

void RedrawTwentyThousandObjects(benchmark::State& state) {
  MakeRealisticWorksheet();
  view::Options().GridReferences = false;
  view::Options().VisibleGridDots = false;
  view::View().Scale = static_cast<std::uint16_t>(state.range(0));
  view::View().CursorX = 2150;
  view::View().CursorY = 1650;
  view::RecomputeView(true, true);
  static std::vector<std::uint8_t> planes(kPlanesBytes);
  int value = 0;
  Clock::duration drawing{};
  double cpu_seconds = 0;
  std::int64_t redraws = 0;
  MeasureAgainst(
      state, "x_memset",
      [&] {
        const auto t0 = Clock::now();
        const double c0 = ProcessSeconds();
        view::RedrawWorksheet();
        cpu_seconds += ProcessSeconds() - c0;
        drawing += Clock::now() - t0;
        ++redraws;
      },
      [&] {
        std::memset(planes.data(), ++value, planes.size());
        benchmark::DoNotOptimize(planes.data());
        benchmark::ClobberMemory();
      });
  const double seconds = std::chrono::duration<double>(drawing).count() / static_cast<double>(redraws);
  state.counters["x_frame"] = seconds / (1.0 / 60.0);
  // The same on the processor time the redraw used, which a machine shared
  // with other work does not inflate.
  state.counters["x_frame_cpu"] = cpu_seconds / static_cast<double>(redraws) / (1.0 / 60.0);
  int objects = 0;
  for (worksheet::Position p = worksheet::NextObject(worksheet::kHeaderPosition);
       p != worksheet::List().end; p = worksheet::NextObject(p)) {
    ++objects;
  }
  state.counters["objects"] = objects;
  state.counters["list_bytes"] = worksheet::List().used;
}
BENCHMARK(RedrawTwentyThousandObjects)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

void DragStepOfABlock(benchmark::State& state) {
  MakeRealisticWorksheet();
  view::View().Scale = static_cast<std::uint16_t>(state.range(0));
  view::View().CursorX = 2150;
  view::View().CursorY = 1650;
  view::RecomputeView(true, true);
  // The block: the first 297 objects that are not wires; the stretched
  // lines: the first 297 wires.
  std::vector<worksheet::Position> moved;
  std::vector<worksheet::Position> stretched;
  for (worksheet::Position p = worksheet::NextObject(worksheet::kHeaderPosition);
       p != worksheet::List().end; p = worksheet::NextObject(p)) {
    const bool wire = worksheet::KindOf(worksheet::FirstByte(p)) == static_cast<std::uint8_t>(ObjectKind::kWire);
    std::vector<worksheet::Position>& list = wire ? stretched : moved;
    if (list.size() < 297) list.push_back(p);
  }
  const auto ghost = [&](int d) {
    changing::DrawStretchedLines(stretched, d, d);
    changing::DrawBlockGhost(moved, d, d);
    changing::DrawBlockBox(1800 + d, 1400 + d, 2150 + d, 1650 + d, true);
  };
  int step = 0;
  ghost(0);
  Clock::duration drawing{};
  std::int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ghost(step * 10);
    ghost((step + 1) * 10);
    drawing += Clock::now() - t0;
    ++step;
    ++steps;
  }
  const double seconds = std::chrono::duration<double>(drawing).count() / static_cast<double>(steps);
  state.counters["x_frame"] = seconds / (1.0 / 60.0);
  state.counters["moved"] = static_cast<double>(moved.size());
  state.counters["stretched"] = static_cast<double>(stretched.size());
}
BENCHMARK(DragStepOfABlock)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
