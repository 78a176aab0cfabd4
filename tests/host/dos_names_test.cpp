/*
 * Tests how DOS path names map onto a host folder. UpperCaseDosName changes only the letters a to
 * z. MapDosName drops any drive and leading root, splits on either slash and collapses empty
 * parts. Each existing part is matched whatever its case, an exact spelling is preferred, and
 * parts not found are upper-cased.
 */
#include "host/dos_names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temporary_folder.h"

namespace {

using testing_support::TestFolder;

TEST(DosNames, UpperCasesOnlyLetters) {
  std::string name = "c:\\racod\\amp-1_x.sch";
  host::UpperCaseDosName(name);
  EXPECT_EQ(name, "C:\\RACOD\\AMP-1_X.SCH");
  // Bytes above 0x7F, the space and the braces stay as they are; only the z changes.
  std::string odd = "\xE4\xF6 z{}";
  host::UpperCaseDosName(odd);
  EXPECT_EQ(odd, "\xE4\xF6 Z{}");
}

TEST(DosNames, MapsNamesOntoTheFolder) {
  TestFolder folder;
  const std::string base = folder.path().string();
  // The folder holds Racod/amp.sch in mixed and lower case, so every found name must come back in
  // that host spelling.
  std::filesystem::create_directory(folder.path() / "Racod");
  std::ofstream(folder.path() / "Racod" / "amp.sch") << "x";

  struct Case {
    const char* dos_name;
    std::string expected;
  };
  const Case cases[] = {
      {"RACOD\\AMP.SCH", base + "/Racod/amp.sch"},      // case-insensitive match
      {"racod\\amp.sch", base + "/Racod/amp.sch"},      // lower case finds it too
      {"C:RACOD\\AMP.SCH", base + "/Racod/amp.sch"},    // drive dropped
      {"D:\\RACOD\\AMP.SCH", base + "/Racod/amp.sch"},  // root stays in the folder
      {"Racod\\new.sch", base + "/Racod/NEW.SCH"},      // new names are upper case
      {"NOPE\\X.LIB", base + "/NOPE/X.LIB"},
      {"a//b\\\\c", base + "/A/B/C"},                    // empty components collapse
  };
  // The streamed DOS name tells which case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(host::MapDosName(c.dos_name, base), c.expected) << c.dos_name;
  }
}

TEST(DosNames, ExactSpellingWinsOverAnotherCase) {
  TestFolder folder;
  // Both files can exist only on a case-sensitive host file system; the exact spelling must then
  // win.
  std::ofstream(folder.path() / "LIB.TXT") << "upper";
  std::ofstream(folder.path() / "lib.txt") << "lower";
  EXPECT_EQ(host::MapDosName("LIB.TXT", folder.path().string()),
            (folder.path() / "LIB.TXT").string());
}

}  // namespace
