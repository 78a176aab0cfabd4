// How long a hardcopy takes, as a ratio to a baseline timed in the same run:
// an E-size worksheet of 2,000 parts joined by wires made into a PDF and a
// PNG (150 dots per inch, Letter) through the printer module, each against
// a full-screen redraw of the same worksheet on the EGA driver at scale 10,
// where the whole sheet is in view ("x_redraw").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "drivers/printer/printer_module.h"
#include "editing/new_worksheet.h"
#include "editing/worksheet_size.h"
#include "hardcopy/hardcopy_command.h"
#include "hardcopy/printer_binding.h"
#include "host/dos_files.h"
#include "host/memory_arena.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "tests/hardcopy/sample_sheet.h"
#include "tests/hardcopy/screen_stage.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// The machine, the screen, the printer module and the worksheet, once.
void Prepare() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, 0x1000, error);
  ui::ResetInteraction(shell::kTreskProfile.interaction);
  for (std::size_t i = 0; i < 32; ++i) {
    ui::Ui().ColourTable[i] = static_cast<std::uint8_t>(i % 15 + 1);
  }
  hardcopy_test::StartScreen(hardcopy_test::Card::kEga);
  printer::PrinterEntryRecord record;
  printer::EnterPrinterModule(record, hardcopy::PrinterServicesOfHost());
  hardcopy::BindPrinter(record);
  ui::Drivers().HardcopySlot = record.drawing;
  const auto folder = std::filesystem::temp_directory_path() / "racod-hardcopy-benchmark";
  std::filesystem::create_directories(folder);
  host::SetFileRoot(folder.string());

  editing::SizeTables& sizes = editing::Sizes();
  sizes.Extents = {{{1000, 750}, {1600, 1000}, {2100, 1600}, {3300, 2100}, {4300, 3300}}};
  for (std::size_t row = 2; row < editing::kDimensionRows; ++row) {
    sizes.Dimensions[row].fill(row == 2 ? 100 : 1);
  }
  shell::InstallServices(std::make_unique<shell::TreskServices>());
  worksheet::ResetObjectList();
  editing::NewWorksheet();
  editing::SelectWorksheetSize('E', true);
  hardcopy_test::AddPartsWithWires(2000, 4300, 3300);
  view::View().Scale = 10;
  view::RecomputeView(true, true);
}

// Times the hardcopy and the redraw in turn, and reports hardcopy / redraw.
void HardcopyAgainstRedraw(benchmark::State& state, const char* print_file) {
  Prepare();
  hardcopy::Settings().Destination = printer::PrintDestination::kFile;
  hardcopy::Settings().PrintFile = print_file;
  Clock::duration printing{}, redrawing{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    hardcopy::MakeHardcopy();
    const Clock::time_point printed = Clock::now();
    view::RedrawWorksheet();
    redrawing += Clock::now() - printed;
    printing += printed - start;
  }
  state.counters["x_redraw"] = std::chrono::duration<double>(printing).count() /
                               std::chrono::duration<double>(redrawing).count();
  state.counters["objects"] = static_cast<double>(worksheet::List().used);
}

void HardcopyToPdf(benchmark::State& state) { HardcopyAgainstRedraw(state, "BENCH.PDF"); }
void HardcopyToPng(benchmark::State& state) { HardcopyAgainstRedraw(state, "BENCH.PNG"); }
BENCHMARK(HardcopyToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(HardcopyToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
