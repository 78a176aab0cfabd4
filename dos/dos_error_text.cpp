/*
 * Maps a DOS error number to its fixed-width text and writes the report line to handle 1 through
 * the host directly, apart from the console channel table and its status bytes.
 */
#include "dos/dos_error_text.h"

#include "host/dos_files.h"
#include "dos/number_format.h"

namespace dos {

const std::array<std::string_view, 19> DosErrorTexts = {
    " ***Unknown Error***", "Invalid Function    ", "File Not Found      ",
    "Path Not Found      ", "No Handles Left     ", "Access Denied       ",
    "Invalid Handle      ", "Bad Control Block   ", "Memory Limit        ",
    "Bad Memory Address  ", "Bad Environment     ", "Bad Format          ",
    "Bad Access Code     ", "Bad Data            ", "Disk Is Full        ",
    "Bad Drive Specified ", "Current Dir Remove  ", "Not Same Device     ",
    "No More Files       ",
};

std::string_view DosErrorText(std::uint8_t code) {
  // Numbers 19 and up fall back to entry 0, so code 31 prints " ***Unknown Error***".
  return DosErrorTexts[code < DosErrorTexts.size() ? code : 0];
}

namespace {

void PutChar(char c) {
  host::DosError error;
  // A failed write is ignored; the report has no other place to go.
  host::DosWrite(1, &c, 1, error);
}

void PutText(std::string_view text) {
  for (char c : text) PutChar(c);
}

}  // namespace

void PrintDosError(std::uint8_t code) {
  if (code == 0) return;
  PutText("\r\nMSDOS Error #");
  PutText(FormatByte3(code));
  PutText(DosErrorText(code));
  PutText("\r\n");
}

}  // namespace dos
