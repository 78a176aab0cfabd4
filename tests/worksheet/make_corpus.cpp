// Writes the worksheet and block files the tests make into a folder: the
// seed corpus of the worksheet reader's fuzz target. Run it only to
// regenerate the corpus on purpose, then read the diff.
//
//   make_worksheet_corpus FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "host/dos_files.h"
#include "tests/support/file_bytes.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/sample_worksheets.h"
#include "worksheet/file_options.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"
#include "worksheet/worksheet_file.h"

namespace {

using worksheet::FileOutcome;
using worksheet::ObjectKind;
using worksheet_test::Add;

bool Saved(const std::string& name) {
  return worksheet::SaveWorksheetFile(name, {150, 150, 2}) == FileOutcome::kDone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_worksheet_corpus FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  host::SetFileRoot(folder);
  if (!worksheet_test::BootConventionalMemory()) return 1;
  worksheet::WorksheetFileOptions().BackupFile = false;
  worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  sheet.MaxX = 1000;
  sheet.MaxY = 750;
  sheet.Dimensions.fill(1);
  if (!worksheet_test::LoadSampleLibraries() || worksheet::ResetObjectList() != 0) return 1;

  bool ok = Saved("EMPTY.SCH");
  worksheet_test::AddEveryKind();
  ok = ok && Saved("EVERY.SCH");
  // The whole worksheet as a block, and a block with objects near the
  // sheet's right edge that an import at (100, 50) pushes off it.
  ok = ok && worksheet::ExportBlockFile("EVERY.BLK", {0, 0, 999, 749}, 500, 300) ==
                 FileOutcome::kDone;
  ok = ok && worksheet::ResetObjectList() == 0;
  Add(ObjectKind::kJunction, worksheet_test::JunctionData(950, 10));
  Add(ObjectKind::kWire, worksheet_test::LineData(920, 30, 990, 30));
  worksheet_test::AddPart(960, 100, "RES", 1);
  ok = ok && worksheet::ExportBlockFile("EDGE.BLK", {0, 0, 999, 749}, 0, 0) == FileOutcome::kDone;
  // A part whose name no library holds, between two that resolve.
  ok = ok && worksheet::ResetObjectList() == 0;
  worksheet_test::AddPart(10, 10, "7400", 1);
  worksheet_test::AddPart(20, 20, "DIODE", 2);
  worksheet_test::AddPart(30, 30, "A1", 3);
  ok = ok && Saved("MISSING.SCH");
  // The same file with the middle name changed to one no library holds.
  std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(folder + "/MISSING.SCH");
  for (std::size_t i = 0; i + 5 <= bytes.size(); ++i) {
    if (std::string(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i) + 5) ==
        "DIODE") {
      bytes[i] = 'X';
    }
  }
  testing_support::WriteFileBytes(folder + "/MISSING.SCH", bytes);
  // A worksheet cut short in its names.
  bytes = testing_support::ReadFileBytes(folder + "/EVERY.SCH");
  bytes.resize(bytes.size() - 3);
  testing_support::WriteFileBytes(folder + "/TRUNCATED.SCH", bytes);
  if (!ok) std::fputs("make_worksheet_corpus: a file could not be written\n", stderr);
  return ok ? 0 : 1;
}
