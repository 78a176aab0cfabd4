#include "ui/prompt_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ui/driver_calls.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"

namespace ui {
namespace {

using drivers::DriverFunction;

constexpr std::string_view kMacroMark = "<macro>";
constexpr std::uint16_t kWholeRange = 0x3FFF;
constexpr std::uint8_t kEndedByEnter = 0x0D;
constexpr std::uint8_t kEndedByEsc = 0x1B;
constexpr std::uint8_t kEditingLimit = kTextCapacity + 1;  // with the cursor

std::uint16_t W(int value) { return static_cast<std::uint16_t>(value); }

void DrawTextAt(std::string_view text, int x, int y) {
  const CountedText counted(text);
  CallDriverArgs(DriverFunction::kDrawText, {Pointer(counted.Data()), Word(x), Word(y)});
}

// One prompt on the prompt line: drawn as soon as screen output is visible
// (a macro may end while the user answers), the drawing state given back at
// the end only when it was taken.
class PromptSession {
 public:
  PromptSession(std::string_view prompt, PromptDrawing drawing)
      : prompt_(prompt), drawing_(drawing), capturing_(MacroCapturing()) {
    field_x_ = 8 * static_cast<int>(prompt.size()) + 4 + (capturing_ ? kMacroMarkWidth : 0);
  }
  PromptSession(const PromptSession&) = delete;
  PromptSession& operator=(const PromptSession&) = delete;
  ~PromptSession() {
    if (prepared_) CallDriver(DriverFunction::kRestoreDrawState);
  }

  // Draws the prompt when it may be drawn and is not yet; true when the
  // prompt line is ready for more drawing.
  bool Ready() {
    if (prepared_) return true;
    if (drawing_ == PromptDrawing::kWhenVisible && !ScreenOutputVisible()) return false;
    prepared_ = true;
    PreparePromptLine();
    CallDriver(DriverFunction::kMoveTo, {0, kPromptBaseline});
    CallDriver(DriverFunction::kSetColor, {Ui().ColourTable[kPromptColourIndex]});
    int x = 0;
    if (capturing_) {
      DrawTextAt(kMacroMark, 0, kPromptBaseline);
      x = kMacroMarkWidth;
    }
    DrawTextAt(prompt_, x, kPromptBaseline);
    return true;
  }

  // The field: its last characters when it is longer than the room, the
  // first of them shown as the hidden-text sign.
  void DrawField(const TextBuffer& buffer) {
    if (!Ready()) return;
    ClearField();
    const int room = std::max((static_cast<int>(Ui().ScreenMaxX) - field_x_) / 8 - 2, 1);
    std::string_view shown = buffer.Text();
    if (static_cast<int>(shown.size()) <= room) {
      DrawTextAt(shown, field_x_, kPromptBaseline);
      return;
    }
    std::string visible(shown.substr(shown.size() - static_cast<std::size_t>(room)));
    visible[0] = static_cast<char>(kTextCursor);
    DrawTextAt(visible, field_x_, kPromptBaseline);
  }

  void ClearField() {
    if (!Ready()) return;
    CallDriver(DriverFunction::kClearRect, {W(field_x_), 0, Ui().ScreenMaxX, W(kPromptBaseline)});
  }

 private:
  std::string_view prompt_;
  PromptDrawing drawing_;
  bool capturing_;
  bool prepared_ = false;
  int field_x_ = 0;
};

void Edit(PromptSession& session, TextBuffer& buffer) {
  std::uint8_t& length = buffer.bytes[0];
  buffer.bytes[length + 1u] = kTextCursor;
  ++length;
  session.DrawField(buffer);
  for (;;) {
    const KeyCode key = GetKeyRaw();
    if (key == kKeyEnter || key == kKeyEsc) {
      --length;  // the cursor
      if (key == kKeyEsc) {
        length = 0;
        buffer.bytes[1] = kEndedByEsc;
        session.ClearField();
      } else if (length == 0) {
        buffer.bytes[1] = kEndedByEnter;
      } else {
        session.DrawField(buffer);
      }
      return;
    }
    if (key >= 0x20 && key <= 0x7E) {
      if (length >= kEditingLimit) {
        ErrorBell(BellPause::kNone);
        continue;
      }
      buffer.bytes[length] = static_cast<std::uint8_t>(key);
      buffer.bytes[length + 1u] = kTextCursor;
      ++length;
    } else if (key == kKeyBackspace) {
      if (length <= 1) continue;
      --length;
      buffer.bytes[length] = kTextCursor;
    } else if (key >= kKeyCursorDown && key <= kKeyCursorUp) {
      continue;
    } else {
      ErrorBell(BellPause::kNone);
      continue;
    }
    session.DrawField(buffer);
  }
}

}  // namespace

CountedText::CountedText(std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  bytes[0] = static_cast<std::uint8_t>(length);
  if (length > 0) std::memcpy(bytes.data() + 1, text.data(), length);
}

void TextBuffer::Assign(std::string_view text) {
  const std::size_t length = std::min(text.size(), kTextCapacity);
  bytes.fill(0);
  bytes[0] = static_cast<std::uint8_t>(length);
  if (length > 0) std::memcpy(bytes.data() + 1, text.data(), length);
}

bool ScreenOutputVisible() { return Input().ShowDuringMacro || !MacroPlaying(); }

int PromptLineRight() {
  const int max_x = Ui().ScreenMaxX;
  const InteractionProfile& profile = Ui().profile;
  const bool room = profile.coordinate_room == CoordinateRoom::kAlways || Ui().options.XYDisplay;
  return room ? max_x - profile.coordinate_width : max_x;
}

void PreparePromptLine() {
  CallDriver(DriverFunction::kSaveDrawState);
  CallDriver(DriverFunction::kSetScale, {1});
  CallDriver(DriverFunction::kSetViewportOrigin, {0, 0});
  CallDriver(DriverFunction::kSetWindow, {0, 0, W(PromptLineRight()), W(kPromptLineBottom)});
  CallDriver(DriverFunction::kClearRect, {0, 0, kWholeRange, kWholeRange});
}

void ShowPrompt(std::string_view message, PromptDrawing drawing) {
  PromptSession session(message, drawing);
  session.Ready();
}

void ClearPrompt(PromptDrawing drawing) { ShowPrompt({}, drawing); }

void EditText(std::string_view prompt, TextBuffer& buffer) {
  if (buffer.bytes[0] > kTextCapacity) buffer.bytes[0] = kTextCapacity;
  PromptSession session(prompt, PromptDrawing::kWhenVisible);
  session.Ready();
  Edit(session, buffer);
}

void AskText(std::string_view prompt, TextBuffer& buffer) {
  buffer.Assign({});
  EditText(prompt, buffer);
}

}  // namespace ui
