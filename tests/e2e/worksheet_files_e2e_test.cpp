// The schematic editor from start-up to a saved file and back: a first run
// names and saves its new worksheet through the Quit list and ends with
// Abandon Edits; a second run loads the file and writes a copy, which must
// be the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tresk_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e_test::RunTresk;

TEST(WorksheetFiles, SavedQuitAndLoadedAgainByteForByte) {
  testing_support::TemporaryFolder folder("racod-e2e");
  fs::create_directory(folder.path() / "Racod");

  // Quit, Update File, the name, then Abandon Edits: nothing is unsaved, so
  // the program ends at once.
  const auto first = RunTresk(folder.path(), "QUalu.sch{ENTER}A");
  ASSERT_TRUE(first.ending.exited);
  EXPECT_EQ(first.ending.status, 0) << first.err;
  const std::vector<std::uint8_t> saved = testing_support::ReadFileBytes(folder.path() / "Racod" / "ALU.SCH");
  ASSERT_EQ(saved.size(), 32u + 341u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 17), "Schematic File\r\n\x1A");

  // Quit, Initialize, "load file?" answered with the name; then Quit, Write
  // to File under another name, Abandon Edits.
  const auto second = RunTresk(folder.path(), "QIALU.SCH{ENTER}QWCOPY.SCH{ENTER}A");
  ASSERT_TRUE(second.ending.exited);
  EXPECT_EQ(second.ending.status, 0) << second.err;
  EXPECT_EQ(testing_support::ReadFileBytes(folder.path() / "Racod" / "COPY.SCH"), saved);
  EXPECT_EQ(testing_support::ReadFileBytes(folder.path() / "Racod" / "ALU.SCH"), saved);
}

}  // namespace
