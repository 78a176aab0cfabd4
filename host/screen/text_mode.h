// The 80 x 25 text modes of the video BIOS and its teletype.
//
// Modes 2 and 3 are colour text at segment B800h, mode 7 monochrome text at
// B000h: 25 rows of 80 cells, each a character byte and an attribute byte,
// in the emulated memory where programs may also write them directly. The
// picture is 640 x 350 (8 x 14 cells in our own font). The machine starts in
// mode 3.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::uint16_t kMonochromeTextSegment = 0xB000;
inline constexpr std::uint8_t kBlankAttribute = 0x07;  // light grey on black

// Registers modes 2, 3 and 7 with the video BIOS mode switch. Setting one
// clears its page to blanks in attribute 07h, puts the cursor home and shows
// the text screen.
void RegisterTextModes();

// Whether the screen shows one of the text modes now.
bool TextModeActive();

// The 4000 bytes of the page the active text mode shows (the colour page
// when no text mode is active).
std::uint8_t* TextPage();

// The BIOS cursor: a steady underline in the cell's foreground colour on
// rows 11-12 of the cell, unless hidden.
struct TextCursor {
  int row = 0;
  int column = 0;
  bool visible = true;
};
TextCursor GetTextCursor();
// Clamped to the screen.
void SetTextCursor(int row, int column);
void ShowTextCursor(bool visible);

// The BIOS teletype: writes a character at the cursor (keeping the cell's
// attribute) and advances. Carriage return goes to column 0, line feed to
// the next row, backspace one column left (erasing nothing), bell rings the
// bell; past column 79 the line wraps, and below row 24 the screen scrolls
// up one line, the new line taking the attribute of the cell under the
// cursor. Writes to the colour page when no text mode is active.
void TeletypeOutput(char character);

// What the console shows of bytes written to DOS handle 1: the teletype,
// with tabs expanded to the next multiple of 8 columns as DOS does, while a
// text mode is on screen; nothing while graphics are.
void EchoConsoleBytes(const void* bytes, std::size_t count);

// The 16 text colours (0x00RRGGBB) of attribute nibbles 0-F.
std::uint32_t TextColour(std::uint8_t index);

}  // namespace host
