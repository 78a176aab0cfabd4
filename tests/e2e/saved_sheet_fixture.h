// A worksheet file made in the test from a table of records, loaded into
// the schematic editor with the Quit list's Initialize, changed by a key
// script and written back through the Quit list; the files written are
// compared byte for byte with files made from the table of what should
// remain.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tresk_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "worksheet/object_records.h"

namespace e2e_test {

namespace fs = std::filesystem;

struct Record {
  worksheet::ObjectKind kind;
  std::vector<std::uint8_t> data;
};

// A worksheet file: the header record of `empty` (a file of an empty
// worksheet as the program writes it), then `records`, with the cursor at
// (x, y) and zoom scale 1.
inline std::vector<std::uint8_t> WorksheetFile(const std::vector<std::uint8_t>& empty,
                                               const std::vector<Record>& records, int x, int y) {
  std::vector<std::uint8_t> file(empty.begin(), empty.begin() + 32 + 338);
  for (const Record& r : records) {
    file.push_back(static_cast<std::uint8_t>(r.kind));
    file.push_back(static_cast<std::uint8_t>(r.data.size() & 0xFF));
    file.push_back(static_cast<std::uint8_t>(r.data.size() >> 8));
    file.insert(file.end(), r.data.begin(), r.data.end());
  }
  file.insert(file.end(), {0x0F, 0, 0});
  const std::uint32_t image = static_cast<std::uint32_t>(file.size() - 32);
  for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<std::uint8_t>(image >> (8 * i));
  file[26] = static_cast<std::uint8_t>(x);
  file[27] = static_cast<std::uint8_t>(x >> 8);
  file[28] = static_cast<std::uint8_t>(y);
  file[29] = static_cast<std::uint8_t>(y >> 8);
  file[30] = 1;
  file[31] = 0;
  return file;
}


class SavedSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_.path() / "Racod");
    // An empty worksheet as the program writes it: its header record is the
    // start of every file below.
    const auto run = RunTresk(folder_.path(), "QUempty.sch{ENTER}A");
    ASSERT_TRUE(run.ending.exited);
    ASSERT_EQ(run.ending.status, 0) << run.err;
    empty_ = testing_support::ReadFileBytes(folder_.path() / "Racod" / "EMPTY.SCH");
    ASSERT_EQ(empty_.size(), 32u + 341u);
  }

  // A worksheet file: the empty one's header record, then `records`, with
  // the cursor at (x, y) and zoom scale 1.
  std::vector<std::uint8_t> Sheet(const std::vector<Record>& records, int x, int y) const {
    return WorksheetFile(empty_, records, x, y);
  }

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    testing_support::WriteFileBytes(folder_.path() / "Racod" / name, bytes);
  }
  std::vector<std::uint8_t> Read(const std::string& name) const {
    return testing_support::ReadFileBytes(folder_.path() / "Racod" / name);
  }
  // Loads IN.SCH, then types `keys`; with a screenshot name, the screen is
  // written there when the keys run out.
  void Run(const std::string& keys, const std::string& screenshot = {}) const {
    const auto run = RunTresk(folder_.path(), "QIin.sch{ENTER}" + keys,
                              screenshot.empty() ? screenshot : (folder_.path() / screenshot).string());
    ASSERT_TRUE(run.ending.exited);
    // Keys that run out end a headless program with status 100.
    EXPECT_EQ(run.ending.status, screenshot.empty() ? 0 : 100) << run.err;
  }

  const fs::path& Folder() const { return folder_.path(); }

  testing_support::TemporaryFolder folder_{"racod-edit"};
  std::vector<std::uint8_t> empty_;
};

}  // namespace e2e_test
