// The starter library built from data/parts: every part exports back to its
// file byte for byte, and the library tool finds the library consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "partlib/exchange_text.h"
#include "partlib/library_reader.h"
#include "partlib/part_library.h"
#include "partlib/part_model.h"

namespace partlib {
namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> PartFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(RACOD_STARTER_PARTS_DIR)) {
    if (entry.path().extension() == ".TXT") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(StarterLibraryTest, EveryPartExportsBackToItsFileByteForByte) {
  const std::vector<std::uint8_t> image = FileBytes(RACOD_STARTER_LIBRARY);
  HeapLibrary heap;
  const ReadReport report = ReadLibraryImage(heap.library(), image);
  ASSERT_TRUE(heap.library().loaded) << report.detail;
  const std::vector<std::filesystem::path> files = PartFiles();
  ASSERT_FALSE(files.empty());
  std::size_t names = 0;
  for (const std::filesystem::path& path : files) {
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    CurrentPart from_file;
    const ExchangeReadResult read = ReadExchangeText(bytes, from_file);
    ASSERT_TRUE(read.ok) << path << ": " << ExchangeErrorText(read);
    names += from_file.names.size();
    CurrentPart from_library;
    ASSERT_TRUE(FetchPart(heap.library(), from_file.names[0].name, from_library).loaded) << path;
    EXPECT_EQ(ExchangeText(from_library), std::string(bytes.begin(), bytes.end())) << path;
  }
  // No part's names were taken over by another file's part.
  EXPECT_EQ(heap.library().entry_count - 1u, names);
}

TEST(StarterLibraryTest, TheLibraryToolFindsItConsistent) {
  const std::string command =
      std::string(RACOD_LIBRARY_TOOL) + " check " + RACOD_STARTER_LIBRARY + " > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace partlib
