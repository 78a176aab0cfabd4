/*
 * Tests the DOS error texts and the console and list-file output channels by capturing standard
 * output and reading back the file written. Error messages are fixed twenty-character texts framed
 * by CR LF. Numbers are written space-padded in fixed widths. A write to a channel that is not
 * open sets a nonzero status and produces no output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dos/console_channels.h"
#include "dos/dos_error_text.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"

namespace {

using testing_support::StdoutCapture;

TEST(DosErrorTexts, AllAreTwentyCharacters) {
  for (std::string_view text : dos::DosErrorTexts) EXPECT_EQ(text.size(), 20u) << text;
  // Code 14's text is padded with trailing spaces to the fixed width; codes 19 and 255 lie past
  // the table and both give the unknown-error text.
  EXPECT_EQ(dos::DosErrorText(14), "Disk Is Full        ");
  EXPECT_EQ(dos::DosErrorText(19), " ***Unknown Error***");
  EXPECT_EQ(dos::DosErrorText(255), " ***Unknown Error***");
}

TEST(PrintDosError, WritesTheExactConsoleBytes) {
  struct Case {
    std::uint8_t code;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {2, "\r\nMSDOS Error #  2File Not Found      \r\n"},
      {18, "\r\nMSDOS Error # 18No More Files       \r\n"},
      {25, "\r\nMSDOS Error # 25 ***Unknown Error***\r\n"},
      {10, "\r\nMSDOS Error # 10Bad Environment     \r\n"},
  };
  // Code 0 writes nothing; any other code writes CR LF, the code right-aligned in three columns
  // after the '#', the text with no separator, then CR LF.
  for (const Case& c : cases) {
    StdoutCapture capture;
    dos::PrintDosError(c.code);
    EXPECT_EQ(capture.Text(), c.expected) << int{c.code};
  }
}

TEST(ConsoleChannels, WriteTextLinesAndNumbers) {
  StdoutCapture capture;
  dos::WriteText(dos::kConsoleChannel, "Free:");
  dos::WriteNumber10(dos::kConsoleChannel, 40000);
  dos::WriteLine(dos::kConsoleChannel);
  dos::WriteNumber6(dos::kConsoleChannel, -5);
  // WriteNumber10 pads 40000 to ten columns; WriteNumber6 puts the sign in the first column and
  // right-aligns the digits in the other five.
  EXPECT_EQ(capture.Text(), "Free:     40000\r\n-    5");
  EXPECT_EQ(dos::Channel(dos::kConsoleChannel).status, 0);
}

TEST(ConsoleChannels, ListFileChannel) {
  testing_support::TestFolder folder;
  // Nothing open yet: the write only records a status.
  dos::Channel(dos::kListFileChannel).status = 0;
  dos::WriteText(dos::kListFileChannel, "lost");
  EXPECT_NE(dos::Channel(dos::kListFileChannel).status, 0);

  ASSERT_EQ(dos::CreateListFile("parts.lst"), 0);
  dos::WriteText(dos::kListFileChannel, "7400");
  dos::WriteLine(dos::kListFileChannel);
  dos::CloseListFile();
  // The file is read back as PARTS.LST although it was created as "parts.lst", and WriteLine ended
  // its line with CR LF.
  std::ifstream in(folder.path() / "PARTS.LST", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "7400\r\n");

  EXPECT_EQ(dos::CreateListFile("NO\\SUCH\\DIR.LST"), 2);  // "File Not Found" from DOS
}

}  // namespace
