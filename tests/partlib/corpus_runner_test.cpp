// Runs the fuzz target's checks over every file of the seed corpus and of
// the kept crash regressions.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(PartLibraryCorpus, EveryFileRunsThroughTheFuzzTarget) {
  std::size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(RACOD_PARTLIB_CORPUS_DIR)) {
    if (!item.is_regular_file()) continue;
    std::ifstream file(item.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    SCOPED_TRACE(item.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    ++files;
  }
  // An empty or missing corpus folder would make this test pass vacuously.
  EXPECT_GE(files, 4u);
}

}  // namespace
