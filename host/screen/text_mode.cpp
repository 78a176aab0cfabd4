/*
 * Emulates the 80 x 25 text modes on the emulated memory. Activating a mode blanks its page and
 * installs RenderText and TextGeneration as the video output, so the picture is always drawn from
 * the page bytes. A single TextScreen records the mode shown, the cursor and a change counter.
 * Programs may write the page without calling in here, so TextGeneration hashes the whole page and
 * the cursor each time it is asked and bumps the counter when the hash moves. The teletype and
 * console echo write through TextPage, which falls back to the colour page.
 */
#include "host/screen/text_mode.h"

#include <algorithm>
#include <array>

#include "host/machine.h"
#include "host/memory_arena.h"
#include "host/screen/text_font.h"
#include "host/video_output.h"

namespace host {
namespace {

// 80 * 25 cells of two bytes each: 4000 bytes.
constexpr int kPageBytes = kTextColumns * kTextRows * 2;
constexpr int kPictureWidth = kTextColumns * kGlyphWidth;   // 640
constexpr int kPictureHeight = kTextRows * kGlyphHeight;    // 350
// Rows 11 and 12 of the 14 glyph rows; the underline shares the cursor's lower row.
constexpr int kCursorTopRow = 11;
constexpr int kCursorBottomRow = 12;
constexpr int kUnderlineRow = 12;

constexpr std::array<std::uint32_t, 16> kTextColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::uint32_t kMonoBlack = 0x000000;
constexpr std::uint32_t kMonoNormal = 0xAAAAAA;
constexpr std::uint32_t kMonoBright = 0xFFFFFF;

struct TextScreen {
  std::uint8_t mode = 0;  // 2, 3 or 7 while a text mode is on screen
  TextCursor cursor;
  // The picture's generation: bumped when the page, the cursor or the mode
  // differ from what was last looked at. Programs write the page directly,
  // so the only way to know is to look.
  std::uint64_t generation = 1;
  // Starts at 0, so the first TextGeneration call bumps the generation from 1 to 2 unless the
  // first hash happens to be 0.
  std::uint64_t last_fingerprint = 0;
};

TextScreen& Screen() {
  static TextScreen screen;
  return screen;
}

bool IsTextMode(std::uint8_t mode) { return mode == 2 || mode == 3 || mode == 7; }

// Any mode other than 7, including 0 before any mode was set, maps to the colour segment.
std::uint8_t* PageOfMode(std::uint8_t mode) {
  return ArenaAddress(mode == 7 ? kMonochromeTextSegment : kColourTextSegment);
}

// How one cell looks: the two colours and whether it is underlined.
struct CellLook {
  std::uint32_t foreground;
  std::uint32_t background;
  bool underline;
};

// The low nibble picks the foreground and the high nibble the background, so attribute 1Eh draws
// kTextColours[0xE] on kTextColours[1], and with bit 7 set the background index runs 8 to 15.
CellLook ColourLook(std::uint8_t attribute) {
  // Bit 7 selects a bright background rather than blinking.
  return {kTextColours[attribute & 0x0F], kTextColours[attribute >> 4], false};
}

// The 77h mask drops the intensity bit and bit 7. So 00h, 08h, 80h and 88h are invisible; 70h and
// F0h draw black on normal or bright; everything else draws normal or bright on black, underlined
// when the low three bits are 001, as in 09h.
CellLook MonochromeLook(std::uint8_t attribute) {
  const bool bright = (attribute & 0x08) != 0;
  const std::uint32_t background = (attribute & 0x80) != 0 ? kMonoBright : kMonoBlack;
  switch (attribute & 0x77) {
    case 0x00:
      return {background, background, false};  // invisible
    case 0x70:
      return {kMonoBlack, (attribute & 0x80) != 0 ? kMonoBright : kMonoNormal, false};
    default:
      break;
  }
  const std::uint32_t foreground = bright ? kMonoBright : kMonoNormal;
  return {foreground, kMonoBlack, (attribute & 0x07) == 0x01};
}

// Rebuilds the whole 640 x 350 frame on each call. Bit 7 of a glyph row lands on the cell's left
// pixel through 0x80 >> x. The underline and the cursor force their rows to all ones, so they take
// the cell's foreground colour.
void RenderText(void* /*context*/, Frame& frame) {
  const TextScreen& screen = Screen();
  frame.width = kPictureWidth;
  frame.height = kPictureHeight;
  frame.pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  const std::uint8_t* page = PageOfMode(screen.mode);
  const bool monochrome = screen.mode == 7;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      // Byte offset of the cell: row 1, column 2 gives (80 + 2) * 2 = 164, with the character at
      // 164 and the attribute at 165.
      const std::size_t cell = static_cast<std::size_t>(row * kTextColumns + column) * 2;
      const Glyph& glyph = GlyphOf(page[cell]);
      const CellLook look = monochrome ? MonochromeLook(page[cell + 1]) : ColourLook(page[cell + 1]);
      const bool cursor_here = screen.cursor.visible && screen.cursor.row == row &&
                               screen.cursor.column == column;
      for (int y = 0; y < kGlyphHeight; ++y) {
        std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        if (look.underline && y == kUnderlineRow) bits = 0xFF;
        if (cursor_here && y >= kCursorTopRow && y <= kCursorBottomRow) bits = 0xFF;
        std::uint32_t* out =
            &frame.pixels[static_cast<std::size_t>(row * kGlyphHeight + y) * kPictureWidth +
                          static_cast<std::size_t>(column * kGlyphWidth)];
        for (int x = 0; x < kGlyphWidth; ++x) {
          out[x] = (bits & (0x80 >> x)) != 0 ? look.foreground : look.background;
        }
      }
    }
  }
}

// The mode is mixed in because modes 2 and 3 share one page. After switching between them, the
// page and the cursor end up the same, and only the mode byte changes the hash.
std::uint64_t Fingerprint(const TextScreen& screen) {
  // FNV-1a over the page and the cursor.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  };
  const std::uint8_t* page = PageOfMode(screen.mode);
  for (int i = 0; i < kPageBytes; ++i) mix(page[i]);
  mix(screen.mode);
  mix(static_cast<std::uint8_t>(screen.cursor.row));
  mix(static_cast<std::uint8_t>(screen.cursor.column));
  mix(screen.cursor.visible ? 1 : 0);
  return hash;
}

// Each call hashes all 4000 page bytes. That is the only way changes made by direct writes to the
// page are noticed.
std::uint64_t TextGeneration(void* /*context*/) {
  TextScreen& screen = Screen();
  const std::uint64_t fingerprint = Fingerprint(screen);
  if (fingerprint != screen.last_fingerprint) {
    screen.last_fingerprint = fingerprint;
    ++screen.generation;
  }
  return screen.generation;
}

// The cursor goes home and becomes visible, and every cell becomes a space in attribute 07h before
// the output is switched, so the first render shows a blank page.
void ActivateTextMode(std::uint8_t mode) {
  TextScreen& screen = Screen();
  screen.mode = mode;
  screen.cursor = TextCursor{};
  std::uint8_t* page = PageOfMode(mode);
  for (int i = 0; i < kPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = kBlankAttribute;
  }
  SetVideoOutput({nullptr, RenderText, TextGeneration});
}

// Moving the page up one row is safe with std::copy because the destination starts before the
// source. The freed last row gets spaces in the given attribute.
void ScrollUp(std::uint8_t* page, std::uint8_t fill_attribute) {
  constexpr int kRowBytes = kTextColumns * 2;
  std::copy(page + kRowBytes, page + kPageBytes, page);
  for (int i = kPageBytes - kRowBytes; i < kPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = fill_attribute;
  }
}

}  // namespace

void RegisterTextModes() {
  for (std::uint8_t mode : {std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{7}}) {
    RegisterVideoMode(mode, ActivateTextMode);
  }
}

// All three must agree. When the video mode or the installed output changes elsewhere, this turns
// false even though Screen().mode still holds 2, 3 or 7.
bool TextModeActive() {
  return IsTextMode(Screen().mode) && IsTextMode(GetVideoMode()) &&
         CurrentVideoOutput().render == RenderText;
}

std::uint8_t* TextPage() {
  return PageOfMode(TextModeActive() ? Screen().mode : std::uint8_t{3});
}

TextCursor GetTextCursor() { return Screen().cursor; }

// For example, (30, -5) becomes row 24, column 0.
void SetTextCursor(int row, int column) {
  Screen().cursor.row = std::clamp(row, 0, kTextRows - 1);
  Screen().cursor.column = std::clamp(column, 0, kTextColumns - 1);
}

void ShowTextCursor(bool visible) { Screen().cursor.visible = visible; }

// Only the character byte is written and the cell keeps its attribute. The shared cursor moves
// even when no text mode is active and the fallback colour page is written.
void TeletypeOutput(char character) {
  TextCursor& cursor = Screen().cursor;
  std::uint8_t* page = TextPage();
  switch (character) {
    case '\r':
      cursor.column = 0;
      return;
    case '\n':
      break;
    case '\b':
      if (cursor.column > 0) --cursor.column;
      return;
    case '\a':
      RingBell();
      return;
    default:
      page[static_cast<std::size_t>(cursor.row * kTextColumns + cursor.column) * 2] =
          static_cast<std::uint8_t>(character);
      // At column 79 the increment gives 80, so the column resets to 0 and the code falls through
      // to the new-line step.
      if (++cursor.column < kTextColumns) return;
      cursor.column = 0;
      break;
  }
  // A new line: down one row, or scroll when already on the last.
  if (cursor.row < kTextRows - 1) {
    ++cursor.row;
    return;
  }
  // The attribute is read from the cell now under the cursor on row 24. After a wrap that is
  // column 0, and after a line feed it is the current column. The row stays at 24 after the
  // scroll.
  const std::uint8_t attribute =
      page[static_cast<std::size_t>(cursor.row * kTextColumns + cursor.column) * 2 + 1];
  ScrollUp(page, attribute);
}

// Echoes nothing unless a text mode is on screen. A tab always writes at least one space: from
// column 3 it fills columns 3 to 7 and stops at 8, from column 8 it goes on to 16, and from column
// 78 the wrap to column 0 ends it.
void EchoConsoleBytes(const void* bytes, std::size_t count) {
  if (!TextModeActive()) return;
  const auto* characters = static_cast<const char*>(bytes);
  for (std::size_t i = 0; i < count; ++i) {
    if (characters[i] != '\t') {
      TeletypeOutput(characters[i]);
      continue;
    }
    do {
      TeletypeOutput(' ');
    } while (GetTextCursor().column % 8 != 0);
  }
}

// The mask makes any byte a valid index: only the low nibble counts.
std::uint32_t TextColour(std::uint8_t index) { return kTextColours[index & 0x0F]; }

}  // namespace host
