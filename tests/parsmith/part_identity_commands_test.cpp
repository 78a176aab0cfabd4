#include "parsmith/part_identity_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "parsmith/library_editor.h"
#include "partlib/part_library.h"
#include "partlib/part_records.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using parsmith::Editor;
using partlib::PartName;

class PartIdentityTest : public EditorStage {
 protected:
  static parsmith::CurrentPart& Part() { return Editor().part; }
  void Run(void (*command)(), std::string_view keys) {
    Script(keys);
    command();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
  static void DefinePrefix(std::size_t slot, std::string_view prefix, std::string_view shorthand) {
    partlib::PartLibrary& library = Editor().library;
    library.prefix_table[slot * 8] = static_cast<std::uint8_t>(prefix.size());
    std::memcpy(library.prefix_table.data() + slot * 8 + 1, prefix.data(), prefix.size());
    library.shorthand_table[slot * 8] = static_cast<std::uint8_t>(shorthand.size());
    std::memcpy(library.shorthand_table.data() + slot * 8 + 1, shorthand.data(), shorthand.size());
  }
  // A block part stored in the library under `names`; the library loaded.
  static void StoreBlockPart(std::vector<PartName> names) {
    partlib::PartImage image;
    image.names = std::move(names);
    image.x_extent = 30;
    image.y_extent = 40;
    image.parts_per_package = 1;
    ASSERT_EQ(partlib::StorePart(Editor().library, image), partlib::StoreOutcome::kStored);
    Editor().library.loaded = true;
  }
};

TEST_F(PartIdentityTest, AddAndEditKeepTheListOrderAndClearPrefixes) {
  NewPart(false, false, 30, 40);
  Part().names = {{"7400", std::nullopt, 0xC000}, {"7401", std::string("SHEET1"), 0x8000}};
  // Add: upper case, an empty sheet path is none.
  Run(parsmith::NameCommand, "Aquad{ENTER}{ENTER}{ESC}");
  ASSERT_EQ(Part().names.size(), 3u);
  EXPECT_EQ(Part().names[2].name, "QUAD");
  EXPECT_FALSE(Part().names[2].sheet_path);
  EXPECT_TRUE(Part().changed);
  // Edit the first name: it moves to the end with an empty prefix mask.
  Run(parsmith::NameCommand, "E{ENTER}{RUBOUT}x{ENTER}path{ENTER}{ESC}");
  ASSERT_EQ(Part().names.size(), 3u);
  EXPECT_EQ(Part().names[0].name, "7401");
  EXPECT_EQ(Part().names[1].name, "QUAD");
  EXPECT_EQ(Part().names[2].name, "740X");
  EXPECT_EQ(Part().names[2].sheet_path, std::optional<std::string>("PATH"));
  EXPECT_EQ(Part().names[2].prefix_mask, 0);
  // Edit left with Esc changes nothing; an empty name is not added.
  Run(parsmith::NameCommand, "E{ENTER}{ESC}A{ENTER}{ESC}");
  EXPECT_EQ(Part().names.size(), 3u);
  EXPECT_EQ(Part().names[0].name, "7401");
  // Delete the second.
  Run(parsmith::NameCommand, "D{D}{ENTER}{ESC}");
  ASSERT_EQ(Part().names.size(), 2u);
  EXPECT_EQ(Part().names[1].name, "740X");
}

TEST_F(PartIdentityTest, PrefixWithoutDefinedSlotsOnlyShowsTheMessage) {
  NewPart(false, false, 30, 40);
  Part().names = {{"7400", std::nullopt, 0}};
  Run(parsmith::NameCommand, "P{ESC}");
  EXPECT_TRUE(Shown("<<<NO PREFIX defined>>>"));
  EXPECT_FALSE(Part().changed);
}

TEST_F(PartIdentityTest, PrefixSlotsSetTheNameMask) {
  NewPart(false, false, 30, 40);
  Part().names = {{"7400", std::nullopt, 0x4000}};
  DefinePrefix(0, "74LS", "L");
  DefinePrefix(1, "74HC", "H");
  // Slot 1 (74LS) answered Yes, slot 2 (74HC) answered No.
  Run(parsmith::NameCommand, "P{ENTER}{ENTER}{ENTER}{D}{ENTER}{D}{ENTER}{ESC}{ESC}");
  EXPECT_TRUE(Shown("74HC      YES"));
  EXPECT_EQ(Part().names[0].prefix_mask, 0x8000);
  EXPECT_TRUE(Part().changed);
}

TEST_F(PartIdentityTest, ReferenceUStoresNothingAndTheLabelShowsUQuestion) {
  NewPart(false, false, 30, 40);
  Part().reference_prefix = "IC";
  Run(parsmith::ReferenceCommand, "{RUBOUT}{RUBOUT}u{ENTER}");
  EXPECT_EQ(Part().reference_prefix, "");
  EXPECT_TRUE(Part().changed);
  const auto texts = StrokeTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "U?"), texts.end());
  // The editor proposes "U" again: Enter keeps it empty; a new answer
  // replaces it in capitals; Esc on an emptied line changes nothing.
  Run(parsmith::ReferenceCommand, "{ENTER}");
  EXPECT_EQ(Part().reference_prefix, "");
  Run(parsmith::ReferenceCommand, "{RUBOUT}rn{ENTER}");
  EXPECT_EQ(Part().reference_prefix, "RN");
  Run(parsmith::ReferenceCommand, "{RUBOUT}{RUBOUT}{ESC}");
  EXPECT_EQ(Part().reference_prefix, "RN");
  // Enter on an emptied line empties the prefix.
  Run(parsmith::ReferenceCommand, "{RUBOUT}{RUBOUT}{ENTER}");
  EXPECT_EQ(Part().reference_prefix, "");
}

TEST_F(PartIdentityTest, GetOfAPrefixedNameLoadsTheStoredPart) {
  StoreBlockPart({{"00", std::nullopt, 0x8000}});
  DefinePrefix(0, "74LS", "L");
  Editor().CursorX = 200;
  Editor().OriginX = 300;
  Run(parsmith::GetCommand, "74ls00{ENTER}");
  ASSERT_TRUE(Part().loaded);
  ASSERT_EQ(Part().names.size(), 1u);
  EXPECT_EQ(Part().names[0].name, "00");
  EXPECT_EQ(Part().x_extent, 30);
  EXPECT_FALSE(Part().changed);
  EXPECT_EQ(Editor().CursorX, 80);
  EXPECT_EQ(Editor().OriginX, 80);
  EXPECT_EQ(Editor().OriginY, 60);
  // The shorthand works too.
  parsmith::ClearPart(Part());
  Run(parsmith::GetCommand, "L00{ENTER}");
  EXPECT_TRUE(Part().loaded);
}

TEST_F(PartIdentityTest, AChangedPartIsKeptUnlessAbandoned) {
  StoreBlockPart({{"00", std::nullopt, 0}});
  NewPart(false, false, 50, 50);
  Part().changed = true;
  Run(parsmith::GetCommand, "{ENTER}");  // AskNo: "No" first
  EXPECT_EQ(Part().x_extent, 50);
  Run(parsmith::GetCommand, "Y00{ENTER}");
  EXPECT_EQ(Part().x_extent, 30);
}

TEST_F(PartIdentityTest, ANewPartKeepsThePreviousReferencePrefix) {
  StoreBlockPart({{"00", std::nullopt, 0}});
  NewPart(false, false, 50, 50);
  Part().reference_prefix = "RN";
  // Not found: " - New Part?" Yes, its name, no sheet path, then a block
  // part of one part per package, not a grid array, sized 3 x 4.
  Run(parsmith::GetCommand, "new{ENTER}{ENTER}newpart{ENTER}{ENTER}B1N{R}{R}{R}{D}{D}{D}{D}P");
  EXPECT_TRUE(Shown("NEW - New Part?"));
  ASSERT_TRUE(Part().loaded);
  ASSERT_EQ(Part().names.size(), 1u);
  EXPECT_EQ(Part().names[0].name, "NEWPART");
  EXPECT_EQ(Part().reference_prefix, "RN");
  // Not found and No: no part afterwards.
  EXPECT_TRUE(Part().changed);
  Run(parsmith::GetCommand, "Yother{ENTER}N");
  EXPECT_FALSE(Part().loaded);
}

}  // namespace
}  // namespace parsmith_test
