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

// Reads the whole file in binary. A file that cannot be opened yields an empty vector rather than
// an error.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Only entries whose extension is exactly .TXT are taken, case included. The list is sorted so the
// files are visited in a stable order.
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
    // Names are counted over all files for the entry count check at the end.
    names += from_file.names.size();
    CurrentPart from_library;
    // Each part is fetched by the first name its file lists, and the fetched part's exported text
    // must equal the file's bytes.
    ASSERT_TRUE(FetchPart(heap.library(), from_file.names[0].name, from_library).loaded) << path;
    EXPECT_EQ(ExchangeText(from_library), std::string(bytes.begin(), bytes.end())) << path;
  }
  // No part's names were taken over by another file's part.
  EXPECT_EQ(heap.library().entry_count - 1u, names);
}

TEST(StarterLibraryTest, TheLibraryToolFindsItConsistent) {
  const std::string command =
      std::string(RACOD_LIBRARY_TOOL) + " check " + RACOD_STARTER_LIBRARY + " > /dev/null";
  // std::system returns 0 only when the shell command succeeded. The tool's report is sent to
  // /dev/null.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// The list in README.md is the tool's directory listing, line for line
// (carriage returns and trailing blanks aside).
TEST(StarterLibraryTest, TheReadmeListsThePartsOfTheLibrary) {
  const std::string command =
      std::string(RACOD_LIBRARY_TOOL) + " dir " + RACOD_STARTER_LIBRARY;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) listing.append(buffer, n);
  // pclose gives the command's exit status, so a failing listing stops the test even if the tool
  // printed something.
  ASSERT_EQ(::pclose(pipe), 0);
  // Splits text into lines, dropping carriage returns, then trailing blanks, then trailing empty
  // lines. The appended newline closes a last line that has none, so "a " with CR LF followed by
  // "b" gives "a" and "b".
  const auto lines_of = [](const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text + "\n") {
      if (c == '\r') continue;
      if (c != '\n') {
        line += c;
        continue;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  };
  const std::vector<std::uint8_t> readme_bytes = FileBytes(RACOD_README);
  const std::string readme(readme_bytes.begin(), readme_bytes.end());
  const std::string begin = "<!-- starter parts begin -->\n```\n";
  const std::size_t from = readme.find(begin);
  const std::size_t to = readme.find("```\n<!-- starter parts end -->");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The compared text runs from just past the opening marker and fence up to the closing fence,
  // excluding both.
  EXPECT_EQ(lines_of(readme.substr(from + begin.size(), to - from - begin.size())),
            lines_of(listing))
      << "run scripts/update-starter-parts-list.sh";
}

}  // namespace
}  // namespace partlib
