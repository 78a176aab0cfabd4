// The host's printer: handle 4 and the printer device names write to the
// file or command that RACOD_PRINTER names.
#include "host/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/dos_files.h"
#include "tests/support/temporary_folder.h"

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  // Closing all files and removing the setting keeps handle 4 and the printer target from reaching
  // the next test.
  void TearDown() override {
    host::CloseAllFiles();
    ::unsetenv("RACOD_PRINTER");
  }
  // Checks that the whole text is written without a DOS error.
  void Print(std::uint16_t handle, std::string_view text) {
    host::DosError error = host::DosError::kNone;
    EXPECT_EQ(host::DosWrite(handle, text.data(), text.size(), error), text.size());
    EXPECT_EQ(error, host::DosError::kNone);
  }
  testing_support::TemporaryFolder folder;
};

TEST_F(PrinterTest, HandleFourAppendsToThePrinterFile) {
  const auto file = folder.path() / "out.prn";
  ::setenv("RACOD_PRINTER", file.c_str(), 1);
  Print(4, "first\r\n");
  // Each release ends a print job; the second job is appended, so the file holds both.
  host::ReleaseStandardPrinter();
  Print(4, "second\r\n");
  host::ReleaseStandardPrinter();
  EXPECT_EQ(testing_support::FileText(file), "first\r\nsecond\r\n");
}

TEST_F(PrinterTest, APipeFeedsTheCommand) {
  const auto file = folder.path() / "piped.txt";
  ::setenv("RACOD_PRINTER", ("|cat > '" + file.string() + "'").c_str(), 1);
  Print(4, "to the spooler");
  host::ReleaseStandardPrinter();  // waits for the command
  // Read only after the release, once the command has written its file.
  EXPECT_EQ(testing_support::FileText(file), "to the spooler");
}

TEST_F(PrinterTest, DeviceNamesOpenThePrinter) {
  // LPT, LPT1, LPT2 and PRN count in any case, with or without a colon; LPT4, a name with an
  // extension, and longer names do not.
  for (const char* name : {"LPT:", "lpt1", "PRN", "Prn:", "LPT2:"}) {
    EXPECT_TRUE(host::IsPrinterDevice(name)) << name;
  }
  for (const char* name : {"LPT4", "PRINTER", "LPT1.TXT", "XPRN"}) {
    EXPECT_FALSE(host::IsPrinterDevice(name)) << name;
  }
  const auto file = folder.path() / "device.prn";
  ::setenv("RACOD_PRINTER", file.c_str(), 1);
  host::DosError error = host::DosError::kNone;
  // Creating a printer device name gives a handle that writes to RACOD_PRINTER's target, and the
  // file is read only after the handle is closed.
  const std::uint16_t handle = host::DosCreate("LPT:", 0, error);
  ASSERT_EQ(error, host::DosError::kNone);
  Print(handle, "listing");
  host::DosClose(handle, error);
  EXPECT_EQ(error, host::DosError::kNone);
  EXPECT_EQ(testing_support::FileText(file), "listing");
}

TEST_F(PrinterTest, AnUnwritablePrinterIsADosError) {
  ::setenv("RACOD_PRINTER", (folder.path() / "no" / "such" / "dir.prn").c_str(), 1);
  host::DosError error = host::DosError::kNone;
  // A printer file in a folder that does not exist shows up as a DOS error in the out-parameter.
  host::DosWrite(4, "x", 1, error);
  EXPECT_NE(error, host::DosError::kNone);
}

}  // namespace
