// Runs a fuzz target's checks over every file of its corpus folder: the
// seed inputs, and any crash the fuzzer found, kept there under a name of
// its own, also in folders below it (a link to a folder of real files
// counts). Built once per target (racod_fuzz_target in
// tests/CMakeLists.txt), which names the folder, the test suite and the
// fewest files the folder must hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(RACOD_CORPUS_SUITE, EveryFileRunsThroughTheFuzzTarget) {
  std::size_t files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(
           RACOD_CORPUS_DIR, std::filesystem::directory_options::follow_directory_symlink)) {
    if (!item.is_regular_file()) continue;
    std::ifstream file(item.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    SCOPED_TRACE(item.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    ++files;
  }
  // An empty or missing corpus folder would make this test pass vacuously.
  EXPECT_GE(files, std::size_t{RACOD_CORPUS_MINIMUM_FILES});
}

}  // namespace
