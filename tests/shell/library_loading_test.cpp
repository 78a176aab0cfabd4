// The start-up step that loads the configured libraries: what the console
// shows, the bell, and the pause after a library that is left out.
#include "shell/library_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/machine.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "partlib/library_writer.h"
#include "partlib/part_library.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"

namespace shell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test starts with two good library files, LIB0.LIB and LIB1.LIB, in the "Racod" folder of a
// fresh test folder.
class LibraryLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::uint16_t program = host::BootArena();
    host::DosError error;
    host::ArenaResize(program, 16, error);
    std::filesystem::create_directory(folder_.path() / "Racod");
    partlib::HeapLibrary heap;
    // Encodes an in-memory library into the file form the loader reads; every broken file below is
    // derived from these bytes, so it differs from a good file only in the change it makes.
    library_ = partlib::EncodeLibrary(heap.library());
    // Two copies under different names let a test load more than one good library.
    Save("LIB0.LIB", library_);
    Save("LIB1.LIB", library_);
  }
  // Empties the library table after each test; the count checks assume each test starts from zero.
  void TearDown() override { partlib::UnloadLibraries(); }

  // Binary mode writes the bytes unchanged into the folder the tests pass as "Racod\\".
  void Save(const std::string& name, const Bytes& bytes) {
    std::ofstream file(folder_.path() / "Racod" / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  testing_support::TestFolder folder_;
  Bytes library_;
};

TEST_F(LibraryLoadingTest, RefusedLibrariesGetTheirConsoleLinesBellAndPause) {
  // Each broken copy changes one thing in the good bytes: the first byte, byte 25, or the length,
  // cut to 40 bytes; each is paired below with its own message.
  Bytes wrong_magic = library_;
  wrong_magic[0] = 'l';
  Save("MAGIC.LIB", wrong_magic);
  Bytes wrong_revision = library_;
  wrong_revision[25] = 7;
  Save("REV.LIB", wrong_revision);
  Bytes cut = library_;
  cut.resize(40);
  Save("CUT.LIB", cut);

  struct Case {
    const char* file;
    const char* output;
  };
  const Case cases[] = {
      {"MAGIC.LIB",
       "Loading \"Racod\\MAGIC.LIB\"\r\nLibrary header is incorrect for ->"
       "\"Racod\\MAGIC.LIB\"\r\nThis library will be ignored.\r\n"},
      {"REV.LIB",
       "Loading \"Racod\\REV.LIB\"\r\nLibrary revision is incorrect for ->"
       "\"Racod\\REV.LIB\"\r\nThis library will be ignored.\r\n"},
      {"CUT.LIB",
       "Loading \"Racod\\CUT.LIB\"\r\nLibrary file is damaged for ->"
       "\"Racod\\CUT.LIB\"\r\nThis library will be ignored.\r\n"},
  };
  // Bell and tick counts are taken afresh per case, so each case must ring once and pause once on
  // its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::uint64_t bells = host::BellCount();
    const std::uint64_t ticks = host::TicksDelivered();
    testing_support::StdoutCapture capture;
    // A refused library returns 0, so start-up goes on after the pause.
    EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", c.file), 0);
    EXPECT_EQ(capture.Text(), c.output);
    EXPECT_EQ(host::BellCount(), bells + 1);
    // The pause runs on the host clock (virtual here, so it costs no time).
    EXPECT_EQ(host::TicksDelivered(), ticks + partlib::kSkippedLibraryPauseTicks);
    // Refused files never reach the table.
    EXPECT_EQ(partlib::Libraries().count, 0);
  }
}

TEST_F(LibraryLoadingTest, StartUpAnnouncesEachLibraryOnALineOfItsOwn) {
  Bytes wrong_magic = library_;
  // A change at byte 3 is still reported as a bad header.
  wrong_magic[3] = 'X';
  Save("MAGIC.LIB", wrong_magic);
  const std::uint64_t bells = host::BellCount();
  const std::uint64_t ticks = host::TicksDelivered();
  testing_support::StdoutCapture capture;
  EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", "LIB0.LIB"), 0);
  EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", "MAGIC.LIB"), 0);
  EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", "LIB1.LIB"), 0);
  // A missing file returns 2 and prints only its Loading line, with no line end; the caller prints
  // the error after it.
  EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", "NONE.LIB"), 2);
  EXPECT_EQ(capture.Text(),
            "Loading \"Racod\\LIB0.LIB\"\r\n"
            "Loading \"Racod\\MAGIC.LIB\"\r\n"
            "Library header is incorrect for ->\"Racod\\MAGIC.LIB\"\r\n"
            "This library will be ignored.\r\n"
            "Loading \"Racod\\LIB1.LIB\"\r\n"
            "Loading \"Racod\\NONE.LIB\"");  // the program's error line follows
  // Only LIB0 and LIB1 are counted.
  EXPECT_EQ(partlib::Libraries().count, 2);
  // Only the refused library rings and pauses.
  EXPECT_EQ(host::BellCount(), bells + 1);
  EXPECT_EQ(host::TicksDelivered(), ticks + partlib::kSkippedLibraryPauseTicks);
}

TEST_F(LibraryLoadingTest, AFullTableIsReportedWithThePath) {
  // Fills the table through partlib::LoadLibrary directly, which prints nothing; the same file
  // loads 32 times, so the table takes duplicates.
  for (int k = 0; k < 32; ++k)
    ASSERT_EQ(partlib::LoadLibrary("Racod\\", "LIB0.LIB").outcome, partlib::LoadOutcome::kLoaded);
  const std::uint64_t bells = host::BellCount();
  // The capture starts after the table is full, so only the 33rd load's output is compared.
  testing_support::StdoutCapture capture;
  EXPECT_EQ(AnnounceAndLoadLibrary("Racod\\", "LIB1.LIB"), 0);
  EXPECT_EQ(capture.Text(),
            "Loading \"Racod\\LIB1.LIB\"\r\n"
            "Library table is full for ->\"Racod\\LIB1.LIB\"\r\nThis library will be ignored.\r\n");
  EXPECT_EQ(host::BellCount(), bells + 1);
  // The refused 33rd library leaves the count at 32.
  EXPECT_EQ(partlib::Libraries().count, 32);
}

}  // namespace
}  // namespace shell
