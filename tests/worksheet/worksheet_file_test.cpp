/*
 * Tests saving, loading, exporting and importing worksheet files against byte images built by
 * hand. Each image is a 32-byte header, then the object list's records, then one counted library
 * name per part. WorksheetFileTest::SetUp loads the sample libraries before resetting the list,
 * selects size A and turns backups on. Files are reached through Host, and Load empties the list
 * before each read. Block-file tests export a rectangle and import it at a cursor, answering the
 * off-sheet question from a RecordedEvents script. Save faults are provoked in forked children,
 * through a file-size limit or dropped permissions, so the parent can check that the previous file
 * survives.
 */
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "editing/worksheet_size.h"
#include "host/dos_files.h"
#include "host/memory_arena.h"
#include "partlib/loaded_libraries.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/sample_worksheets.h"
#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
#include "worksheet/file_options.h"
#include "worksheet/part_names.h"

namespace worksheet_test {
namespace {

namespace fs = std::filesystem;
using worksheet::FileOutcome;
using worksheet::ObjectKind;
using worksheet::OffSheetAnswer;
using ByteVector = std::vector<std::uint8_t>;

// The 32 header bytes, spelled out.
ByteVector HeaderBytes(std::uint32_t image_bytes, int x, int y, int zoom,
                       const ByteVector& reserved = ByteVector(5, 0)) {
  // The magic is 17 bytes, so the reserved bytes sit at offsets 17–21, the image size at 22–25,
  // and x, y and zoom at 26, 28 and 30, making 32 bytes. Tests patch these offsets directly.
  const std::string magic = "Schematic File\r\n\x1A";
  ByteVector bytes(magic.begin(), magic.end());
  bytes.insert(bytes.end(), reserved.begin(), reserved.end());
  // The image size is written least significant byte first, so 341 becomes 55 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>(image_bytes >> shift));
  }
  const ByteVector words = Bytes().Word(x).Word(y).Word(zoom);
  bytes.insert(bytes.end(), words.begin(), words.end());
  return bytes;
}

worksheet::FileHeader HeaderOf(const ByteVector& bytes) {
  worksheet::FileHeader header{};
  // Reads the bytes as a FileHeader, so `bytes` must be at least sizeof header long.
  std::memcpy(&header, bytes.data(), sizeof header);
  return header;
}

void Append(ByteVector& to, const ByteVector& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// A record as it lies in a file: kind, length word, data.
ByteVector Record(ObjectKind kind, const ByteVector& data) {
  // The length word counts the data only, so a wire's 8 data bytes make an 11-byte record.
  ByteVector record = Bytes().Byte(static_cast<std::uint8_t>(kind)).Word(static_cast<int>(data.size()));
  Append(record, data);
  return record;
}

// The kinds and data of the records after the header, in list order.
std::vector<ByteVector> RecordsAfterHeader() {
  std::vector<ByteVector> records;
  for (worksheet::Position p : Walk()) {
    const std::span<const std::uint8_t> data = worksheet::RecordData(p);
    // FirstByte returns the kind byte as stored, so any flag left set in it would show in the
    // comparison.
    ByteVector record = Bytes().Byte(worksheet::FirstByte(p)).Word(static_cast<int>(data.size()));
    record.insert(record.end(), data.begin(), data.end());
    records.push_back(record);
  }
  return records;
}

// A part's record as the file holds it: the run-time fields are the
// lookup's, so the expected record is made by the same lookup.
ByteVector PartRecord(int x, int y, std::uint16_t sequence, std::string_view name) {
  ByteVector data = PartData(x, y, 1, sequence, "U?", name);
  // ResolvePart fills the run-time fields from whatever libraries are loaded now, just as a load
  // does.
  EXPECT_TRUE(worksheet::ResolvePart(name, data));
  return Record(ObjectKind::kPart, data);
}

class WorksheetFileTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // Libraries first, as at start-up, so that the list can grow after them.
    worksheet::ReleaseObjectList();
    ASSERT_TRUE(LoadSampleLibraries());
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    editing::SelectWorksheetSize('A', false);  // 1000 x 750
    // Clears WorksheetFiles so that a previous test's reserved bytes or open handle do not reach
    // this one.
    worksheet::WorksheetFiles() = {};
    worksheet::WorksheetFileOptions().BackupFile = true;
  }
  void TearDown() override {
    partlib::UnloadLibraries();
    StageTest::TearDown();
  }

  fs::path Host(const std::string& name) const { return folder_.path() / name; }

  FileOutcome Save(const std::string& name, worksheet::FilePlace place = {100, 200, 1}) {
    return worksheet::SaveWorksheetFile(name, place);
  }
  FileOutcome Load(const std::string& name) {
    // events_ and header_ are shared by every load within one test.
    EXPECT_EQ(worksheet::ResetObjectList(), 0);
    return worksheet::LoadWorksheetFile(name, events_, header_);
  }

  testing_support::TestFolder folder_;
  RecordedEvents events_;
  worksheet::FileHeader header_{};
};

TEST_F(WorksheetFileTest, AnEmptyWorksheetIsItsHeaderAnd341BytesOfImage) {
  const ByteVector list = ListImage();
  ASSERT_EQ(Save("EMPTY.SCH", {-30, 470, 1}), FileOutcome::kDone);
  // The header carries the image size and the place passed to Save.
  ByteVector expected = HeaderBytes(341, -30, 470, 1);
  // The header record (kind 0, 335 bytes of data) and the end record.
  ASSERT_EQ(list.size(), 341u);
  // Kind 0 with a length of 0x014F (335): 3 + 335 = 338 bytes of header record, plus the 3-byte
  // end record, makes 341.
  EXPECT_EQ(ByteVector(list.begin(), list.begin() + 3), (ByteVector{0x00, 0x4F, 0x01}));
  EXPECT_EQ(ByteVector(list.end() - 3, list.end()), (ByteVector{0x0F, 0x00, 0x00}));
  Append(expected, list);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("EMPTY.SCH")), expected);
  EXPECT_FALSE(fs::exists(Host("EMPTY.BAK")));  // nothing to back up

  ASSERT_EQ(Load("EMPTY.SCH"), FileOutcome::kDone);
  EXPECT_EQ(ListImage(), list);
  // X is read back signed, so −30 survives its trip through the unsigned word.
  EXPECT_EQ(header_.X.Signed(), -30);
  EXPECT_EQ(header_.Zoom.Value(), 1);
  EXPECT_TRUE(events_.missing.empty());
}

TEST_F(WorksheetFileTest, EveryKindAndPartsOfTwoLibrariesComeBackByteForByte) {
  AddEveryKind();
  ASSERT_TRUE(worksheet::ListFlags().WorksheetModified);
  const ByteVector list = ListImage();
  ASSERT_EQ(Save("ALU.SCH", {250, 130, 5}), FileOutcome::kDone);
  // A successful save clears the modified flag.
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);

  // Header, the list as it is, then the parts' library names in list order.
  ByteVector expected = HeaderBytes(static_cast<std::uint32_t>(list.size()), 250, 130, 5);
  Append(expected, list);
  // Each name is a length byte followed by its characters, one per part in the order of
  // AddEveryKind's parts.
  for (std::string_view name : {"7400", "RES", "SN74LS00", "CAP"}) {
    Append(expected, Bytes().Counted(name));
  }
  const ByteVector file = testing_support::ReadFileBytes(Host("ALU.SCH"));
  EXPECT_EQ(file, expected);

  worksheet::WorksheetFiles().Reserved = {9, 9, 9, 9, 9};
  ASSERT_EQ(Load("ALU.SCH"), FileOutcome::kDone);
  EXPECT_EQ(ListImage(), list);
  EXPECT_EQ(header_.Zoom.Value(), 5);
  // The reserved bytes a file carries are written back unchanged.
  ByteVector with_reserved = file;
  // Offsets 17–21 are the reserved bytes; each is set to its own offset.
  for (std::size_t i = 17; i < 22; ++i) with_reserved[i] = static_cast<std::uint8_t>(i);
  testing_support::WriteFileBytes(Host("KEPT.SCH"), with_reserved);
  ASSERT_EQ(Load("KEPT.SCH"), FileOutcome::kDone);
  // The save takes its reserved bytes from WorksheetFiles, so copying the loaded ones there
  // reproduces the file exactly.
  worksheet::WorksheetFiles().Reserved = header_.Reserved;
  ASSERT_EQ(Save("AGAIN.SCH", {250, 130, 5}), FileOutcome::kDone);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("AGAIN.SCH")), with_reserved);
}

TEST_F(WorksheetFileTest, FlagsAreClearedAndDeletedObjectsLeftOut) {
  Add(ObjectKind::kWire, LineData(10, 10, 90, 10));
  const worksheet::Position gone = Add(ObjectKind::kWire, LineData(10, 50, 90, 50));
  const worksheet::Position in_block = Add(ObjectKind::kJunction, JunctionData(90, 10));
  // kDeleted in the kind byte makes the save leave this wire out.
  worksheet::SetFirstByte(gone, static_cast<std::uint8_t>(ObjectKind::kWire) | worksheet::kDeleted);
  // The kInBlock flag is dropped on saving, so the junction is written with its plain kind byte.
  worksheet::SetFirstByte(in_block,
                          static_cast<std::uint8_t>(ObjectKind::kJunction) | worksheet::kInBlock);
  const ByteVector list = ListImage();
  // The first 338 bytes are the header record: 3 bytes of kind and length plus 335 bytes of data.
  const ByteVector header_record(list.begin(), list.begin() + 338);
  ASSERT_EQ(Save("D.SCH"), FileOutcome::kDone);

  ByteVector image = header_record;
  Append(image, Record(ObjectKind::kWire, LineData(10, 10, 90, 10)));
  Append(image, Record(ObjectKind::kJunction, JunctionData(90, 10)));
  Append(image, ByteVector{0x0F, 0, 0});
  // The image is 338 + 11 + 7 + 3 = 359 bytes.
  ByteVector expected = HeaderBytes(static_cast<std::uint32_t>(image.size()), 100, 200, 1);
  Append(expected, image);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("D.SCH")), expected);

  ASSERT_EQ(Load("D.SCH"), FileOutcome::kDone);
  // Only the wire and the junction come back.
  EXPECT_EQ(Walk().size(), 2u);
}

TEST_F(WorksheetFileTest, HeadersAreCheckedByFourRules) {
  const struct {
    const char* name;
    std::uint32_t size;
    int zoom;
    bool valid;
  } cases[] = {
      {"zoom 1", 341, 1, true},       {"zoom 20", 341, 20, true},
      {"zoom 3", 341, 3, false},      {"zoom 0 with size 100", 100, 0, false},
      {"a block file", 0, 0, true},   {"zoom 2 with size 0", 0, 2, false},
      {"524288", 524288, 1, true},    {"524289", 524289, 1, false},
  };
  // Zoom 1 and 20 pass and 3 fails. Zoom 0 marks a block file and needs size 0, while size 0 with
  // zoom 2 fails. 524288 is the largest size allowed.
  for (const auto& c : cases) {
    EXPECT_EQ(worksheet::CheckHeader(HeaderOf(HeaderBytes(c.size, 0, 0, c.zoom))), c.valid)
        << c.name;
  }
  ByteVector bad_magic = HeaderBytes(341, 0, 0, 1);
  // Offset 16 is the magic's last byte.
  bad_magic[16] = 0x1B;
  EXPECT_FALSE(worksheet::CheckHeader(HeaderOf(bad_magic)));
}

TEST_F(WorksheetFileTest, DamagedFilesAreRefusedWithTheirOutcome) {
  AddEveryKind();
  ASSERT_EQ(Save("GOOD.SCH"), FileOutcome::kDone);
  const ByteVector good = testing_support::ReadFileBytes(Host("GOOD.SCH"));
  // Removes the four counted names after the image: "7400", "RES", "SN74LS00" and "CAP", each one
  // length byte plus its characters.
  const std::size_t image_end = good.size() - (1 + 4) - (1 + 3) - (1 + 8) - (1 + 3);
  auto changed = [&](std::size_t at, std::uint8_t value) {
    ByteVector bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // Truncated files fail as reads; altered bytes fail the checks. Offset 30 is the zoom's low
  // byte, image_end − 3 is the end record's kind byte, and 32 + 338 + 1 is the low byte of the
  // first object's length. 32 + 1 is the header record's length, whose low byte 0x10 turns 335
  // into 272.
  const struct {
    const char* name;
    ByteVector bytes;
    FileOutcome outcome;
  } cases[] = {
      {"empty", {}, FileOutcome::kReadFailed},
      {"cut in the header", ByteVector(good.begin(), good.begin() + 20), FileOutcome::kReadFailed},
      {"cut in the image", ByteVector(good.begin(), good.begin() + 400), FileOutcome::kReadFailed},
      {"cut in the names", ByteVector(good.begin(), good.end() - 2), FileOutcome::kReadFailed},
      {"zoom 3", changed(30, 3), FileOutcome::kNotAWorksheet},
      {"the end record moved", changed(image_end - 3, 0x0B), FileOutcome::kNotAWorksheet},
      {"a record running past the image", changed(32 + 338 + 1, 0xFF),
       FileOutcome::kNotAWorksheet},
      {"a short header record", changed(32 + 1, 0x10), FileOutcome::kNotAWorksheet},
      {"image size 524289", [&] {
         ByteVector bytes = good;
         // Bytes 01 00 08 00 read as 0x00080001 = 524289, one over the limit.
         bytes[22] = 0x01, bytes[23] = 0, bytes[24] = 0x08, bytes[25] = 0;
         return bytes;
       }(), FileOutcome::kNotAWorksheet},
  };
  for (const auto& c : cases) {
    testing_support::WriteFileBytes(Host("BAD.SCH"), c.bytes);
    EXPECT_EQ(Load("BAD.SCH"), c.outcome) << c.name;
    // No refused load leaves a file open.
    EXPECT_EQ(worksheet::WorksheetFiles().OpenHandle, dos::kNoHandle) << c.name;
  }
  EXPECT_EQ(Load("MISSING.SCH"), FileOutcome::kNotFound);
}

TEST_F(WorksheetFileTest, AThirdPartMissingFromTheLibrariesIsLeftOut) {
  AddPart(10, 10, "7400", 1);
  AddPart(20, 20, "A1", 2);
  AddPart(30, 30, "RES", 3);
  AddPart(40, 40, "SN74LS00", 4);
  Add(ObjectKind::kWire, LineData(0, 0, 50, 0));
  ASSERT_EQ(Save("PARTS.SCH"), FileOutcome::kDone);

  // Only the first library now: RES is nowhere.
  partlib::UnloadLibraries();
  // The list is released before the library is loaded, in the same order as SetUp.
  worksheet::ReleaseObjectList();
  ASSERT_EQ(partlib::LoadLibraryImage(GatesLibraryBytes(), "GATES.LIB").outcome,
            partlib::LoadOutcome::kLoaded);
  ASSERT_EQ(Load("PARTS.SCH"), FileOutcome::kDone);
  // Only RES is reported. Its record is dropped, while the records after it are still read.
  EXPECT_EQ(events_.missing, std::vector<std::string>{"RES"});
  const std::vector<ByteVector> expected = {
      PartRecord(10, 10, 1, "7400"), PartRecord(20, 20, 2, "A1"),
      PartRecord(40, 40, 4, "SN74LS00"), Record(ObjectKind::kWire, LineData(0, 0, 50, 0))};
  EXPECT_EQ(RecordsAfterHeader(), expected);
  // The prefixed name still names the prefixed entry.
  EXPECT_EQ(worksheet::LibraryNameOf(worksheet::RecordData(Walk()[2])), "SN74LS00");
}

class BlockFileTest : public WorksheetFileTest {
 protected:
  // A wire, a junction and a part exported with the reference (50, 70).
  void ExportSample() {
    Add(ObjectKind::kWire, LineData(10, 20, 30, 20));
    Add(ObjectKind::kJunction, JunctionData(30, 20));
    AddPart(40, 60, "7400", 1);
    Add(ObjectKind::kText, TextData(900, 700, 0, "outside"));
    // The rectangle from (50, 70) to (0, 0) holds the wire, the junction and the part; the text at
    // (900, 700) lies outside it.
    ASSERT_EQ(worksheet::ExportBlockFile("BLOCK.BLK", {50, 70, 0, 0}, 50, 70), FileOutcome::kDone);
  }
};

TEST_F(BlockFileTest, ExportWritesTheObjectsInTheRectangleAsAStream) {
  ExportSample();
  // A block header has size 0 and zoom 0, and its x and y carry the reference point.
  ByteVector expected = HeaderBytes(0, 50, 70, 0);
  Append(expected, Record(ObjectKind::kWire, LineData(10, 20, 30, 20)));
  Append(expected, Record(ObjectKind::kJunction, JunctionData(30, 20)));
  Append(expected, PartRecord(40, 60, 1, "7400"));
  // The end record is followed by the one part's name.
  Append(expected, ByteVector{0x0F, 0, 0});
  Append(expected, Bytes().Counted("7400"));
  EXPECT_EQ(testing_support::ReadFileBytes(Host("BLOCK.BLK")), expected);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);  // not changed by the export
}

TEST_F(BlockFileTest, ABlockFileLoadsAsAWorksheetAtItsStoredPlaces) {
  ExportSample();
  ASSERT_EQ(Load("BLOCK.BLK"), FileOutcome::kDone);
  const std::vector<ByteVector> expected = {Record(ObjectKind::kWire, LineData(10, 20, 30, 20)),
                                            Record(ObjectKind::kJunction, JunctionData(30, 20)),
                                            PartRecord(40, 60, 1, "7400")};
  EXPECT_EQ(RecordsAfterHeader(), expected);
  // The new worksheet's 341 bytes, the wire, the junction and the part with
  // its reference "U?" and value "7400".
  EXPECT_EQ(worksheet::List().used, 341u + 11 + 7 + (3 + 24 + 3 + 5));
  // Nothing lands off the size A sheet, so no question is asked.
  EXPECT_EQ(events_.questions, 0);
}

TEST_F(BlockFileTest, ImportsPlaceTheReferenceOrTheOriginOnTheCursor) {
  ExportSample();
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  ASSERT_EQ(worksheet::ImportFile("BLOCK.BLK", 100, 50, events_), FileOutcome::kDone);
  // The reference (50, 70) lands on (100, 50): everything moves by (50, -20).
  std::vector<ByteVector> expected = {Record(ObjectKind::kWire, LineData(60, 0, 80, 0)),
                                      Record(ObjectKind::kJunction, JunctionData(80, 0)),
                                      PartRecord(90, 40, 1, "7400")};
  EXPECT_EQ(RecordsAfterHeader(), expected);
  // An import marks the worksheet as modified.
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);

  // A worksheet file: its origin lands on the cursor, its header is dropped.
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  Add(ObjectKind::kWire, LineData(10, 20, 30, 20));
  AddPart(40, 60, "RES", 7);
  Add(ObjectKind::kLabel, TextData(5, 6, 0, "A"));
  ASSERT_EQ(Save("SHEET.SCH"), FileOutcome::kDone);
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  ASSERT_EQ(worksheet::ImportFile("SHEET.SCH", 100, 50, events_), FileOutcome::kDone);
  // The origin moves to (100, 50): (10, 20) becomes (110, 70), (40, 60) becomes (140, 110) and (5,
  // 6) becomes (105, 56).
  expected = {Record(ObjectKind::kWire, LineData(110, 70, 130, 70)),
              PartRecord(140, 110, 7, "RES"),
              Record(ObjectKind::kLabel, TextData(105, 56, 0, "A"))};
  EXPECT_EQ(RecordsAfterHeader(), expected);
}

TEST_F(BlockFileTest, TheOffSheetQuestionIsAskedOncePerReadUnlessEscaped) {
  // Two objects that land off the 1000 x 750 sheet when imported at
  // (900, 50): the junction at 200 and the wire from 150.
  Add(ObjectKind::kJunction, JunctionData(10, 10));
  Add(ObjectKind::kJunction, JunctionData(200, 10));
  Add(ObjectKind::kWire, LineData(150, 30, 190, 30));
  // With the reference (0, 0) imported at (900, 50), the junctions land at (910, 60) and (1100,
  // 60), and the wire runs from 1050 to 1090. Only the first junction stays on the sheet.
  ASSERT_EQ(worksheet::ExportBlockFile("OFF.BLK", {0, 0, 300, 300}, 0, 0), FileOutcome::kDone);
  const struct {
    const char* name;
    std::vector<OffSheetAnswer> answers;
    int questions;
    std::size_t objects;
  } cases[] = {
      {"Yes deletes both", {OffSheetAnswer::kYes}, 1, 1},
      {"No keeps both", {OffSheetAnswer::kNo}, 1, 3},
      {"Escape keeps this one and asks again",
       {OffSheetAnswer::kEscape, OffSheetAnswer::kYes}, 2, 2},
      {"Escape twice keeps both", {OffSheetAnswer::kEscape, OffSheetAnswer::kEscape}, 2, 3},
  };
  // Yes deletes the current off-sheet object and every later one without asking again. No keeps
  // them all. Escape keeps the current object and asks again at the next off-sheet one.
  for (const auto& c : cases) {
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    RecordedEvents events;
    events.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_EQ(worksheet::ImportFile("OFF.BLK", 900, 50, events), FileOutcome::kDone) << c.name;
    EXPECT_EQ(events.questions, c.questions) << c.name;
    EXPECT_EQ(Walk().size(), c.objects) << c.name;
  }
}

// RES is a block part of 40 x 20 units: imported with its corner 20 units
// left of the sheet, its box still reaches onto it; 50 units left, it does
// not.
TEST_F(BlockFileTest, APartIsOffTheSheetOnlyWhenItsWholeBoxIs) {
  AddPart(10, 10, "RES", 1);
  ASSERT_EQ(worksheet::ExportBlockFile("PART.BLK", {0, 0, 100, 100}, 0, 0), FileOutcome::kDone);
  const struct {
    std::int16_t cx;
    int questions;
  } cases[] = {{-30, 0}, {-60, 1}};
  for (const auto& c : cases) {
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    RecordedEvents events;
    events.answers = {OffSheetAnswer::kYes};
    ASSERT_EQ(worksheet::ImportFile("PART.BLK", c.cx, 0, events), FileOutcome::kDone);
    EXPECT_EQ(events.questions, c.questions) << c.cx;
    EXPECT_EQ(Walk().size(), c.questions == 0 ? 1u : 0u) << c.cx;
  }
}

TEST_F(BlockFileTest, AFailedImportKeepsTheRecordsReadButNoPart) {
  ExportSample();
  ByteVector bytes = testing_support::ReadFileBytes(Host("BLOCK.BLK"));
  bytes.resize(bytes.size() - 2);  // the part's name cut short
  testing_support::WriteFileBytes(Host("CUT.BLK"), bytes);
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  // The cut lies in the name table after the image, so the wire and junction are already in the
  // list. The part waits for its name and is never added.
  EXPECT_EQ(worksheet::ImportFile("CUT.BLK", 50, 70, events_), FileOutcome::kReadFailed);
  const std::vector<ByteVector> expected = {Record(ObjectKind::kWire, LineData(10, 20, 30, 20)),
                                            Record(ObjectKind::kJunction, JunctionData(30, 20))};
  EXPECT_EQ(RecordsAfterHeader(), expected);
  // A missing file gives kOpenFailed on import, where Load reports kNotFound.
  EXPECT_EQ(worksheet::ImportFile("NONE.BLK", 0, 0, events_), FileOutcome::kOpenFailed);
}

// An abandoned read leaves the file open and marked, for the command loop's
// restart point to close, and no part whose name was not looked up.
TEST_F(BlockFileTest, TheFileOpenMarkOutlivesAnAbandonedRead) {
  struct Abandoned {};
  class AbandoningEvents final : public worksheet::ReadEvents {
   public:
    void PartNotInLibrary(std::string_view) override {}
    OffSheetAnswer AskDeleteOffSheet() override { throw Abandoned{}; }
  } events;
  AddPart(10, 10, "RES", 1);
  // Imported 500 units right, this junction lands at x = 1490, off the size A sheet, so
  // AskDeleteOffSheet is called and throws.
  Add(ObjectKind::kJunction, JunctionData(990, 10));
  ASSERT_EQ(worksheet::ExportBlockFile("EDGE.BLK", {0, 0, 999, 99}, 0, 0), FileOutcome::kDone);
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  EXPECT_THROW(worksheet::ImportFile("EDGE.BLK", 500, 0, events), Abandoned);
  // The junction was added before the question. The part waits for its name, which comes after the
  // image and is never read.
  const std::vector<ByteVector> expected = {Record(ObjectKind::kJunction, JunctionData(1490, 10))};
  EXPECT_EQ(RecordsAfterHeader(), expected);
  const std::uint16_t handle = worksheet::WorksheetFiles().OpenHandle;
  ASSERT_NE(handle, dos::kNoHandle);
  worksheet::CloseOpenWorksheetFile();
  EXPECT_EQ(worksheet::WorksheetFiles().OpenHandle, dos::kNoHandle);
  host::DosError error;
  // A second close of the same handle fails, which shows CloseOpenWorksheetFile really closed the
  // file.
  host::DosClose(handle, error);
  EXPECT_EQ(error, host::DosError::kInvalidHandle);  // closed already
}

TEST_F(WorksheetFileTest, BackupsTakeTheNameWithoutItsExtension) {
  EXPECT_EQ(worksheet::BackupName("ALU.SCH"), "ALU.BAK");
  EXPECT_EQ(worksheet::BackupName("ALU"), "ALU.BAK");
  // Only the last path element's extension is replaced. "SUB.DIR\\ALU" gets .BAK appended; the dot
  // in the folder name is left alone.
  EXPECT_EQ(worksheet::BackupName("RACOD\\ALU.S"), "RACOD\\ALU.BAK");
  EXPECT_EQ(worksheet::BackupName("SUB.DIR\\ALU"), "SUB.DIR\\ALU.BAK");

  // The first save has nothing to back up. The second moves the first file's bytes to ALU.BAK.
  for (const std::string name : {"ALU.SCH", "ALU"}) {
    fs::remove(Host("ALU.BAK"));
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    ASSERT_EQ(Save(name), FileOutcome::kDone);
    const ByteVector first = testing_support::ReadFileBytes(Host(name));
    Add(ObjectKind::kJunction, JunctionData(10, 10));
    ASSERT_EQ(Save(name), FileOutcome::kDone);
    EXPECT_EQ(testing_support::ReadFileBytes(Host("ALU.BAK")), first) << name;
    EXPECT_NE(testing_support::ReadFileBytes(Host(name)), first) << name;
  }
  // Without the option the file is simply replaced.
  worksheet::WorksheetFileOptions().BackupFile = false;
  fs::remove(Host("ALU.BAK"));
  ASSERT_EQ(Save("ALU"), FileOutcome::kDone);
  EXPECT_FALSE(fs::exists(Host("ALU.BAK")));
}

// --- faults while saving ----------------------------------------------------

class SaveFaultTest : public WorksheetFileTest {
 protected:
  void SetUp() override {
    WorksheetFileTest::SetUp();
    // Saves the empty worksheet so KEEP.SCH holds a known previous version.
    ASSERT_EQ(Save("KEEP.SCH"), FileOutcome::kDone);
    previous_ = testing_support::ReadFileBytes(Host("KEEP.SCH"));
    // Every kind of object makes the next save larger than the previous file.
    AddEveryKind();
  }
  // Only the saved file is in the folder: no temporary file, no backup.
  void ExpectOnlyTheFile() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"KEEP.SCH"});
  }
  ByteVector previous_;
};

// The disk fills: the process may not write files beyond 400 bytes, so the
// new file stops short (the previous one is 373 bytes).
TEST_F(SaveFaultTest, AFullDiskLeavesThePreviousFile) {
  for (const bool backup : {false, true}) {
    worksheet::WorksheetFileOptions().BackupFile = backup;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
      // child.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{400, 400};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // The child exits with 0 only when the save reports kWriteFailed and the worksheet is still
      // marked modified.
      const FileOutcome outcome = Save("KEEP.SCH");
      ::_exit(outcome == FileOutcome::kWriteFailed && worksheet::ListFlags().WorksheetModified
                  ? 0
                  : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "backup " << backup;
    // With or without backups, KEEP.SCH keeps its previous bytes.
    EXPECT_EQ(testing_support::ReadFileBytes(Host("KEEP.SCH")), previous_) << "backup " << backup;
    ExpectOnlyTheFile();
  }
}

// Saves in a child process that has given up the superuser's rights (which
// write through any permission), with or without backups; its exit status
// says whether the save ended with `expected` and left the worksheet
// modified.
void ExpectSaveInChild(bool backup, FileOutcome expected) {
  worksheet::WorksheetFileOptions().BackupFile = backup;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Exit code 2 means the rights could not be dropped, which the parent's check counts as a
    // failure.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    const FileOutcome outcome = worksheet::SaveWorksheetFile("KEEP.SCH", {100, 200, 1});
    ::_exit(outcome == expected && worksheet::ListFlags().WorksheetModified ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "backup " << backup;
}

constexpr fs::perms kReadAndEnter = fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;

TEST_F(SaveFaultTest, AReadOnlyFolderLeavesThePreviousFile) {
  // With read and enter rights only, nothing can be created in the folder.
  fs::permissions(folder_.path(), kReadAndEnter);
  for (const bool backup : {false, true}) ExpectSaveInChild(backup, FileOutcome::kCreateFailed);
  fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("KEEP.SCH")), previous_);
  ExpectOnlyTheFile();
}

TEST_F(SaveFaultTest, AReadOnlyFileIsNotReplacedWithoutABackup) {
  // The folder open to the child, the file only readable.
  fs::permissions(folder_.path(), fs::perms::all);
  fs::permissions(Host("KEEP.SCH"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ExpectSaveInChild(false, FileOutcome::kCreateFailed);
  fs::permissions(folder_.path(), fs::perms::owner_all);
  fs::permissions(Host("KEEP.SCH"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("KEEP.SCH")), previous_);
  ExpectOnlyTheFile();
}

TEST_F(SaveFaultTest, ABackupThatCannotBeMadeWritesNothing) {
  fs::create_directory(Host("KEEP.BAK"));  // a folder cannot be deleted as a file
  EXPECT_EQ(Save("KEEP.SCH"), FileOutcome::kBackupFailed);
  EXPECT_EQ(testing_support::ReadFileBytes(Host("KEEP.SCH")), previous_);
  // A failed save leaves the worksheet marked modified.
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  fs::remove(Host("KEEP.BAK"));
  ExpectOnlyTheFile();
}

TEST_F(WorksheetFileTest, EveryOutcomeHasItsMessage) {
  const struct {
    FileOutcome outcome;
    std::string_view message;
  } cases[] = {
      {FileOutcome::kDone, ""},
      {FileOutcome::kNotFound, "<<<New Worksheet>>>"},
      {FileOutcome::kOpenFailed, "<<<DOS Error>>> Unable to open file"},
      {FileOutcome::kNotAWorksheet, "<<<ERROR>>> File Is NOT a Worksheet"},
      {FileOutcome::kReadFailed, "<<<DOS Error>>> Unable to read file"},
      {FileOutcome::kCloseFailed, "<<<DOS Error>>> Unable to close file"},
      {FileOutcome::kListFull, "Not enough memory to add object to list"},
      {FileOutcome::kBackupFailed, "<<<DOS Error>>>  Unable to create .BAK file"},
      {FileOutcome::kCreateFailed, "<<<DOS Error>>> Unable to create file"},
      {FileOutcome::kWriteFailed, "<<<DOS Error>>> Unable to write file"},
  };
  // kDone has an empty message.
  for (const auto& c : cases) EXPECT_EQ(worksheet::FileOutcomeMessage(c.outcome), c.message);
}

// The largest image there is, in a machine with room for it.
TEST(LargestWorksheetFile, AnImageOf524288BytesLoads) {
  testing_support::TestFolder folder;
  worksheet::ReleaseObjectList();
  ASSERT_TRUE(BootConventionalMemory());
  ASSERT_EQ(worksheet::ResetObjectList(), 0);

  // Starts from the empty list's image without its end record: 338 bytes.
  ByteVector image(ListImage());
  image.resize(image.size() - 3);
  // Text records filling the rest, the end record last.
  while (image.size() + 3 < worksheet::kLargestImageBytes) {
    const std::size_t room = worksheet::kLargestImageBytes - 3 - image.size() - 3;
    const std::size_t length = std::min<std::size_t>(room, 1000);
    ByteVector record = Bytes().Byte(11).Word(static_cast<int>(length));
    record.resize(3 + length, 0);
    Append(image, record);
  }
  Append(image, ByteVector{0x0F, 0, 0});
  ASSERT_EQ(image.size(), 524288u);
  ByteVector file = HeaderBytes(524288, 0, 0, 1);
  Append(file, image);
  testing_support::WriteFileBytes(folder.path() / "BIG.SCH", file);
  RecordedEvents events;
  worksheet::FileHeader header{};
  ASSERT_EQ(worksheet::LoadWorksheetFile("BIG.SCH", events, header), FileOutcome::kDone);
  EXPECT_EQ(worksheet::List().used, 524288u);
  EXPECT_EQ(ListImage(), image);

  // Byte 22 is the size's lowest byte, so 0x00080000 becomes 0x00080001.
  file[22] = 0x01;  // 524289
  // The file grows by one byte as well, so the refusal comes from the header check rather than
  // from a short read.
  file.push_back(0);
  testing_support::WriteFileBytes(folder.path() / "BIG.SCH", file);
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  EXPECT_EQ(worksheet::LoadWorksheetFile("BIG.SCH", events, header), FileOutcome::kNotAWorksheet);
  // Releases the half-megabyte list so it does not stay allocated after this test.
  worksheet::ReleaseObjectList();
}

}  // namespace
}  // namespace worksheet_test
