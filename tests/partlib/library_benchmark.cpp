// Reading a full library (1,022 names) and looking up every name, against
// reading the same file's bytes in the same run.
//
// Prints each measured case and then its time as a multiple of the
// baseline, "read the file's bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/dos_files.h"
#include "host/memory_arena.h"
#include "partlib/library_reader.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "tests/partlib/sample_libraries.h"

namespace {

// Written by main into the temporary folder that serves as the file root, then opened by this name
// in every case.
constexpr const char* kFile = "FULL.LIB";
// Filled by main before any case runs, in entry order from 1 upward; the cases look up each of
// these names in turn.
std::vector<std::string> g_names;

void ReadFileBytes(benchmark::State& state) {
  // A read returning fewer bytes than the buffer holds ends the loop, so a file whose size is an
  // exact multiple of 65520 costs one more read that returns nothing.
  std::vector<std::uint8_t> buffer(65520);
  std::size_t total = 0;
  for (auto _ : state) {
    std::string name = kFile;
    dos::DosStatus status = 0;
    const std::uint16_t handle = dos::FileOpen(name, 0, status);
    // Reset each iteration so total ends as one file's size, which the throughput figure then
    // multiplies by the iteration count.
    total = 0;
    std::uint16_t count = 0;
    do {
      count =
          dos::FileRead(handle, buffer.data(), static_cast<std::uint16_t>(buffer.size()), status);
      total += count;
    } while (count == buffer.size());
    dos::FileClose(handle, status);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}

// The schematic editor: load the file into its blocks, find every name.
void LoadLibraryAndLookUpEveryName(benchmark::State& state) {
  for (auto _ : state) {
    // The check expects exactly one loaded library, so each iteration must unload before the next
    // one loads.
    if (partlib::LoadLibrary("", kFile).outcome != partlib::LoadOutcome::kLoaded ||
        partlib::Libraries().count != 1) {
      state.SkipWithError("the library did not load");
      break;
    }
    for (const std::string& name : g_names) {
      partlib::PartLookupResult result;
      // SkipWithError does not leave the loop; the remaining names are still looked up.
      if (!partlib::LookUpPart(name, result)) state.SkipWithError("a name was not found");
      benchmark::DoNotOptimize(result.symbol.data());
    }
    partlib::UnloadLibraries();
  }
}

// The library editor: read the whole file into its tables, find every name.
void ReadLibraryAndLookUpEveryName(benchmark::State& state) {
  // One heap library serves every iteration; each read refills it in place.
  partlib::HeapLibrary heap;
  for (auto _ : state) {
    // The leading backslash roots the name, so it is not prefixed with the home directory and the
    // file is found directly in the file root.
    const partlib::ReadReport report =
        partlib::ReadLibrary(heap.library(), std::string("\\") + kFile);
    if (report.failure != partlib::ReadFailure::kNone) {
      state.SkipWithError("the library did not read");
      break;
    }
    for (const std::string& name : g_names) {
      const partlib::NameLookup lookup = partlib::LookUpName(heap.library(), name);
      if (!lookup.found) state.SkipWithError("a name was not found");
      benchmark::DoNotOptimize(lookup.entry);
    }
  }
}

BENCHMARK(ReadFileBytes);
BENCHMARK(LoadLibraryAndLookUpEveryName);
BENCHMARK(ReadLibraryAndLookUpEveryName);

// Keeps each case's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Only plain iteration runs that finished without error are kept, so aggregate rows and
      // skipped cases get no ratio.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  void PrintRatios() const {
    const auto baseline = times_.find("ReadFileBytes");
    // With no baseline, or a baseline of zero that would divide by zero, no ratios print at all.
    if (baseline == times_.end() || baseline->second <= 0) return;
    std::printf("\nRatio to reading the file's bytes (%.1f us):\n", baseline->second / 1000.0);
    // The map is ordered by name, so ratios print alphabetically rather than in registration
    // order.
    for (const auto& [name, time] : times_) {
      if (name == "ReadFileBytes") continue;
      std::printf("  %-32s %6.2f x\n", name.c_str(), time / baseline->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string folder = (std::filesystem::temp_directory_path() / "racod-bench-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, which is why it writes through folder.data();
  // failure ends the run with status 1.
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  host::SetFileRoot(folder);
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, 16, error);

  partlib::HeapLibrary heap;
  partlib_test::BuildLargeLibrary(heap.library(), 1022);
  // Entries are read from 1 upward; the check below requires a library built with 1022 names to
  // yield exactly 1022 of them.
  for (std::uint16_t entry = 1; entry < heap.library().entry_count; ++entry) {
    g_names.emplace_back(partlib::NameOf(heap.library(), entry));
  }
  const partlib::WriteReport written = partlib::WriteLibrary(
      heap.library(), std::string("\\") + kFile, partlib::BackupOption::kNoBackup);
  if (written.failure != partlib::WriteFailure::kNone || g_names.size() != 1022) return 1;
  std::printf("library: %zu names, %ju bytes\n", g_names.size(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(folder + "/FULL.LIB")));

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  // Files are closed before the folder they live in is removed.
  host::CloseAllFiles();
  std::filesystem::remove_all(folder);
  return 0;
}
