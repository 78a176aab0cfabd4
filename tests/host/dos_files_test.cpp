/*
 * Exercises the host's DOS file layer against a temporary folder: case-insensitive names, handles
 * from kFirstFileHandle below kMaxHandles, DOS error codes on failure, rename and replace rules,
 * packed file stamps, short writes and temporary names. Each test makes its own TestFolder. The
 * full-disk test forks, so its file-size limit touches only the child process.
 */
#include "host/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "tests/support/temporary_folder.h"

namespace {

using host::DosError;
using testing_support::TestFolder;

// Reads the whole file in binary, so contents are compared byte for byte.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DosFiles, CreateWriteReopenRead) {
  TestFolder folder;
  DosError error;
  // A lower-case name is stored on disk as AMP.SCH, as the check below shows.
  const std::uint16_t handle = host::DosCreate("amp.sch", 0, error);
  ASSERT_EQ(error, DosError::kNone);
  EXPECT_GE(handle, host::kFirstFileHandle);
  EXPECT_EQ(host::DosWrite(handle, "ABCDE", 5, error), 5u);
  host::DosClose(handle, error);
  ASSERT_EQ(error, DosError::kNone);
  EXPECT_EQ(ReadAll(folder.path() / "AMP.SCH"), "ABCDE");

  // Mixed case finds the same file.
  const std::uint16_t again = host::DosOpen("Amp.Sch", host::AccessMode::kRead, error);
  ASSERT_EQ(error, DosError::kNone);
  // Zeroed so that the four bytes read form a terminated string for EXPECT_STREQ.
  char buffer[8] = {};
  EXPECT_EQ(host::DosSeek(again, 1, host::SeekOrigin::kStart, error), 1u);
  EXPECT_EQ(host::DosRead(again, buffer, sizeof buffer, error), 4u);
  EXPECT_STREQ(buffer, "BCDE");
  EXPECT_EQ(host::DosRead(again, buffer, sizeof buffer, error), 0u);  // end of file
  EXPECT_EQ(error, DosError::kNone);
}

TEST(DosFiles, FailuresCarryDosNumbers) {
  TestFolder folder;
  // The directory makes the open below fail with access denied rather than not found.
  std::filesystem::create_directory(folder.path() / "DIR");
  DosError error;
  EXPECT_EQ(host::DosOpen("MISSING.LIB", host::AccessMode::kRead, error), host::kInvalidHandle);
  EXPECT_EQ(error, DosError::kFileNotFound);
  host::DosOpen("NOWHERE\\X.LIB", host::AccessMode::kRead, error);
  EXPECT_EQ(error, DosError::kFileNotFound);
  host::DosCreate("NOWHERE\\X.LIB", 0, error);
  EXPECT_EQ(error, DosError::kFileNotFound);
  host::DosOpen("DIR", host::AccessMode::kRead, error);
  EXPECT_EQ(error, DosError::kAccessDenied);
  // Handle 12 is in range but not open, and 200 is out of range; both give kInvalidHandle.
  host::DosClose(12, error);
  EXPECT_EQ(error, DosError::kInvalidHandle);
  host::DosClose(200, error);
  EXPECT_EQ(error, DosError::kInvalidHandle);
  char byte;
  host::DosRead(7, &byte, 1, error);
  EXPECT_EQ(error, DosError::kInvalidHandle);
  host::DosDelete("MISSING.LIB", error);
  EXPECT_EQ(error, DosError::kFileNotFound);
  host::DosGetFileStamp(9, error);
  EXPECT_EQ(error, DosError::kInvalidHandle);
}

TEST(DosFiles, HandlesRunOutAtTwenty) {
  TestFolder folder;
  DosError error;
  // Fills every handle from kFirstFileHandle below kMaxHandles, so the next create must fail.
  for (int i = host::kFirstFileHandle; i < host::kMaxHandles; ++i) {
    host::DosCreate("F" + std::to_string(i), 0, error);
    ASSERT_EQ(error, DosError::kNone) << i;
  }
  EXPECT_EQ(host::DosCreate("ONE.MORE", 0, error), host::kInvalidHandle);
  EXPECT_EQ(error, DosError::kTooManyOpenFiles);
  // A refused create leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "ONE.MORE"));
  host::DosClose(7, error);
  // Closing 7 frees that slot, and the next create takes exactly it.
  EXPECT_EQ(host::DosCreate("ONE.MORE", 0, error), 7);
}

TEST(DosFiles, RenameRefusesAnExistingTarget) {
  TestFolder folder;
  std::ofstream(folder.path() / "A.SCH") << "a";
  std::ofstream(folder.path() / "B.SCH") << "b";
  DosError error;
  // The source is matched regardless of case; an existing target is refused and keeps its
  // contents.
  host::DosRename("a.sch", "B.SCH", error);
  EXPECT_EQ(error, DosError::kAccessDenied);
  EXPECT_EQ(ReadAll(folder.path() / "B.SCH"), "b");
  host::DosRename("A.SCH", "A.BAK", error);
  EXPECT_EQ(error, DosError::kNone);
  EXPECT_EQ(ReadAll(folder.path() / "A.BAK"), "a");
  // A.SCH is gone after the rename, so renaming it again reports not found.
  host::DosRename("A.SCH", "C.SCH", error);
  EXPECT_EQ(error, DosError::kFileNotFound);
}

TEST(DosFiles, FileStampIsPackedDosDateAndTime) {
  TestFolder folder;
  const auto path = folder.path() / "T.SCH";
  std::ofstream(path) << "t";
  // Builds 17 June 1991 13:45:31 in local time; tm_mon counts from 0, and tm_isdst -1 lets mktime
  // decide summer time.
  std::tm when{};
  when.tm_year = 1991 - 1900;
  when.tm_mon = 5;  // June
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  when.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&when);
  const auto since = std::chrono::system_clock::from_time_t(seconds);
  // Shifts the file clock by the same offset from now, since the file clock and system_clock may
  // have different epochs.
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() +
                (since - std::chrono::system_clock::now()));
  DosError error;
  const std::uint16_t handle = host::DosOpen("T.SCH", host::AccessMode::kRead, error);
  const host::DosFileStamp stamp = host::DosGetFileStamp(handle, error);
  ASSERT_EQ(error, DosError::kNone);
  // The date packs year-1980 from bit 9 up, the month in bits 5-8 and the day in bits 0-4: 11<<9 |
  // 6<<5 | 17 = 5841.
  EXPECT_EQ(stamp.date, ((1991 - 1980) << 9) | (6 << 5) | 17);
  // Shifting out the low five bits drops the seconds field, leaving hours<<6 | minutes.
  EXPECT_EQ(stamp.time >> 5, (13 << 6) | 45);  // seconds may round by the clock conversion
}

// A write to a disk that holds only part of it stores what fits and returns
// that count. The file-size limit of the process plays the full disk: it is
// the operating system itself that cuts the write short.
TEST(DosFiles, ShortWriteOnAFullDiskReturnsTheBytesStored) {
  TestFolder folder;
  // The limit and the ignored signal apply only in the forked child, so the test process keeps its
  // own settings.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ turns a write past the limit into a short write instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{40, 40};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    DosError error;
    const std::uint16_t handle = host::DosCreate("FULL.SCH", 0, error);
    char bytes[100];
    std::fill(std::begin(bytes), std::end(bytes), 'x');
    // 100 bytes against a 40-byte limit store 40 with no error; the next write stores 0, also
    // without an error.
    const std::size_t first = host::DosWrite(handle, bytes, 100, error);
    const bool first_ok = first == 40 && error == DosError::kNone;
    const std::size_t second = host::DosWrite(handle, bytes, 10, error);
    const bool second_ok = second == 0 && error == DosError::kNone;
    ::_exit(first_ok && second_ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child reports through its exit status, and the parent checks the size on disk.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "FULL.SCH"), 40u);
}

TEST(DosFiles, StandardDevicesNeedNoFile) {
  DosError error;
  EXPECT_EQ(host::DosWrite(4, "printer", 7, error), 7u);  // printer swallows output
  EXPECT_EQ(error, DosError::kNone);
  // Closing handle 2 also succeeds with no file behind it.
  host::DosClose(2, error);
  EXPECT_EQ(error, DosError::kNone);
}

}  // namespace

namespace {

// Files being written get names nobody else has, in the folder asked for;
// the replacement takes an existing name in one step.
TEST(DosFiles, TemporaryFilesAndReplacement) {
  TestFolder folder;
  std::filesystem::create_directory(folder.path() / "Racod");
  DosError error;
  std::string first_name;
  const std::uint16_t first = host::DosCreateTemporary("RACOD\\", first_name, error);
  ASSERT_EQ(error, DosError::kNone);
  std::string second_name;
  const std::uint16_t second = host::DosCreateTemporary("RACOD\\", second_name, error);
  ASSERT_EQ(error, DosError::kNone);
  EXPECT_NE(first_name, second_name);
  EXPECT_TRUE(first_name.starts_with("RACOD\\") && first_name.ends_with(".$$$")) << first_name;
  // The six-character prefix, an eight-character name and .$$$.
  EXPECT_EQ(first_name.size(), 6u + 8 + 4);
  EXPECT_EQ(host::DosWrite(first, "new", 3, error), 3u);
  host::DosClose(first, error);
  host::DosClose(second, error);

  std::ofstream(folder.path() / "Racod" / "alu.sch") << "old";
  // Replace overwrites the existing lower-case alu.sch and removes the temporary name.
  host::DosReplace(first_name, "RACOD\\ALU.SCH", error);
  ASSERT_EQ(error, DosError::kNone);
  EXPECT_EQ(ReadAll(folder.path() / "Racod" / "alu.sch"), "new");
  EXPECT_FALSE(host::DosFileExists(first_name));

  // A missing folder fails as a create there does.
  EXPECT_EQ(host::DosCreateTemporary("NOSUCH\\", first_name, error), host::kInvalidHandle);
  // The error from the temporary create is compared with that of an ordinary create in the same
  // missing folder.
  DosError create_error;
  host::DosCreate("NOSUCH\\A.SCH", 0, create_error);
  EXPECT_EQ(error, create_error);
  EXPECT_NE(error, DosError::kNone);
}

}  // namespace
