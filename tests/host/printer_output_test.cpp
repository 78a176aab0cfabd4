// Whole pieces of output to the printer: appended to the file RACOD_PRINTER names, piped to a
// command after "|", PRINTER.PRN in the working directory by default.
#include "host/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

bool Print(std::string_view text) {
  return host::WriteToPrinter(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

class PrinterOutputTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("RACOD_PRINTER"); }
};

TEST_F(PrinterOutputTest, OutputIsAppendedToTheNamedFile) {
  testing_support::TemporaryFolder folder("racod-printer");
  const std::string file = (folder.path() / "out.prn").string();
  ::setenv("RACOD_PRINTER", file.c_str(), 1);
  EXPECT_TRUE(Print("first "));
  EXPECT_TRUE(Print("second"));
  EXPECT_EQ(testing_support::ReadText(file), "first second");
}

TEST_F(PrinterOutputTest, ACommandAfterABarGetsTheOutputOnItsInput) {
  testing_support::TemporaryFolder folder("racod-printer");
  const std::string file = (folder.path() / "piped.txt").string();
  const std::string command = "|cat > '" + file + "'";
  ::setenv("RACOD_PRINTER", command.c_str(), 1);
  EXPECT_TRUE(Print("through the pipe"));
  EXPECT_EQ(testing_support::ReadText(file), "through the pipe");
  // A command that reads nothing and fails: more than a pipe holds is
  // refused, and the program lives on.
  ::setenv("RACOD_PRINTER", "|exit 3", 1);
  EXPECT_FALSE(Print(std::string(1 << 20, 'x')));
}

TEST_F(PrinterOutputTest, WithoutTheSettingPrinterPrnInTheWorkingDirectoryGetsIt) {
  testing_support::WorkingFolder folder("racod-printer");
  ::unsetenv("RACOD_PRINTER");
  EXPECT_TRUE(Print("default"));
  EXPECT_EQ(testing_support::ReadText(folder.path() / "PRINTER.PRN"), "default");
  ::setenv("RACOD_PRINTER", (folder.path() / "no-such-folder" / "x").c_str(), 1);
  EXPECT_FALSE(Print("nowhere"));
}

}  // namespace
