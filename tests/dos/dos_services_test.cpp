/*
 * Tests the DOS file and memory services on the host. Names are upper-cased in the caller's own
 * string, and each failure is reported through a DosStatus out-parameter carrying a DOS error
 * number. Memory calls count in paragraphs inside an arena set up by host::BootArena. The
 * disk-full case runs in a forked child, so its file-size limit and ignored signal stay out of the
 * test process.
 */
#include "dos/dos_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "host/memory_arena.h"
#include "tests/support/temporary_folder.h"

namespace {

using testing_support::TestFolder;

TEST(FileServices, NamesAreUpperCasedInPlace) {
  TestFolder folder;
  std::string name = "racod.ovl";
  dos::DosStatus status = 99;
  // Status starts at 99, so the check proves FileCreate wrote 0 rather than leaving it untouched.
  const std::uint16_t handle = dos::FileCreate(name, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, "RACOD.OVL");
  dos::FileClose(handle, status);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "RACOD.OVL"));

  std::string from = "racod.ovl", to = "old.ovl";
  dos::FileRename(from, to, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(to, "OLD.OVL");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "OLD.OVL"));
}

TEST(FileServices, StandardHandlesAreNeverClosed) {
  // Handles 0 to 4 are the DOS standard handles; closing any of them reports success.
  for (std::uint16_t handle = 0; handle <= 4; ++handle) {
    dos::DosStatus status = 99;
    dos::FileClose(handle, status);
    EXPECT_EQ(status, 0) << handle;
  }
  // Handle 1 still works after its "close".
  dos::DosStatus status = 99;
  EXPECT_EQ(dos::FileWrite(1, "", 0, status), 0);
  EXPECT_EQ(status, 0);
  // F_GETFD gives -1 only for a closed descriptor, so host descriptors 1 and 2 are still open.
  EXPECT_NE(::fcntl(1, F_GETFD), -1);
  EXPECT_NE(::fcntl(2, F_GETFD), -1);
}

TEST(FileServices, FailureResults) {
  TestFolder folder;
  dos::DosStatus status = 0;
  std::string missing = "missing.lib";
  // A missing file gives kNoHandle with status 2.
  EXPECT_EQ(dos::FileOpen(missing, 0, status), dos::kNoHandle);
  EXPECT_EQ(status, 2);
  char buffer[4];
  // Handle 15 was never opened: read, write and date/time all give status 6, the transfers return
  // 0 bytes, and the date and time out-parameters are set to 0.
  EXPECT_EQ(dos::FileRead(15, buffer, 4, status), 0);
  EXPECT_EQ(status, 6);
  EXPECT_EQ(dos::FileWrite(15, buffer, 4, status), 0);
  EXPECT_EQ(status, 6);
  std::uint16_t date = 1, time = 1;
  dos::FileDateTime(15, date, time, status);
  EXPECT_EQ(status, 6);
  EXPECT_EQ(date, 0);
  EXPECT_EQ(time, 0);
  dos::FileDelete(missing, status);
  EXPECT_EQ(status, 2);
}

// Writing 100 bytes to a disk that accepts 40 returns 40 with status 14. The
// process's file-size limit makes the operating system stop the write.
TEST(FileServices, ShortWriteIsDiskFull) {
  TestFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit returns a short count instead of ending the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    // A soft and hard limit of 40 bytes makes the 100-byte write stop after 40.
    rlimit limit{40, 40};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string name = "full.sch";
    dos::DosStatus status = 0;
    const std::uint16_t handle = dos::FileCreate(name, 0, status);
    char bytes[100] = {};
    const std::uint16_t written = dos::FileWrite(handle, bytes, 100, status);
    ::_exit(written == 40 && status == dos::kStatusDiskFull ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child's verdict travels in its exit code: 0 only when the write returned 40 with
  // kStatusDiskFull.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(MemoryServices, StatusAndResults) {
  const std::uint16_t program = host::BootArena(0x1000, 0x2000);
  dos::DosStatus status = 0;
  EXPECT_EQ(dos::MemResize(program, 0x100, status), 0x100);
  EXPECT_EQ(status, 0);
  // With the program block resized to 0x100 paragraphs, the largest free block is 0x1000 - 0x101 -
  // 1 = 3838 paragraphs.
  const std::uint16_t largest = 0x1000 - 0x101 - 1;
  EXPECT_EQ(dos::FreeMemory(), largest);
  // An oversized allocation fails with status 8 and returns the largest size available; an
  // oversized resize does the same.
  EXPECT_EQ(dos::MemAlloc(0xF000, status), largest);
  EXPECT_EQ(status, 8);
  const std::uint16_t block = dos::MemAlloc(16, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dos::MemResize(block, 0xF000, status), largest);
  EXPECT_EQ(status, 8);
  dos::MemFree(block, status);
  EXPECT_EQ(status, 0);
  // Freeing the same block a second time gives status 9.
  dos::MemFree(block, status);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(dos::FreeMemory(), largest);  // the probe leaves nothing behind
}

TEST(MemoryServices, FreeMemoryWhenEverythingFits) {
  // A machine with more than 65,280 free paragraphs cannot exist below
  // 640 KiB, so the probe always fails there; the full megabyte shows the
  // other branch.
  host::BootArena(0x0000, 0xFFFF);
  dos::DosStatus status = 0;
  dos::MemResize(1, 1, status);
  ASSERT_EQ(status, 0);
  // The answer is capped at 65280 even though more paragraphs are free.
  EXPECT_EQ(dos::FreeMemory(), 65280);
  EXPECT_EQ(host::ArenaLargestFree(), 0xFFFF - 3);  // and it was given back
}

}  // namespace
