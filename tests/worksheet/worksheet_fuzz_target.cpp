// Fuzz target for the worksheet file readers: any bytes, loaded as a
// worksheet and imported as a block, with the two sample libraries loaded
// for the part-name pass.
//
// Whatever the input, neither reader may step outside the list or a table,
// and what they leave must be a list that walks from its header record to
// its end record with every part tied to a loaded library entry. A failed
// import keeps the records read before the failure but no part among them.
#include <cstdint>
#include <cstring>
#include <span>

#include "tests/support/fuzz_require.h"
#include "tests/worksheet/support/sample_worksheets.h"
#include "worksheet/object_list.h"
#include "worksheet/part_names.h"
#include "worksheet/sheet_geometry.h"
#include "worksheet/worksheet_file.h"

namespace {

bool Prepare() {
  Require(worksheet_test::BootConventionalMemory());
  Require(worksheet_test::LoadSampleLibraries());
  // An A-size sheet for the off-sheet check.
  worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  sheet.MaxX = 1000;
  sheet.MaxY = 750;
  sheet.Dimensions.fill(1);
  return worksheet::ResetObjectList() == 0;
}

// The answers to the off-sheet question go round Yes, No and Escape.
class RotatingEvents final : public worksheet::ReadEvents {
 public:
  void PartNotInLibrary(std::string_view name) override { Require(name.size() <= 255); }
  worksheet::OffSheetAnswer AskDeleteOffSheet() override {
    constexpr worksheet::OffSheetAnswer kAnswers[] = {worksheet::OffSheetAnswer::kEscape,
                                                     worksheet::OffSheetAnswer::kYes,
                                                     worksheet::OffSheetAnswer::kNo};
    return kAnswers[asked_++ % 3];
  }

 private:
  unsigned asked_ = 0;
};

// The list walks from a header record to its end record within the bytes
// in use; every part counts (when `parts_tied`) as a loaded entry. Returns
// the number of part records.
unsigned CheckList(bool parts_tied) {
  const worksheet::ObjectList& list = worksheet::List();
  Require(list.used <= list.allocated);
  Require(list.used == list.end + worksheet::kRecordPrefixBytes);
  Require(worksheet::KindAt(worksheet::kHeaderPosition) == worksheet::ObjectKind::kHeader);
  Require(worksheet::DataLength(worksheet::kHeaderPosition) == worksheet::kHeaderDataLength);
  unsigned parts = 0;
  worksheet::Position p = worksheet::kHeaderPosition;
  while (p != list.end) {
    Require(p + worksheet::kRecordPrefixBytes + worksheet::DataLength(p) <= list.end);
    Require((worksheet::FirstByte(p) & 0xF0) == 0);  // flags cleared by the readers
    if (worksheet::KindAt(p) == worksheet::ObjectKind::kPart) {
      ++parts;
      if (parts_tied) Require(!worksheet::LibraryNameOf(worksheet::RecordData(p)).empty());
    }
    p = worksheet::NextObject(p);
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = Prepare();
  Require(prepared);
  const std::span<const std::uint8_t> bytes(data, size);
  RotatingEvents events;

  Require(worksheet::ResetObjectList() == 0);
  worksheet::FileHeader header{};
  const worksheet::FileOutcome loaded = worksheet::LoadWorksheetBytes(bytes, events, header);
  if (loaded == worksheet::FileOutcome::kDone) {
    Require(worksheet::CheckHeader(header));
    CheckList(true);
  }

  Require(worksheet::ResetObjectList() == 0);
  const worksheet::FileOutcome imported = worksheet::ImportBytes(bytes, 100, 50, events);
  const unsigned parts = CheckList(true);
  if (imported != worksheet::FileOutcome::kDone) Require(parts == 0);
  Require(worksheet::WorksheetFiles().OpenHandle == dos::kNoHandle);
  return 0;
}
