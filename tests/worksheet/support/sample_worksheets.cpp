/*
 * Builds the part libraries and worksheets the file tests share. The libraries are made in heap
 * memory, encoded to bytes and loaded again under a file name, so the loader is used as with a
 * file on disk. Parts are tied by name to their library entries through ResolvePart before being
 * added, which means the libraries must be loaded before AddPart or AddEveryKind.
 */
#include "tests/worksheet/support/sample_worksheets.h"

#include "host/memory_arena.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "partlib/part_records.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/worksheet/record_builders.h"
#include "worksheet/part_names.h"

namespace worksheet_test {

std::vector<std::uint8_t> GatesLibraryBytes() {
  partlib::HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  return partlib::EncodeLibrary(heap.library());
}

std::vector<std::uint8_t> PassiveLibraryBytes() {
  partlib::HeapLibrary heap;
  for (const char* name : {"RES", "CAP", "DIODE"}) {
    // Each part is stored with BlockPart(name, 2).
    partlib::StorePart(heap.library(), partlib_test::BlockPart(name, 2));
  }
  // The library order is set before encoding.
  partlib::PutInLibraryOrder(heap.library());
  return partlib::EncodeLibrary(heap.library());
}

bool LoadSampleLibraries() {
  // The passive library is loaded only when the gates library was accepted.
  return partlib::LoadLibraryImage(GatesLibraryBytes(), "GATES.LIB").outcome ==
             partlib::LoadOutcome::kLoaded &&
         partlib::LoadLibraryImage(PassiveLibraryBytes(), "PASSIVE.LIB").outcome ==
             partlib::LoadOutcome::kLoaded;
}

worksheet::Position AddPart(std::int16_t x, std::int16_t y, std::string_view library_name,
                            std::uint16_t sequence) {
  // Flags 1, reference "U?", and the library name as the value.
  std::vector<std::uint8_t> data = PartData(x, y, 1, sequence, "U?", library_name);
  // A name not found fails the test, but the part is still added.
  EXPECT_TRUE(worksheet::ResolvePart(library_name, data)) << library_name;
  return Add(worksheet::ObjectKind::kPart, data);
}

void AddEveryKind() {
  using worksheet::ObjectKind;
  // The header title is written straight into the list's header data.
  worksheet::SetHeaderText(worksheet::HeaderData().data(), worksheet::kHeaderTitle, "ALU");
  Add(ObjectKind::kSheet, SheetData(600, 400, 120, 80, "ALU2.SCH", "Carry"));
  AddPart(100, 100, "7400", 1);
  Add(ObjectKind::kWire, LineData(100, 200, 300, 200));
  Add(ObjectKind::kBus, LineData(400, 100, 400, 300));
  AddPart(200, 300, "RES", 2);
  Add(ObjectKind::kJunction, JunctionData(300, 200));
  Add(ObjectKind::kModulePort, PortData(50, 500, 0x8000 | 60, "IN0"));
  Add(ObjectKind::kLabel, TextData(310, 190, 0, "NET1"));
  Add(ObjectKind::kBusEntry, EntryData(400, 150, 0x02));
  AddPart(500, 100, "SN74LS00", 3);
  Add(ObjectKind::kDashedLine, LineData(20, 20, 200, 20));
  Add(ObjectKind::kPower, PowerData(700, 100, 0, "VCC"));
  Add(ObjectKind::kText, TextData(30, 700, -2, "Arithmetic unit"));
  AddPart(250, 450, "CAP", 4);
}

bool BootConventionalMemory() {
  // Arena bounds and a 16-paragraph program block, which the header states as memory up to 640
  // KiB.
  const std::uint16_t program = host::BootArena(0x0100, 0xA000);
  host::DosError error;
  host::ArenaResize(program, 16, error);
  return error == host::DosError::kNone;
}

std::vector<std::uint8_t> ListImage() {
  const std::uint8_t* bytes = worksheet::ListBytes();
  // Copies only the used bytes, from the header up to the end record's last byte.
  return {bytes, bytes + worksheet::List().used};
}

}  // namespace worksheet_test
