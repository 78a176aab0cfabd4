// The prompt line: the top 10 pixel rows of the screen, where messages,
// questions and typed answers appear, and the line editor for answers.
//
// Nothing is drawn while a macro plays with screen output off
// (ScreenOutputVisible false); the editor still reads its keys and gives the
// same results.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ui {

inline constexpr std::size_t kTextCapacity = 125;
inline constexpr std::uint8_t kTextCursor = 0x7F;  // also the hidden-text sign
inline constexpr int kPromptBaseline = 7;
inline constexpr int kPromptLineBottom = 9;
inline constexpr int kMacroMarkWidth = 60;  // "<macro>" and its gap

// A counted text of at most 125 characters: the length byte, then the
// characters. While it is edited it holds one more character, the text
// cursor 7Fh. After an entry that ended with an empty text, the byte after
// the length tells how it ended: 0Dh for Enter, 1Bh for Esc.
struct TextBuffer {
  std::array<std::uint8_t, 128> bytes{};

  std::uint8_t Length() const { return bytes[0]; }
  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]};
  }
  // Empty and ended with Esc.
  bool Escaped() const { return bytes[0] == 0 && bytes[1] == 0x1B; }
  // Replaces the contents; longer texts are cut to 125 characters.
  void Assign(std::string_view text);
};

// Whether prompts, menus and boxes are drawn now: screen output during
// macros is on, or no macro plays.
bool ScreenOutputVisible();

enum class PromptDrawing : std::uint8_t { kWhenVisible, kAlways };

// Clears the prompt line and shows the message ("<macro>" first while a
// macro is being captured).
void ShowPrompt(std::string_view message, PromptDrawing drawing = PromptDrawing::kWhenVisible);
// The prompt line cleared; "<macro>" stays while capturing.
void ClearPrompt(PromptDrawing drawing = PromptDrawing::kWhenVisible);

// Shows the prompt and lets the user edit the buffer's contents until Enter
// or Esc. Typed characters 20h-7Eh go before the cursor (the bell when 125
// are there), Backspace removes one, cursor codes are ignored, every other
// key rings the bell. Esc empties the buffer.
void EditText(std::string_view prompt, TextBuffer& buffer);
// EditText on an emptied buffer.
void AskText(std::string_view prompt, TextBuffer& buffer);

// Saves the driver's drawing state and sets it up for the prompt line: scale
// 1, origin 0, the window over the prompt line (ending before the coordinate
// display when there is one), cleared.
void PreparePromptLine();
// The coordinate display: the top strip from pixel `left` to the screen's
// right edge cleared and the text written there in the prompt line's
// colour; the drawing state is kept.
void ShowCoordinateStrip(int left, std::string_view text);
// Where the prompt line's text window ends, in pixels.
int PromptLineRight();

}  // namespace ui
