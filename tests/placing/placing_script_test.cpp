// Place, Get and Repeat driven through the schematic editor's real key
// reader: a key script places objects, saves the worksheet through the Quit
// list, and the saved file's records are compared with records written
// here byte for byte.
//
// A new worksheet on the EGA screen starts with the cursor at (300, 140)
// (the middle of the window rounded down to the grid, less one and two
// steps); the cursor step is 10 ("Stay On Grid").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "partlib/library_view.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "partlib/part_records.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFileHeaderBytes = 32;
constexpr std::size_t kHeaderRecordBytes = 338;

// --- expected records ------------------------------------------------------

struct Record {
  Bytes data;
  Record& Word(int v) {
    data.push_back(static_cast<std::uint8_t>(v & 0xFF));
    data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  Record& Byte(int v) {
    data.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Record& Text(std::string_view t) {
    Byte(static_cast<int>(t.size()));
    data.insert(data.end(), t.begin(), t.end());
    return *this;
  }
};

Bytes Whole(int kind, const Record& r) {
  Bytes out;
  out.reserve(3 + r.data.size());
  out.push_back(static_cast<std::uint8_t>(kind));
  out.push_back(static_cast<std::uint8_t>(r.data.size() & 0xFF));
  out.push_back(static_cast<std::uint8_t>(r.data.size() >> 8));
  out.insert(out.end(), r.data.begin(), r.data.end());
  return out;
}

Bytes Wire(int x1, int y1, int x2, int y2, int kind = 3) {
  return Whole(kind, Record().Word(x1).Word(y1).Word(x2).Word(y2));
}
Bytes Junction(int x, int y) { return Whole(5, Record().Word(x).Word(y)); }
Bytes Label(int x, int y, int size, std::string_view text, int kind = 7) {
  return Whole(kind, Record().Word(x).Word(y).Word(size).Text(text));
}
Bytes Port(int x, int y, int shape, std::string_view name) {
  return Whole(6, Record().Word(x).Word(y).Word(shape).Text(name));
}
Bytes Entry(int x, int y, int style) { return Whole(8, Record().Word(x).Word(y).Byte(style)); }
Bytes Power(int x, int y, int style, std::string_view value) {
  return Whole(10, Record().Word(x).Word(y).Byte(style).Text(value));
}
Bytes Sheet(int x, int y, int w, int h, std::string_view file, std::string_view name) {
  return Whole(1, Record().Word(x).Word(y).Word(w).Word(h).Byte(0).Text(file).Text(name));
}
Bytes Part(int x, int y, int flags, int entry, int prefix, int sequence, std::string_view reference,
           std::string_view value) {
  Record r;
  r.Word(x).Word(y).Word(0).Word(0).Word(0).Word(0).Word(flags).Byte(0).Byte(prefix).Word(entry);
  r.Word(0).Word(0).Word(sequence).Text(reference).Text(value);
  return Whole(2, r);
}
// The run-time symbol reference of a part (data bytes 18-21) is an address
// of the running program; it is not compared.
constexpr std::size_t kRunTimeFirst = 3 + 18;
constexpr std::size_t kRunTimeEnd = 3 + 22;

// --- running the editor -------------------------------------------------------

struct Saved {
  bool ok = false;
  std::string error;
  std::vector<Bytes> records;
  Bytes tail;  // after the end record: the part names
};

Saved Split(const Bytes& file) {
  Saved saved;
  std::size_t at = kFileHeaderBytes + kHeaderRecordBytes;
  while (at + 3 <= file.size()) {
    const std::size_t length = file[at + 1] | (file[at + 2] << 8);
    if ((file[at] & 0x0F) == 0x0F) {
      saved.tail.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 3), file.end());
      saved.ok = true;
      return saved;
    }
    if (at + 3 + length > file.size()) break;
    saved.records.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 3 + length));
    at += 3 + length;
  }
  saved.error = "no end record";
  return saved;
}

class PlacingScript : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder_.path() / "Racod"); }

  // Runs the keys, then saves as T.SCH and leaves.
  Saved Run(const std::string& keys) {
    const auto run = testing_support::RunIn(
        {RACOD_TRESK_PATH},
        {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=",
         "RACOD_KEYS=" + keys + "QUT.SCH{ENTER}A", "RACOD_SCREENSHOT=",
         "RACOD_NOW=2026-01-02T03:04:05"},
        folder_.path(), std::chrono::seconds(60));
    Saved saved;
    if (!run.ending.exited || run.ending.status != 0) {
      saved.error = "tresk ended badly: " + run.err;
      return saved;
    }
    const fs::path file = folder_.path() / "Racod" / "T.SCH";
    if (!fs::exists(file)) {
      saved.error = "no file saved";
      return saved;
    }
    return Split(testing_support::ReadFileBytes(file));
  }

  void UseLibrary(const Bytes& image) {
    std::ofstream(folder_.path() / "Racod" / "TEST.LIB", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::ofstream(folder_.path() / "RACOD.OVL") << "racod-configuration 1\nlibrary TEST.LIB\n";
  }

  testing_support::TemporaryFolder folder_{"racod-placing"};
};

std::string Repeat(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

void ExpectRecords(const Saved& saved, const std::vector<Bytes>& expected) {
  ASSERT_TRUE(saved.ok) << saved.error;
  ASSERT_EQ(saved.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(saved.records[i], expected[i]) << "record " << i;
}

// --- Place: lines ----------------------------------------------------------------

TEST_F(PlacingScript, LinesFollowTheirRouting) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<Bytes> expected;
  };
  const std::vector<Case> cases = {
      {"junction at the start cursor", "PJP{ESC}", {Junction(300, 140)}},
      {"right then up: two wires sharing the corner", "PWB{R}{R}{R}{U}{U}E",
       {Wire(300, 140, 330, 140), Wire(330, 140, 330, 120)}},
      {"back to the start column: the first leg turns vertical", "PWB{R}{R}{U}{U}{L}{L}{R}E",
       {Wire(300, 140, 300, 120), Wire(300, 120, 310, 120)}},
      {"B stores the first leg; Esc keeps it and drops the rest", "PWB{R}{R}{R}{U}{U}B{ESC}",
       {Wire(300, 140, 330, 140)}},
      {"a bus continued with B from its corner", "PBB{R}{U}B{D}{D}{D}E",
       {Wire(300, 140, 310, 140, 4), Wire(310, 140, 310, 160, 4)}},
      {"orthogonal off: one diagonal record", "SON" "PWB{R}{R}{U}E", {Wire(300, 140, 320, 130)}},
      {"N starts a new dashed line", "PDB{D}N{R}B{R}{R}E",
       {Wire(300, 140, 300, 150, 9), Wire(310, 150, 330, 150, 9)}},
      {"no move stores nothing", "PWBE", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRecords(Run(c.keys), c.expected);
  }
}

// --- Place: labels, texts, ports, power, entries -----------------------------------

TEST_F(PlacingScript, AutoIncrementCountsLabelsOn) {
  // Set, Repeat parameters, Auto Increment Place: Yes.
  ExpectRecords(Run("SRAY" "PLD7{ENTER}P{D}P{ESC}" "PLA0009{ENTER}P{D}P{ESC}"),
                {Label(300, 140, 1, "D7"), Label(300, 150, 1, "D8"), Label(300, 150, 1, "A0009"),
                 Label(300, 160, 1, "A10")});
}

TEST_F(PlacingScript, TextSizeStopsAt255AndAt1InEitherOrientation) {
  ExpectRecords(Run("PTX{ENTER}" + Repeat("L", 260) + "P" + "Y{ENTER}OV" + Repeat("S", 300) + "P{ESC}"),
                {Label(300, 140, 255, "X", 11), Label(300, 140, -1, "Y", 11)});
}

TEST_F(PlacingScript, PortsPowerAndEntries) {
  // Port "CLK" as Output: type output, left pointing, body 30; port
  // "ADDRESS" as Input, then type Bidirectional: body (56 + 13) / 10 tens.
  // Power: a Bar on the Left side valued +5V, then Power again: side Top.
  // Entries: a bus entry "\", then a wire entry "/".
  ExpectRecords(Run("PMCLK{ENTER}OP" "ADDRESS{ENTER}ITB{R}P{ESC}"
                    "PPOLTBV{RUBOUT}{RUBOUT}{RUBOUT}+5V{ENTER}P{ESC}" "PP{D}P{ESC}"
                    "PEB\\P{R}W/P{ESC}"),
                {Port(300, 140, 0x4000 | 0x1000 | 30, "CLK"),
                 Port(310, 140, 0xC000 | 0x2000 | 60, "ADDRESS"), Power(310, 140, 0x02 | 0x08, "+5V"),
                 Power(310, 150, 0x02, "+5V"), Entry(310, 150, 3), Entry(320, 150, 0)});
}

// --- Place: sheets -----------------------------------------------------------------

TEST_F(PlacingScript, SheetCornersAndGeneratedNames) {
  // 2026-01-02 03:04:05.00: the 1st of January is day 0, so the value is
  // 8640000 + 3 x 360000 + 4 x 6000 + 5 x 100 = 9744500 = 0 4 8 10 24 38 in
  // base 39: "048#jz". The second sheet of the same hundredth takes the next
  // hundredth, "048#k0". The sheet editor opens on each (Esc leaves it) and
  // puts the cursor on the first sheet's left edge, 10 inside the top: (40, 60).
  ExpectRecords(Run("PS" + Repeat("{L}", 20) + Repeat("{D}", 6) + "B" + Repeat("{L}", 6) +
                    Repeat("{U}", 15) + "E{ESC}" + "B{R}{R}{R}{D}{D}E{ESC}" + "B{R}E" + "{ESC}"),
                {Sheet(40, 50, 60, 150, "26048#jz.sch", "?"), Sheet(40, 60, 30, 20, "26048#k0.sch", "?")});
}

TEST_F(PlacingScript, SheetEditorNetsAndName) {
  // A sheet 60 wide from (300, 140) to (360, 180); the editor puts the
  // cursor on the nearer (right) edge at y 170, 10 inside the bottom. A net
  // name of 7 characters does not fit (56 > 50); one of 6 does, its text
  // running left from the right edge. Then a net on the left edge 10 higher,
  // the name "?" replaced by TOP, and the size changed.
  Saved saved = Run("PSB" + Repeat("{R}", 6) + Repeat("{D}", 4) + "E" + "ALONGNAM{ENTER}" +
                    "ASHORT1{ENTER}I" + "{L}{U}ALEFT{ENTER}O" + "N{RUBOUT}TOP{ENTER}" +
                    "S{R}{R}{ESC}" + "S{R}{R}{D}E" + "{ESC}{ESC}");
  // Size: Esc keeps 60 x 40; then the corner from (360, 180) to (380, 190).
  Record r;
  r.Word(300).Word(140).Word(80).Word(50).Byte(2).Text("26048#jz.sch").Text("TOP");
  r.Word(-(8 * 6 + 10)).Word(170 - 140 + 4).Byte(2).Text("SHORT1");
  r.Word(11).Word(160 - 140 + 4).Byte(1).Text("LEFT");
  ExpectRecords(saved, {Whole(1, r)});
}

// --- Repeat ---------------------------------------------------------------------------

TEST_F(PlacingScript, RepeatCountsLabelsOnAndMovesCopies) {
  ExpectRecords(Run("PLD0{ENTER}P{ESC}RR" "{R}{R}PLCLK{ENTER}P{ESC}R" "{R}{R}PLX9{ENTER}P{ESC}R"),
                {Label(300, 140, 1, "D0"), Label(300, 150, 1, "D1"), Label(300, 160, 1, "D2"),
                 Label(320, 160, 1, "CLK"), Label(320, 170, 1, "CLK"), Label(340, 170, 1, "X9"),
                 Label(340, 180, 1, "X10")});
}

TEST_F(PlacingScript, RepeatWithNegativeDeltaAndWires) {
  // Label Repeat Delta -1: A0 gives A1 (the sign is dropped), A5 gives A4.
  // X step 2, Y step 0: a wire moves 20 right, and the cursor is left at
  // the copy's second end, where the junction goes.
  ExpectRecords(Run("SRL-1{ENTER}" "PLA0{ENTER}P{ESC}R" "{D}{D}PLA5{ENTER}P{ESC}R"
                    "SRX2{ENTER}SRY0{ENTER}" "PWB{R}E" "R" "PJP{ESC}"),
                {Label(300, 140, 1, "A0"), Label(300, 150, 1, "A1"), Label(300, 170, 1, "A5"),
                 Label(300, 180, 1, "A4"), Wire(300, 180, 310, 180), Wire(320, 180, 330, 180),
                 Junction(330, 180)});
}

TEST_F(PlacingScript, RepeatStopsAtTheSheetBoundary) {
  // X step -1 from a junction on the left edge: the copy at x -10 misses
  // the sheet, so it is not kept, and the next Repeat has nothing to copy.
  ExpectRecords(Run("SRX-1{ENTER}SRY0{ENTER}" + Repeat("{L}", 40) + "PJP{ESC}RR"),
                {Junction(0, 140)});
}

TEST_F(PlacingScript, AFullListAbandonsRepeatAndKeepsTheWorksheetWhole) {
  // The smallest memory, a label of 125 characters (134 bytes a record) and
  // a Repeat step of 0: the list fills up long before 1000 copies, every
  // Repeat after that is refused with "Not enough memory to add object to
  // list", and what was added is saved whole.
  std::ofstream(folder_.path() / "RACOD.OVL") << "racod-configuration 1\nmemory-kib 256\n";
  const std::string text(125, 'X');
  const Saved saved = Run("SRY0{ENTER}PL" + text + "{ENTER}P{ESC}" + Repeat("R", 1000));
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_GT(saved.records.size(), 100u);
  EXPECT_LT(saved.records.size(), 1001u);
  const Bytes label = Label(300, 140, 1, text);
  for (const Bytes& record : saved.records) ASSERT_EQ(record, label);
}

// --- Get ----------------------------------------------------------------------------------

partlib::PartImage SimplePart(std::string name, std::string prefix) {
  partlib::PartImage part = partlib_test::BlockPart(name, 2);
  part.reference_prefix = std::move(prefix);
  return part;
}

TEST_F(PlacingScript, GetPlacesPartsWithReferencesAndOrientation) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  partlib_test::BuildSampleLibrary(library);  // 7400 / 74LS00 (prefixes SN, DM), A1
  partlib::StorePart(library, SimplePart("RES", "R"));
  partlib::StorePart(library, SimplePart("CHIP", "IC1"));
  partlib::StorePart(library, SimplePart("CAP", "C"));
  library.changed = true;
  partlib::PutInLibraryOrder(library);
  const Bytes image = partlib::EncodeLibrary(library);
  UseLibrary(image);
  const auto entry = [&library](std::string_view name) {
    return partlib::LookUpName(partlib::ViewOf(library), name).entry;
  };

  // 74LS00 typed with blanks around it; DM chosen of its two prefixes;
  // three placings; Up, Mirror (Down and mirrored), Mirror again (nothing),
  // Rotate (the other way: Over), placed. C on a part without a convert
  // body only rings the bell.
  const Saved saved = Run("G  74ls00  {ENTER}D" "P{R}P{R}P" "UMMR{R}P{ESC}" "GCAP{ENTER}CP{ESC}"
                          "GRES{ENTER}P{ESC}" "GCHIP{ENTER}P{ESC}" "GNOPE{ENTER}"
                          "G7400{ENTER}C{R}P{ESC}" "G{ENTER}{ENTER}R{R}P{ESC}");
  const int gate = entry("74LS00");
  const std::vector<Bytes> expected = {
      Part(300, 140, 0x8001, gate, 1, 1, "U?A", "DM74LS00"),
      Part(310, 140, 0x8001, gate, 1, 2, "U?A", "DM74LS00"),
      Part(320, 140, 0x8001, gate, 1, 3, "U?A", "DM74LS00"),
      Part(330, 140, 0x8001 | 0x40 | 0x80, gate, 1, 4, "U?A", "DM74LS00"),
      Part(330, 140, 0x0001, entry("CAP"), 0xFF, 5, "C?", "CAP"),
      Part(330, 140, 0x0001, entry("RES"), 0xFF, 6, "R?", "RES"),
      Part(330, 140, 0x0001, entry("CHIP"), 0xFF, 7, "IC1", "CHIP"),
      Part(340, 140, 0x8001 | 0x100, entry("7400"), 0xFF, 8, "U?A", "7400"),
      // Enter alone: the library list (TEST.LIB), then its parts by letter.
      Part(350, 140, 0x0001, entry("RES"), 0xFF, 9, "R?", "RES"),
  };
  ASSERT_TRUE(saved.ok) << saved.error;
  ASSERT_EQ(saved.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Bytes got = saved.records[i];
    Bytes want = expected[i];
    ASSERT_EQ(got.size(), want.size()) << "record " << i;
    std::fill(got.begin() + kRunTimeFirst, got.begin() + kRunTimeEnd, 0);
    EXPECT_EQ(got, want) << "record " << i;
  }
  Record names;
  for (const char* name : {"DM74LS00", "DM74LS00", "DM74LS00", "DM74LS00", "CAP", "RES", "CHIP", "7400", "RES"}) {
    names.Text(name);
  }
  EXPECT_EQ(saved.tail, names.data);
}

}  // namespace
