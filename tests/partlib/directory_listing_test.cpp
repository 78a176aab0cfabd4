#include "partlib/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "partlib/part_library.h"
#include "tests/partlib/partlib_fixtures.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"

namespace partlib {
namespace {

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// A library of `count` names, each `length` characters long.
void FillNames(PartLibrary& library, int count, std::size_t length) {
  for (int k = 0; k < count; ++k) {
    std::string name = "N" + std::to_string(1000 + k);
    name.resize(length, 'X');
    ASSERT_EQ(InsertName(library, name).outcome, InsertOutcome::kInserted);
  }
}

void SetPrefix(PartLibrary& library, std::size_t slot, std::string_view text) {
  library.prefix_table[slot * 8] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), library.prefix_table.begin() + slot * 8 + 1);
}

// The screen listing as the console gets it from a caller that waits for
// a key after each page; `keys` counts the waits.
std::string PlayScreenListing(const ScreenListing& listing, int& keys) {
  std::string text;
  for (const std::string& page : listing.pages) {
    text += page;
    text += kListingPausePrompt;
    ++keys;
    text += kListingLineEnd;
  }
  text += listing.tail;
  text += kListingEndMark;
  return text;
}

// Swaps two directory entries, renumbering the chain links and hash heads
// that lead to them: the same library with another directory order, as a
// writer that does not keep names in pool order would leave it.
void SwapEntries(PartLibrary& library, std::uint16_t a, std::uint16_t b) {
  const auto renumber = [&](std::span<std::uint8_t> bytes, std::size_t offset) {
    const std::uint16_t value = ReadWord(bytes, offset);
    if (value == a) WriteWord(bytes, offset, b);
    if (value == b) WriteWord(bytes, offset, a);
  };
  for (std::uint16_t entry = 0; entry < library.entry_count; ++entry) {
    renumber(library.directory, entry * kEntryBytes);
  }
  for (std::size_t chain = 0; chain < kHashChains; ++chain) {
    renumber(library.name_hash_table, chain * 2);
  }
  std::swap_ranges(library.directory.begin() + a * kEntryBytes,
                   library.directory.begin() + (a + 1) * kEntryBytes,
                   library.directory.begin() + b * kEntryBytes);
}

// The lines of a screen listing before its first pause.
int LinesBeforeFirstPause(const std::string& text) {
  const std::size_t pause = text.find("type any key to continue...");
  int lines = 0;
  for (std::size_t at = 0; at < pause; ++at) lines += text[at] == '\n' ? 1 : 0;
  return lines;
}

TEST(DirectoryListing, FileListingOfTheSampleLibrary) {
  testing_support::TestFolder folder;
  HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  ASSERT_EQ(ListDirectoryToFile(ViewOf(heap.library()), "SAMPLE.LIB", "LISTING.TXT"), 0);
  const std::vector<std::uint8_t> bytes = partlib_test::ReadHostFile(folder.path() / "LISTING.TXT");
  const std::string expected =
      "Directory of SAMPLE.LIB\r\n"
      "Prefix   - SN      DM      MC      " +
      Blanks(40) +
      "\r\n"
      "Shorthand- S               M       " +
      Blanks(40) +
      "\r\n"
      "\r\n"
      // Longest name 6: 79 div 8 = 9 columns of 79 div 9 = 8 characters.
      "A1      7400    74LS00  \r\n"
      "\x1A";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(DirectoryListing, NamesFillEachLineFromTheLeftInDirectoryOrder) {
  HeapLibrary heap;
  FillNames(heap.library(), 20, 5);    // N1000 ... N1019
  SetPrefix(heap.library(), 8, "XX");  // the second group alone: no blank line after it
  const std::string text = DirectoryListingText(ViewOf(heap.library()), "L");
  // 79 div 7 = 11 columns of 79 div 11 = 7 characters.
  std::string expected =
      "Directory of L\r\n"
      "Prefix   - XX      " +
      Blanks(56) +
      "\r\n"
      "Shorthand- " +
      Blanks(64) + "\r\n";
  for (int k = 0; k < 20; ++k) {
    expected += "N" + std::to_string(1000 + k) + "  ";
    if (k == 10 || k == 19) expected += "\r\n";
  }
  EXPECT_EQ(text, expected);
}

TEST(DirectoryListing, ANameWiderThanTheLineGetsALineOfItsOwn) {
  HeapLibrary heap;
  FillNames(heap.library(), 2, 100);
  const std::string text = DirectoryListingText(ViewOf(heap.library()), "WIDE.LIB");
  const std::string first = "N1000" + std::string(95, 'X');
  const std::string second = "N1001" + std::string(95, 'X');
  EXPECT_EQ(text, "Directory of WIDE.LIB\r\n" + first + "\r\n" + second + "\r\n");
}

TEST(DirectoryListing, ALibraryWithoutPartsListsItsHeadingAndPrefixesOnly) {
  HeapLibrary heap;
  SetPrefix(heap.library(), 0, "SN");
  const std::string text = DirectoryListingText(ViewOf(heap.library()), "EMPTY.LIB");
  EXPECT_EQ(text,
            "Directory of EMPTY.LIB\r\n"
            "Prefix   - SN      " +
                Blanks(56) +
                "\r\n"
                "Shorthand- " +
                Blanks(64) +
                "\r\n"
                "\r\n");
}

TEST(DirectoryListing, ScreenPagesCountTheHeadingByItsPrefixGroupsAndWidth) {
  struct Case {
    bool slot0, slot8;
    std::uint16_t width;
  };
  const Case cases[] = {{false, false, 79}, {true, false, 79}, {true, true, 79}, {true, false, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot0 << c.slot8 << " width " << c.width);
    HeapLibrary heap;
    FillNames(heap.library(), 60, 38);  // one name per line at either width
    if (c.slot0) SetPrefix(heap.library(), 0, "SN");
    if (c.slot8) SetPrefix(heap.library(), 8, "DM");
    int keys = 0;
    const std::string text =
        PlayScreenListing(ScreenListingPages(ViewOf(heap.library()), "L", c.width), keys);
    // Heading lines as printed: 1, then 2 per group and a blank line.
    const int printed_heading = 1 + (c.slot0 ? 3 : 0) + (c.slot8 ? 2 : 0);
    const int counted_heading = c.slot8   ? 1 + 6 * (80 / c.width)
                                : c.slot0 ? 1 + 3 * (80 / c.width)
                                          : 1;
    EXPECT_EQ(LinesBeforeFirstPause(text), printed_heading + (24 - counted_heading));
    // 60 names: the first page, full pages of 24, then the rest.
    const int first_page = 24 - counted_heading;
    const int pauses = 1 + (60 - first_page + 23) / 24;
    EXPECT_EQ(keys, pauses);
    std::size_t shown = 0;
    for (std::size_t at = text.find("type any"); at != std::string::npos;
         at = text.find("type any", at + 1)) {
      ++shown;
      EXPECT_EQ(text.compare(at - 2, 2, "\r\n"), 0);  // always on a new line
    }
    EXPECT_EQ(shown, static_cast<std::size_t>(pauses));
    EXPECT_EQ(text.back(), '\x1A');
  }
}

TEST(DirectoryListing, NamesAreListedInTheNamePoolsOrder) {
  HeapLibrary heap;
  for (const char* name : {"C1", "B22", "A333"}) {
    ASSERT_EQ(InsertName(heap.library(), name).outcome, InsertOutcome::kInserted);
  }
  const std::string in_pool_order =
      "Directory of L\r\n"
      "C1    B22   A333  \r\n";  // 79 div 6 = 13 columns of 6
  ASSERT_EQ(DirectoryListingText(ViewOf(heap.library()), "L"), in_pool_order);
  // The directory now runs A333, B22, C1; the pool still C1, B22, A333.
  const std::uint16_t c1 = LookUpName(ViewOf(heap.library()), "C1").entry;
  const std::uint16_t a333 = LookUpName(ViewOf(heap.library()), "A333").entry;
  SwapEntries(heap.library(), c1, a333);
  ASSERT_EQ(NameOf(ViewOf(heap.library()), c1), "A333");
  ASSERT_TRUE(LookUpName(ViewOf(heap.library()), "C1").found);  // still a sound library
  EXPECT_EQ(DirectoryListingText(ViewOf(heap.library()), "L"), in_pool_order);
  int keys = 0;
  const std::string screen =
      PlayScreenListing(ScreenListingPages(ViewOf(heap.library()), "L", 79), keys);
  EXPECT_NE(screen.find("C1    B22   A333  \r\n"), std::string::npos) << screen;
}

TEST(DirectoryListing, AFileThatCannotBeCreatedReportsItsError) {
  testing_support::TestFolder folder;
  std::filesystem::create_directory(folder.path() / "TAKEN");
  HeapLibrary heap;
  EXPECT_NE(ListDirectoryToFile(ViewOf(heap.library()), "X.LIB", "TAKEN"), 0);
}

}  // namespace
}  // namespace partlib
