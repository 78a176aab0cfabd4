/*
 * Tests how parts move between a partlib library and the editor's current part. LoadPart fills a
 * CurrentPart from a directory entry, ImageOf turns the current part back into a PartImage with
 * bitmaps drawn from its vectors, and FetchPart finds a part by a typed name that may carry a
 * prefix or shorthand. Each test builds its own heap library, stores images with StorePart and
 * reads them back, so no state passes between tests.
 */
#include "parsmith/part_model.h"

#include <gtest/gtest.h>

#include "partlib/library_format.h"
#include "partlib/part_records.h"
#include "tests/partlib/sample_libraries.h"

namespace parsmith_test {
namespace {

using parsmith::Body;
using parsmith::CurrentPart;
using partlib::PartImage;

// A missing name fails the test without stopping it; the entry is then whatever the lookup left in
// the result.
std::uint16_t EntryOf(const partlib::PartLibrary& library, std::string_view name) {
  const partlib::NameLookup found = partlib::LookUpName(library, name);
  EXPECT_TRUE(found.found) << name;
  return found.entry;
}

// Line k runs vertically from (k,0) to (k,20), so the x1 of the last loaded line tells how many
// lines survived loading. The full-scale bitmap is sized for 20 x 20 but left clear.
PartImage GraphicPart(std::string name, std::size_t lines) {
  PartImage part;
  part.names = {{std::move(name), std::nullopt, 0}};
  part.x_extent = 20;
  part.y_extent = 20;
  part.graphic = true;
  part.parts_per_package = 1;
  for (std::size_t k = 0; k < lines; ++k) {
    partlib::VectorRecord line;
    line.type = partlib::VectorType::kLine;
    line.words = {static_cast<std::int16_t>(k), 0, static_cast<std::int16_t>(k), 20};
    part.normal_body.vectors.push_back(line);
  }
  part.normal_body.bitmap.resize(partlib::BodyBitmapSizes(20, 20).Full.Bytes());
  return part;
}

TEST(LoadPart, CollectsEveryNameOfThePartInDirectoryOrder) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  PartImage part = partlib_test::BlockPart("ZETA", 2);
  // Each name carries a different sheet path and prefix mask, so the checks below show that every
  // field stays paired with its own name.
  part.names = {{"ZETA", "\\SHEETS\\Z.SCH", 0x8000},
                {"ALPHA", std::nullopt, 0x0001},
                {"MU", "M.SCH", 0x4000}};
  ASSERT_EQ(partlib::StorePart(library, part), partlib::StoreOutcome::kStored);
  ASSERT_EQ(partlib::StorePart(library, partlib_test::BlockPart("BETA", 1)),
            partlib::StoreOutcome::kStored);
  // After sorting, BETA sits between the part's names. Loading through MU, the middle one, must
  // still yield ALPHA, MU and ZETA in that order and skip BETA, which belongs to another part.
  partlib::PutInLibraryOrder(library);  // ALPHA, BETA, MU, ZETA

  CurrentPart current;
  ASSERT_TRUE(parsmith::LoadPart(library, EntryOf(library, "MU"), current).loaded);
  ASSERT_EQ(current.names.size(), 3u);
  EXPECT_EQ(current.names[0].name, "ALPHA");
  EXPECT_EQ(current.names[0].sheet_path, std::nullopt);
  EXPECT_EQ(current.names[0].prefix_mask, 0x0001);
  EXPECT_EQ(current.names[1].name, "MU");
  EXPECT_EQ(current.names[1].sheet_path, "M.SCH");
  EXPECT_EQ(current.names[1].prefix_mask, 0x4000);
  EXPECT_EQ(current.names[2].name, "ZETA");
  EXPECT_EQ(current.names[2].sheet_path, "\\SHEETS\\Z.SCH");
  EXPECT_EQ(current.names[2].prefix_mask, 0x8000);
  // A freshly loaded part counts as unchanged.
  EXPECT_FALSE(current.changed);
}

// What goes into the library comes back: kind, extents, prefix, the pins of
// both bodies and the vector tables.
TEST(LoadPart, GivesBackWhatWasStored) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  partlib_test::BuildSampleLibrary(library);
  for (const PartImage& stored : {partlib_test::QuadGate(), partlib_test::GridArrayBlock()}) {
    CurrentPart current;
    const parsmith::LoadReport report =
        parsmith::LoadPart(library, EntryOf(library, stored.names[0].name), current);
    ASSERT_TRUE(report.loaded);
    // Neither sample comes near the vector capacity of either body.
    EXPECT_FALSE(report.normal_capacity_exceeded || report.convert_capacity_exceeded);
    const PartImage image = parsmith::ImageOf(current);
    EXPECT_EQ(image.x_extent, stored.x_extent);
    EXPECT_EQ(image.y_extent, stored.y_extent);
    EXPECT_EQ(image.graphic, stored.graphic);
    EXPECT_EQ(image.convert, stored.convert);
    EXPECT_EQ(image.grid_array, stored.grid_array);
    EXPECT_EQ(image.parts_per_package, stored.parts_per_package);
    EXPECT_EQ(image.reference_prefix, stored.reference_prefix);
    // Only these four fields are compared, in table order, so a reordered pin list counts as
    // different.
    const auto same_pins = [](const std::vector<partlib::PinImage>& a,
                              const std::vector<partlib::PinImage>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].pin_word != b[k].pin_word || a[k].name != b[k].name ||
            a[k].numbers != b[k].numbers || a[k].grid_number != b[k].grid_number) {
          return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(same_pins(image.normal_pins, stored.normal_pins));
    EXPECT_TRUE(same_pins(image.convert_pins, stored.convert_pins));
    // Vector tables are compared through their encoded bytes rather than record by record.
    EXPECT_EQ(partlib::EncodeVectorList(image.normal_body.vectors),
              partlib::EncodeVectorList(stored.normal_body.vectors));
    EXPECT_EQ(partlib::EncodeVectorList(image.convert_body.vectors),
              partlib::EncodeVectorList(stored.convert_body.vectors));
    // Side flags from the pins, power pins not counted.
    EXPECT_EQ(current.side_flags & 0xF,
              partlib::PartFlagsOf(stored) >> partlib::kNormalSideShift & 0xF);
  }
}

TEST(LoadPart, DropsThe129thLineWithTheNormalBodyMessage) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  // 129 lines is one more than the normal body holds.
  ASSERT_EQ(partlib::StorePart(library, GraphicPart("WIDE", 129)), partlib::StoreOutcome::kStored);
  CurrentPart current;
  const parsmith::LoadReport report =
      parsmith::LoadPart(library, EntryOf(library, "WIDE"), current);
  EXPECT_TRUE(report.loaded);
  EXPECT_TRUE(report.normal_capacity_exceeded);
  EXPECT_FALSE(report.convert_capacity_exceeded);
  const auto& lines = current.Vectors(Body::kNormal).lines;
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines.back().x1, 127);  // the first 128 stay
}

TEST(LoadPart, AnUnknownVectorTypeStopsTheLoading) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  ASSERT_EQ(partlib::StorePart(library, GraphicPart("ODD", 2)), partlib::StoreOutcome::kStored);
  // The vector list is the only block of its space: its first record's type.
  ASSERT_EQ(library.vector_space[2], 1);
  // With the type overwritten by 9, the loader meets a record it cannot read.
  library.vector_space[2] = 9;
  CurrentPart current;
  const parsmith::LoadReport report = parsmith::LoadPart(library, EntryOf(library, "ODD"), current);
  EXPECT_TRUE(report.unknown_vector_type);
  // An unreadable record fails the whole load instead of being skipped, and the current part is
  // left unloaded.
  EXPECT_FALSE(report.loaded);
  EXPECT_FALSE(current.loaded);
}

// The current part goes into the library with the bitmaps its drawing
// makes: a line across the middle row of a 10 x 2 body.
TEST(ImageOf, StoresTheBitmapsOfTheDrawing) {
  CurrentPart current;
  current.loaded = current.graphic = true;
  current.x_extent = 10;
  current.y_extent = 2;
  current.names = {{"BAR", std::nullopt, 0}};
  current.Vectors(Body::kNormal).lines = {{0, 1, 10, 1}};
  const PartImage image = parsmith::ImageOf(current);
  // A 10 x 2 body has 3 rows of 11 pixels, each row two bytes. The line on row 1 sets x 0 to 10:
  // 0xFF covers 8 pixels and 0xE0 the other 3, while rows 0 and 2 stay clear.
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0xFF, 0xE0, 0x00, 0x00};
  EXPECT_EQ(image.normal_body.bitmap, expected);

  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  ASSERT_EQ(partlib::StorePart(library, image), partlib::StoreOutcome::kStored);
  // The body block: vector-list word, then the scale-1 bitmap.
  const std::span<const std::uint8_t> stored(library.body_space.data() + 4, expected.size());
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), expected.begin()));
  CurrentPart loaded;
  // Entry 1 is the only part stored in this library.
  ASSERT_TRUE(parsmith::LoadPart(library, 1, loaded).loaded);
  ASSERT_EQ(loaded.Vectors(Body::kNormal).lines.size(), 1u);
  EXPECT_EQ(loaded.Vectors(Body::kNormal).lines[0].x2, 10);
}

TEST(FetchPart, NamesWithPrefixesAndShorthands) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  partlib_test::BuildSampleLibrary(library);  // prefixes 0 "SN"/"S", 1 "DM"/"", 2 "MC"/"M"
  library.loaded = true;
  struct Case {
    const char* name;
    bool found;
    std::uint16_t x_extent;
  };
  const Case cases[] = {
      {"7400", true, 30},    {"SN7400", true, 30},  // the mask is not asked
      {"S74LS00", true, 30}, {"MA1", true, 20},    {"SN", false, 0}, {"NONE", false, 0},
  };
  for (const Case& c : cases) {
    CurrentPart current;
    current.loaded = true;  // a part that a miss takes away
    const parsmith::LoadReport report = parsmith::FetchPart(library, c.name, current);
    EXPECT_EQ(report.loaded, c.found) << c.name;
    EXPECT_EQ(current.loaded, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(current.x_extent, c.x_extent) << c.name;
    }
  }
  // Without a loaded library nothing is looked up and the part stays.
  library.loaded = false;
  CurrentPart current;
  current.loaded = true;
  current.x_extent = 99;
  // The report still says loaded because the part that was already there is kept, as its unchanged
  // x extent shows.
  EXPECT_TRUE(parsmith::FetchPart(library, "7400", current).loaded);
  EXPECT_EQ(current.x_extent, 99);
}

}  // namespace
}  // namespace parsmith_test
