#include "parsmith/library_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parsmith/library_editor.h"
#include "partlib/library_writer.h"
#include "partlib/part_library.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using parsmith::Editor;
using partlib::PartName;

class LibraryCommandsTest : public EditorStage {
 protected:
  static parsmith::CurrentPart& Part() { return Editor().part; }
  static partlib::PartLibrary& Library() { return Editor().library; }
  void Run(std::string_view keys) {
    Script(keys);
    parsmith::LibraryCommand();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
  // A block part of `x` grid steps with the names, stored by Update Current.
  void StorePart(std::uint16_t x, std::vector<PartName> names) {
    NewPart(false, false, static_cast<std::uint16_t>(10 * x), 40);
    Part().names = std::move(names);
    Part().changed = true;
    Run("U");
    EXPECT_FALSE(Part().changed);
  }
  static std::vector<std::string> DirectoryNames() {
    std::vector<std::string> names;
    for (std::uint16_t entry = 1; entry < Library().entry_count; ++entry) {
      names.emplace_back(partlib::NameOf(Library(), entry));
    }
    return names;
  }
  static std::uint16_t SymbolOf(std::string_view name) {
    for (std::uint16_t entry = 1; entry < Library().entry_count; ++entry) {
      if (partlib::NameOf(Library(), entry) == name) {
        return partlib::EntryAt(Library(), entry).SymbolOffset.Value();
      }
    }
    return 0xFFFF;
  }
  static std::string Slot(const std::array<std::uint8_t, partlib::kPrefixTableBytes>& table,
                          std::size_t slot) {
    return std::string(reinterpret_cast<const char*>(table.data() + slot * 8 + 1),
                       table[slot * 8]);
  }
};

TEST_F(LibraryCommandsTest, APartWithoutANameIsNotStored) {
  NewPart(false, false, 30, 40);
  Run("U");
  EXPECT_TRUE(Shown("<<<Current Part has NO NAME>>>"));
  EXPECT_EQ(Library().entry_count, 1u);
  EXPECT_FALSE(Library().changed);
}

TEST_F(LibraryCommandsTest, SheetPathsBeyondTheirPoolAreRefusedBeforeAnythingChanges) {
  // 16400 bytes: 80 paths of 204 + 1 bytes hold 16400 exactly.
  const std::string path(204, 'P');
  std::vector<PartName> names;
  for (int i = 0; i < 80; ++i) names.push_back({"N" + std::to_string(i), path, 0});
  StorePart(3, names);
  EXPECT_EQ(Library().sheet_path_pool_length, 16400);
  // Stored again, its own paths make room for themselves.
  Part().changed = true;
  Run("U");
  EXPECT_FALSE(Part().changed);
  EXPECT_EQ(Library().sheet_path_pool_length, 16400);
  // One more name with a path does not fit: nothing changes.
  Part().names.push_back({"EXTRA", std::string("X"), 0});
  Part().changed = true;
  const std::vector<std::uint8_t> before = partlib::EncodeLibrary(Library());
  Run("U");
  EXPECT_TRUE(Shown("<<<SHEET PATH memory limit>>>"));
  EXPECT_TRUE(Part().changed);
  EXPECT_EQ(partlib::EncodeLibrary(Library()), before);
}

TEST_F(LibraryCommandsTest, StoringTwiceLeavesOneCopy) {
  StorePart(3, {{"GATE", std::nullopt, 0}});
  const std::vector<std::uint8_t> once = partlib::EncodeLibrary(Library());
  EXPECT_TRUE(Library().changed);
  Part().changed = true;
  Run("U");
  EXPECT_EQ(partlib::EncodeLibrary(Library()), once);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"GATE"});
}

TEST_F(LibraryCommandsTest, ANameMovesToTheStoredPartAndAnEmptiedPartGoes) {
  StorePart(3, {{"AND", std::nullopt, 0}, {"NAND", std::nullopt, 0}});
  StorePart(5, {{"OR", std::nullopt, 0}});
  const std::uint16_t or_used = partlib::SpaceUsed(Library(), partlib::Space::kSymbol);
  // A third part takes NAND from the first and OR, the only name, from the
  // second, which disappears from the spaces.
  StorePart(7, {{"NAND", std::nullopt, 0}, {"OR", std::nullopt, 0}});
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"AND", "NAND", "OR"}));
  EXPECT_NE(SymbolOf("AND"), SymbolOf("NAND"));
  EXPECT_EQ(SymbolOf("NAND"), SymbolOf("OR"));
  // Two records remain: the first part's and the new one (same sizes as
  // the two that were there before).
  EXPECT_EQ(partlib::SpaceUsed(Library(), partlib::Space::kSymbol), or_used);
  ASSERT_TRUE(parsmith::FetchPart(Library(), "AND", Part()).loaded);
  EXPECT_EQ(Part().x_extent, 30);
  ASSERT_EQ(Part().names.size(), 1u);
  ASSERT_TRUE(parsmith::FetchPart(Library(), "OR", Part()).loaded);
  EXPECT_EQ(Part().x_extent, 70);
}

TEST_F(LibraryCommandsTest, TheDirectoryIsInLibraryOrderAfterUpdateCurrent) {
  StorePart(3, {{"ZETA", std::nullopt, 0}});
  StorePart(3, {{"MU", std::nullopt, 0}, {"ALPHA", std::nullopt, 0}});
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"ALPHA", "MU", "ZETA"}));
  // Browse All parts shows them in that order and wraps both ways.
  Part().changed = false;
  Run("BAQ");
  EXPECT_EQ(Part().names[0].name, "ALPHA");
  Run("BABQ");
  EXPECT_EQ(Part().names[0].name, "ZETA");
  Run("BAFFFQ");
  EXPECT_EQ(Part().names[0].name, "ALPHA");
  EXPECT_EQ(Editor().CursorX, 80);
  EXPECT_EQ(Editor().OriginY, 60);
}

TEST_F(LibraryCommandsTest, DeletePartAndItsMessage) {
  StorePart(3, {{"AND", std::nullopt, 0}});
  StorePart(5, {{"OR", std::nullopt, 0}});
  Library().changed = false;
  Run("Dnor{ENTER}");
  EXPECT_TRUE(Shown("<<<NOR - NOT FOUND>>>"));
  EXPECT_FALSE(Library().changed);
  Run("Dor{ENTER}");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"AND"});
  EXPECT_TRUE(Library().changed);
  // The current part stays.
  EXPECT_TRUE(Part().loaded);
}

TEST_F(LibraryCommandsTest, BrowseSpecificPartsReportsUnknownNames) {
  StorePart(3, {{"AND", std::nullopt, 0}});
  Part().changed = false;
  Run("BSnone{ENTER}and{ENTER}{ESC}");
  EXPECT_TRUE(Shown("NONE was not found"));
  EXPECT_TRUE(Part().loaded);
  EXPECT_EQ(Part().names[0].name, "AND");
}

TEST_F(LibraryCommandsTest, PrefixTableLimits) {
  // A prefix longer than 7 is cut; the shorthand likewise.
  Run("PAlongprefix{ENTER}shortlong{ENTER}Q");
  EXPECT_EQ(Slot(Library().prefix_table, 0), "LONGPRE");
  EXPECT_EQ(Slot(Library().shorthand_table, 0), "SHORTLO");
  EXPECT_TRUE(Library().changed);
  // Fifteen more, each inserted at the top row; the 17th is refused.
  std::string keys = "P";
  for (int i = 0; i < 15; ++i) keys += "Ap" + std::to_string(i) + "{ENTER}{ENTER}";
  keys += "AQ";
  Run(keys);
  EXPECT_TRUE(Shown("<<<PREFIX limit is 16>>>"));
  EXPECT_EQ(Slot(Library().prefix_table, 0), "P14");
  EXPECT_EQ(Slot(Library().prefix_table, 15), "LONGPRE");
  // Delete the top row: the others move up and slot 15 empties.
  Run("PDQ");
  EXPECT_EQ(Slot(Library().prefix_table, 0), "P13");
  EXPECT_EQ(Slot(Library().prefix_table, 14), "LONGPRE");
  EXPECT_EQ(Slot(Library().prefix_table, 15), "");
  // Edit the shorthand of row 1: Enter on an emptied line clears it.
  Run("P{D}{R}E{RUBOUT}{RUBOUT}{RUBOUT}{ENTER}Q");
  EXPECT_EQ(Slot(Library().shorthand_table, 1), "");
}

}  // namespace
}  // namespace parsmith_test
