// Loading a 512 KiB worksheet file holding 2,000 parts whose names resolve
// in a library of 1,022 names, as a ratio to reading the same file's bytes
// in the same run: once in the 1024-byte reads the loader makes, once in the
// largest reads DOS allows (65,520 bytes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/benchmark_ratio.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/sample_worksheets.h"
#include "worksheet/file_options.h"
#include "worksheet/object_list.h"
#include "worksheet/part_names.h"
#include "worksheet/sheet_geometry.h"
#include "worksheet/worksheet_file.h"

namespace {

// The file is written once in the folder that main makes and is then read by every iteration of
// both benchmarks.
constexpr const char* kFile = "BIG.SCH";
constexpr int kParts = 2000;
// 524288 bytes, the image size that MakeWorksheet builds to the byte and that LoadWorksheet checks
// after each load.
constexpr std::uint32_t kImageBytes = 512 * 1024;

class QuietEvents final : public worksheet::ReadEvents {
 public:
  // Counts the names the libraries lack; any count above zero makes LoadWorksheet report an error.
  void PartNotInLibrary(std::string_view) override { ++missing; }
  // Always answers No, so no object is removed from the loaded list.
  worksheet::OffSheetAnswer AskDeleteOffSheet() override { return worksheet::OffSheetAnswer::kNo; }
  int missing = 0;
};

// The file's bytes in reads of `piece` bytes.
void ReadFileBytes(std::uint16_t piece) {
  // Static and sized for the largest piece, so both reference reads share one buffer and allocate
  // nothing while timed.
  static std::vector<std::uint8_t> buffer(65520);
  std::string name = kFile;
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, 0, status);
  std::uint16_t count = 0;
  // Reads until a read returns fewer bytes than asked, which is the end of the file; the last read
  // can return zero bytes.
  do {
    count = dos::FileRead(handle, buffer.data(), piece, status);
  } while (count == piece);
  dos::FileClose(handle, status);
  benchmark::DoNotOptimize(buffer.data());
}

void LoadWorksheet(benchmark::State& state) {
  QuietEvents events;
  // Each iteration loads into an emptied list, so the list never holds two copies of the file.
  worksheet::ResetObjectList();
  worksheet::FileHeader header{};
  // A load only counts as whole when it is kDone, finds every name and fills the list to exactly
  // kImageBytes.
  if (worksheet::LoadWorksheetFile(kFile, events, header) != worksheet::FileOutcome::kDone ||
      events.missing != 0 || worksheet::List().used != kImageBytes) {
    state.SkipWithError("the worksheet did not load whole");
  }
}

void LoadAgainstReadsOf1024Bytes(benchmark::State& state) {
  testing_support::MeasureAgainst(
      state, "x_read_1024", [&] { LoadWorksheet(state); }, [] { ReadFileBytes(1024); });
}

void LoadAgainstReadsOf65520Bytes(benchmark::State& state) {
  testing_support::MeasureAgainst(
      state, "x_read_65520", [&] { LoadWorksheet(state); }, [] { ReadFileBytes(65520); });
}

BENCHMARK(LoadAgainstReadsOf1024Bytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAgainstReadsOf65520Bytes)->Unit(benchmark::kMicrosecond);

// 2,000 parts named in turn by the library's names, then wires up to an
// image of exactly 512 KiB, saved.
bool MakeWorksheet(const std::vector<std::string>& names) {
  using worksheet_test::PartData;
  if (worksheet::ResetObjectList() != 0) return false;
  for (int i = 0; i < kParts; ++i) {
    // The parts cycle through the library's names in order, so the 2,000 parts use each name once
    // or twice.
    const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
    // Parts are laid out 400 to a row, 10 units apart, in rows 50 units apart, with sequence
    // numbers 1 to 2000.
    std::vector<std::uint8_t> data = PartData(i % 400 * 10, i / 400 * 50, 1,
                                              static_cast<std::uint16_t>(i + 1), "U?", name);
    if (!worksheet::ResolvePart(name, data)) return false;
    if (!worksheet::AddObject(worksheet::ObjectKind::kPart, data).Done()) return false;
  }
  int i = 0;
  // Adds 11-byte wire records until the next one would leave less than 20 bytes, so 20 to 30 bytes
  // remain when the loop stops.
  while (worksheet::List().used + 11 <= kImageBytes - 20) {
    if (!worksheet::AddObject(worksheet::ObjectKind::kWire,
                              worksheet_test::LineData(i % 4000, i / 4000, i % 4000 + 10, i / 4000))
             .Done()) {
      return false;
    }
    ++i;
  }
  // A last text record fills the image to the byte.
  const std::uint32_t rest = kImageBytes - worksheet::List().used - 3;
  std::vector<std::uint8_t> text = worksheet_test::TextData(10, 10, 0, "");
  text.resize(rest, 'x');
  if (!worksheet::AddObject(worksheet::ObjectKind::kText, text).Done()) return false;
  return worksheet::List().used == kImageBytes &&
         worksheet::SaveWorksheetFile(kFile, {0, 0, 1}) == worksheet::FileOutcome::kDone;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const testing_support::TestFolder folder;
  if (!worksheet_test::BootConventionalMemory()) return 1;
  // With backups off, the save writes no .BAK beside the file.
  worksheet::WorksheetFileOptions().BackupFile = false;
  // The largest sheet (E), so wires reaching x = 4009 and parts up to x = 3990 all lie on it.
  worksheet::CurrentSheet().MaxX = 4300;
  worksheet::CurrentSheet().MaxY = 3300;

  partlib::HeapLibrary heap;
  partlib_test::BuildLargeLibrary(heap.library(), 1022);
  std::vector<std::string> names;
  // Collects the names of entries from 1 up to entry_count − 1, in entry order.
  for (std::uint16_t entry = 1; entry < heap.library().entry_count; ++entry) {
    names.emplace_back(partlib::NameOf(heap.library(), entry));
  }
  // The library is loaded before the worksheet is made, because ResolvePart looks each part's name
  // up in the loaded libraries.
  if (partlib::LoadLibraryImage(partlib::EncodeLibrary(heap.library()), "FULL.LIB").outcome !=
          partlib::LoadOutcome::kLoaded ||
      !MakeWorksheet(names)) {
    std::fputs("the worksheet could not be made\n", stderr);
    return 1;
  }
  std::printf("worksheet: %d parts, %ju bytes\n", kParts,
              static_cast<std::uintmax_t>(std::filesystem::file_size(folder.path() / kFile)));

  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
