/*
 * Tests WriteLibrary, which encodes a part library into a file that appears in the fixture's RACOD
 * folder. With kMakeBackup, an existing file becomes the .BAK copy and replaces any older one. The
 * library's changed flag is cleared on success and kept on failure. Each test starts from the
 * sample library built in SetUp and compares the written bytes with the sample.lib golden file.
 * Failure cases check three things: existing files stay untouched, WriteMessage gives the matching
 * text, and a library is reordered only when it is marked changed.
 */
#include "partlib/library_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "partlib/library_reader.h"
#include "tests/partlib/partlib_fixtures.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/temporary_folder.h"

namespace partlib {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture: a temporary folder with a RACOD subfolder, where the written files are expected to
// appear, and a heap library filled with the sample parts before each test.
class LibraryWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Home());
    partlib_test::BuildSampleLibrary(heap_.library());
  }
  std::filesystem::path Home() const { return folder_.path() / "RACOD"; }
  // Lists the file names in RACOD in sorted order, so a test can assert the exact set of files
  // left, including that no temporary or backup file remains.
  std::vector<std::string> FilesAtHome() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(Home())) {
      names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TestFolder folder_;
  HeapLibrary heap_;
};

TEST_F(LibraryWriterTest, WritesTheFileAndMarksTheLibraryUnchanged) {
  heap_.library().changed = true;
  const WriteReport report = WriteLibrary(heap_.library(), "PARTS.LIB", BackupOption::kMakeBackup);
  EXPECT_EQ(report.failure, WriteFailure::kNone);
  EXPECT_EQ(WriteMessage(report), "");
  EXPECT_FALSE(heap_.library().changed);
  // The written bytes must equal sample.lib exactly.
  EXPECT_EQ(partlib_test::ReadHostFile(Home() / "PARTS.LIB"), partlib_test::GoldenFile("sample.lib"));
  EXPECT_EQ(FilesAtHome(), std::vector<std::string>{"PARTS.LIB"});  // no backup of nothing, no leftovers
}

TEST_F(LibraryWriterTest, TheOldFileBecomesTheBackupReplacingAnOlderOne) {
  struct Case {
    const char* name;
    const char* backup;
  };
  // A name without an extension gets .BAK appended, just like a name whose .LIB is replaced. In
  // both cases an existing older .BAK is overwritten by the old file.
  for (const Case c : {Case{"PARTS.LIB", "PARTS.BAK"}, Case{"PARTS", "PARTS.BAK"}}) {
    SCOPED_TRACE(c.name);
    const Bytes old_file = {'o', 'l', 'd'};
    partlib_test::WriteHostFile(Home() / c.name, old_file);
    partlib_test::WriteHostFile(Home() / c.backup, Bytes{'o', 'l', 'd', 'e', 'r'});
    EXPECT_EQ(WriteLibrary(heap_.library(), c.name, BackupOption::kMakeBackup).failure,
              WriteFailure::kNone);
    EXPECT_EQ(partlib_test::ReadHostFile(Home() / c.backup), old_file);
    EXPECT_EQ(partlib_test::ReadHostFile(Home() / c.name), partlib_test::GoldenFile("sample.lib"));
    // Both files are removed so the next case starts from the same state.
    std::filesystem::remove(Home() / c.name);
    std::filesystem::remove(Home() / c.backup);
  }
}

TEST_F(LibraryWriterTest, WithoutTheBackupOptionTheOldFileIsReplaced) {
  partlib_test::WriteHostFile(Home() / "PARTS.LIB", Bytes{'o', 'l', 'd'});
  EXPECT_EQ(WriteLibrary(heap_.library(), "PARTS.LIB", BackupOption::kNoBackup).failure,
            WriteFailure::kNone);
  // With kNoBackup, no .BAK is made even though an old file existed.
  EXPECT_EQ(FilesAtHome(), std::vector<std::string>{"PARTS.LIB"});
  EXPECT_EQ(partlib_test::ReadHostFile(Home() / "PARTS.LIB"), partlib_test::GoldenFile("sample.lib"));
}

// Backing up PARTS.BAK would give the backup the file's own name, so the writer fails with
// kBackupFailed and keeps the only copy as it was.
TEST_F(LibraryWriterTest, AFileNamedLikeItsOwnBackupIsNotDestroyed) {
  const Bytes old_file = {'k', 'e', 'e', 'p'};
  partlib_test::WriteHostFile(Home() / "PARTS.BAK", old_file);
  heap_.library().changed = true;
  const WriteReport report = WriteLibrary(heap_.library(), "PARTS.BAK", BackupOption::kMakeBackup);
  EXPECT_EQ(report.failure, WriteFailure::kBackupFailed);
  EXPECT_EQ(WriteMessage(report), "<<<DOS Error>>> Unable to create .BAK file");
  // A failed write leaves changed set, so the unsaved edits are still flagged.
  EXPECT_TRUE(heap_.library().changed);
  EXPECT_EQ(FilesAtHome(), std::vector<std::string>{"PARTS.BAK"});
  EXPECT_EQ(partlib_test::ReadHostFile(Home() / "PARTS.BAK"), old_file);
}

TEST_F(LibraryWriterTest, AFileThatCannotBeCreatedLeavesTheOldFileAlone) {
  const Bytes old_file = {'o', 'l', 'd'};
  partlib_test::WriteHostFile(Home() / "PARTS.LIB", old_file);
  // A folder named PARTS.$$$ blocks the new file. The writer stops with kCreateFailed before the
  // old file is renamed, so no backup appears either.
  std::filesystem::create_directory(Home() / "PARTS.$$$");  // where the new bytes would go
  heap_.library().changed = true;
  const WriteReport report = WriteLibrary(heap_.library(), "PARTS.LIB", BackupOption::kMakeBackup);
  EXPECT_EQ(report.failure, WriteFailure::kCreateFailed);
  EXPECT_EQ(WriteMessage(report), "<<<DOS Error>>> Unable to create file");
  EXPECT_TRUE(heap_.library().changed);
  EXPECT_EQ(partlib_test::ReadHostFile(Home() / "PARTS.LIB"), old_file);
  EXPECT_FALSE(std::filesystem::exists(Home() / "PARTS.BAK"));
}

// An unchanged library is written in its stored order, byte-identical to the image it was read
// from. Once changed is set, the written directory comes out in library order.
TEST_F(LibraryWriterTest, OnlyAChangedLibraryIsReorderedBeforeWriting) {
  // The unordered corpus file: names stored after the last reordering.
  HeapLibrary heap;
  const Bytes unordered = partlib_test::GoldenFile("unordered.lib");
  ASSERT_TRUE(ReadLibraryImage(heap.library(), unordered).failure == ReadFailure::kNone);
  ASSERT_EQ(WriteLibrary(heap.library(), "SAME.LIB", BackupOption::kNoBackup).failure,
            WriteFailure::kNone);
  EXPECT_EQ(partlib_test::ReadHostFile(Home() / "SAME.LIB"), unordered);

  heap.library().changed = true;
  ASSERT_EQ(WriteLibrary(heap.library(), "SORTED.LIB", BackupOption::kNoBackup).failure,
            WriteFailure::kNone);
  HeapLibrary sorted;
  ASSERT_EQ(ReadLibraryImage(sorted.library(), partlib_test::ReadHostFile(Home() / "SORTED.LIB")).failure,
            ReadFailure::kNone);
  std::vector<std::string> names;
  for (std::uint16_t entry = 1; entry < sorted.library().entry_count; ++entry) {
    names.emplace_back(NameOf(sorted.library(), entry));
  }
  // NAND has no digit, so the whole directory is ordered by name.
  EXPECT_EQ(names, (std::vector<std::string>{"1K", "74LS00", "A1", "NAND"}));
}

// An empty name fails with kUnnamed and creates no file, not even a backup.
TEST_F(LibraryWriterTest, AnEmptyNameWritesNothing) {
  EXPECT_EQ(WriteLibrary(heap_.library(), "", BackupOption::kMakeBackup).failure,
            WriteFailure::kUnnamed);
  EXPECT_TRUE(FilesAtHome().empty());
}

}  // namespace
}  // namespace partlib
