// The racodlib tool as users run it: exit status and output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/partlib/partlib_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace {

// Result of one tool run: the exit code, or -1 when the command could not start or did not end by
// exiting, plus all it printed.
struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs the built tool through the shell. The 2>&1 merges standard error into the pipe, so messages
// on either stream land in output. The output is read in 512-byte chunks until end of file, and
// pclose's wait status is decoded so that only a normal exit yields a code.
ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  const std::string command = std::string(RACOD_LIBRARY_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  // If the shell cannot be started, status stays -1 and output stays empty, so every status
  // expectation fails.
  if (pipe == nullptr) return run;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Path of a checked-in corpus file under the folder given as RACOD_PARTLIB_CORPUS_DIR.
std::string Corpus(const char* name) {
  return (std::filesystem::path(RACOD_PARTLIB_CORPUS_DIR) / name).string();
}

// A sound library exits 0 and reports its name count; sample.lib holds three names.
TEST(LibraryTool, ChecksASoundLibrary) {
  const ToolRun run = RunTool("check " + Corpus("sample.lib"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("3 names"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(": consistent"), std::string::npos) << run.output;
}

// Names added after the last reordering count as an inconsistency, exit 1, not as damage.
TEST(LibraryTool, ReportsADirectoryOutOfLibraryOrder) {
  const ToolRun run = RunTool("check " + Corpus("unordered.lib"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("inconsistent: the directory is not in library order"),
            std::string::npos)
      << run.output;
}

// Exit 1 marks a readable library with damage. Exit 2 marks a file that cannot be read as a
// library, a missing file or an unknown command.
TEST(LibraryTool, ReportsDamageAndUnreadableFiles) {
  testing_support::TestFolder folder;
  std::vector<std::uint8_t> bytes = partlib_test::GoldenFile("sample.lib");
  // The 27-byte header and the two-byte directory length put the directory at byte 29, and with
  // 8-byte entries, entry 1 starts at byte 37.
  bytes[29 + 8] = 1;  // entry 1 links to itself
  partlib_test::WriteHostFile(folder.path() / "loop.lib", bytes);
  const ToolRun damaged = RunTool("check " + (folder.path() / "loop.lib").string());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.output.find("damage: entry 1 is reached twice along the chains"),
            std::string::npos)
      << damaged.output;

  // Two bytes are too short to be a library at all.
  partlib_test::WriteHostFile(folder.path() / "text.lib", {'h', 'i'});
  const ToolRun text = RunTool("check " + (folder.path() / "text.lib").string());
  EXPECT_EQ(text.status, 2);
  EXPECT_NE(text.output.find("File is NOT Library"), std::string::npos) << text.output;

  // A path that does not exist and an unknown command both give 2.
  EXPECT_EQ(RunTool("check " + (folder.path() / "none.lib").string()).status, 2);
  EXPECT_EQ(RunTool("frobnicate").status, 2);
}

// Rewrites sample.lib's stored directory length so it no longer covers whole 8-byte entries. Check
// must call the file damaged and never consistent, while dir refuses it outright.
TEST(LibraryTool, ADirectoryLengthWithoutWholeEntriesIsDamage) {
  struct Case {
    std::uint16_t directory_length;
    const char* damage;
  };
  // 0 leaves no room for the sentinel entry, while 12 (8 + 4) and 3 leave a partial entry.
  const Case cases[] = {
      {0, "damage: the directory has no sentinel entry"},
      {12, "damage: the directory length is not a multiple of 8"},
      {3, "damage: the directory length is not a multiple of 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory_length);
    testing_support::TestFolder folder;
    std::vector<std::uint8_t> bytes = partlib_test::GoldenFile("sample.lib");
    // The length is stored low byte first: for 12, byte 27 becomes 0x0C and byte 28 becomes 0x00.
    bytes[27] = static_cast<std::uint8_t>(c.directory_length & 0xFF);  // after the 27-byte header
    bytes[28] = static_cast<std::uint8_t>(c.directory_length >> 8);
    partlib_test::WriteHostFile(folder.path() / "short.lib", bytes);
    const std::string path = (folder.path() / "short.lib").string();
    const ToolRun run = RunTool("check " + path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.damage), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(path + ": damaged"), std::string::npos) << run.output;
    // This search also matches inside "inconsistent", so neither verdict may appear.
    EXPECT_EQ(run.output.find("consistent"), std::string::npos) << run.output;
    // The listing refuses it as unreadable, as before.
    EXPECT_EQ(RunTool("dir " + path).status, 2);
  }
}

// A folder passed as the library is refused by both commands with exit 2 and a message naming the
// path.
TEST(LibraryTool, AFolderIsNamedAndRefused) {
  testing_support::TestFolder folder;
  const std::string path = folder.path().string();
  for (const char* command : {"check ", "dir "}) {
    SCOPED_TRACE(command);
    const ToolRun run = RunTool(command + path);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(path + ": is a folder, not a library file"), std::string::npos)
        << run.output;
  }
}

// dir prints the listing with CRLF line ends. Given an output path, it writes the same text to
// that file.
TEST(LibraryTool, DirWritesTheListingAsTheProgramsDo) {
  testing_support::TestFolder folder;
  const ToolRun printed = RunTool("dir " + Corpus("sample.lib"));
  EXPECT_EQ(printed.status, 0);
  // rfind from position 0 matches only at the start, so this checks that the output begins with
  // the heading.
  EXPECT_EQ(printed.output.rfind("Directory of sample.lib\r\n", 0), 0u) << printed.output;
  // The exact space padding is part of the expected row, so any change to the column widths fails
  // here.
  EXPECT_NE(printed.output.find("A1      7400    74LS00  \r\n"), std::string::npos);

  const std::string out = (folder.path() / "list.txt").string();
  ASSERT_EQ(RunTool("dir " + Corpus("sample.lib") + " " + out).status, 0);
  const std::vector<std::uint8_t> file = partlib_test::ReadHostFile(out);
  // The file holds the printed text followed by one 0x1A byte.
  EXPECT_EQ(std::string(file.begin(), file.end()), printed.output + "\x1A");
}

// The library the library editor's key script writes (end-to-end case
// parsmith-store-and-write): one name, consistent.
TEST(LibraryTool, TheLibraryEditorsWrittenLibraryIsConsistent) {
  const std::filesystem::path library =
      std::filesystem::path(RACOD_E2E_CASES_DIR) / "parsmith-store-and-write/expected/GATES.LIB";
  const ToolRun run = RunTool("check " + library.string());
  EXPECT_EQ(run.status, 0) << run.output;
  // "1 names" is the tool's literal wording, with no singular form.
  EXPECT_NE(run.output.find("1 names"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(": consistent"), std::string::npos) << run.output;
  // The schematic editor's case tresk-parsmith-library loads these bytes.
  EXPECT_EQ(partlib_test::ReadHostFile(library),
            partlib_test::ReadHostFile(std::filesystem::path(RACOD_E2E_CASES_DIR) /
                                       "tresk-parsmith-library/Racod/GATES.LIB"));
}

}  // namespace

namespace {

// Build stores the texts in order as Update Current does, so a later part
// takes over a name an earlier one had; export writes a part found by name.
TEST(LibraryTool, BuildStoresTextsInOrderAndExportWritesAPart) {
  // Writes a text into the temporary folder and returns its path.
  testing_support::TestFolder folder;
  const auto write = [&](const char* name, const std::string& text) {
    partlib_test::WriteHostFile(folder.path() / name,
                                std::vector<std::uint8_t>(text.begin(), text.end()));
    return (folder.path() / name).string();
  };
  // Both parts claim the name SHARED, and each also has a name of its own.
  const std::string first = write("a.txt", "'FIRST' 'SHARED' 1 1 1 L1 1 IN 'A'");
  const std::string second = write("b.txt", "'SECOND' 'SHARED' 2 3 1 R2 7 OUT 'Q'");
  const std::string library = (folder.path() / "out.lib").string();
  const ToolRun built = RunTool("build " + library + " " + first + " " + second);
  ASSERT_EQ(built.status, 0) << built.output;
  // The built library must pass check.
  EXPECT_EQ(RunTool("check " + library).status, 0);

  const std::string shared = (folder.path() / "shared.txt").string();
  ASSERT_EQ(RunTool("export " + library + " SHARED " + shared).status, 0);
  // SHARED exports as the second part: its own name first, then padded fields and CRLF lines,
  // ending in a blank line.
  EXPECT_EQ(testing_support::FileText(shared),
            "'SECOND'\r\n'SHARED'\r\n"
            "{X Size =}   2      {Y Size =}   3      {Parts per Package =}   1\r\n"
            "R2       7         OUT 'Q'\r\n\r\n");
  const std::string alone = (folder.path() / "first.txt").string();
  ASSERT_EQ(RunTool("export " + library + " FIRST " + alone).status, 0);
  // FIRST's export has only 'FIRST' before the size line, because SHARED moved to the second part.
  // The 11 bytes are 7 for 'FIRST', 2 for CRLF and 2 for {X.
  EXPECT_EQ(testing_support::FileText(alone).substr(0, 11), "'FIRST'\r\n{X");

  // A name not in the library exits 1.
  const ToolRun missing = RunTool("export " + library + " NOPE " + alone);
  EXPECT_EQ(missing.status, 1);
  // The X size is 0: 'BAD' fills columns 1 to 5 and the 0 stands at column 7, the column the
  // message reports.
  const std::string broken = write("c.txt", "'BAD' 0 1 1");
  const ToolRun refused = RunTool("build " + library + " " + broken);
  // A parse error in a text exits 1 and quotes the message with its line and column.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("<<<X Size must be non-ZERO>>> Line:    1 Column:  7"),
            std::string::npos)
      << refused.output;
}

}  // namespace
