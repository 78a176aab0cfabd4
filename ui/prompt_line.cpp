/*
 * Draws the prompt line and runs its line editor. A PromptSession draws its prompt lazily, on the
 * first Ready call made while output may be drawn; PreparePromptLine saves the driver's drawing
 * state, and the session's destructor restores it, so each prompt or edit lives inside one
 * session's lifetime. Edit keeps the text cursor 7Fh as an extra last character in the buffer and
 * redraws the field after each accepted key. ShowCoordinateStrip saves and restores the state
 * itself, outside any session.
 */
#include "ui/prompt_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"

namespace ui {
namespace {

constexpr std::string_view kMacroMark = "<macro>";
// The far corner for clearing the prompt line, beyond any window edge set here.
constexpr std::int16_t kWholeRange = 0x3FFF;
constexpr std::uint8_t kEndedByEnter = 0x0D;
constexpr std::uint8_t kEndedByEsc = 0x1B;
// The length counts the cursor while editing, so 126 means 125 real characters.
constexpr std::uint8_t kEditingLimit = kTextCapacity + 1;  // with the cursor

void DrawTextAt(std::string_view text, int x, int y) {
  CurrentPainter().DrawText(text, Wrap16(x), Wrap16(y));
}

// One prompt on the prompt line: drawn as soon as screen output is visible
// (a macro may end while the user answers), the drawing state given back at
// the end only when it was taken.
class PromptSession {
 public:
  PromptSession(std::string_view prompt, PromptDrawing drawing)
      : prompt_(prompt), drawing_(drawing), capturing_(MacroCapturing()) {
    // Eight pixels per prompt character plus a 4-pixel gap, after the macro mark when capturing;
    // e.g. a 5-character prompt gives 44, or 104 while capturing.
    field_x_ = 8 * static_cast<int>(prompt.size()) + 4 + (capturing_ ? kMacroMarkWidth : 0);
  }
  PromptSession(const PromptSession&) = delete;
  PromptSession& operator=(const PromptSession&) = delete;
  ~PromptSession() {
    // Pairs the SaveDrawState in PreparePromptLine; restoring without that save would pop a state
    // never pushed.
    if (prepared_) CurrentPainter().RestoreDrawState();
  }

  // Draws the prompt when it may be drawn and is not yet; true when the
  // prompt line is ready for more drawing.
  bool Ready() {
    // The prompt is drawn at most once per session; later calls only report readiness.
    if (prepared_) return true;
    if (drawing_ == PromptDrawing::kWhenVisible && !ScreenOutputVisible()) return false;
    prepared_ = true;
    PreparePromptLine();
    const Painter painter = CurrentPainter();
    painter.MoveTo(0, kPromptBaseline);
    painter.SetColour(ColourRole::kPrompt);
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
    // Whole 8-pixel cells right of the field, less two; e.g. ScreenMaxX 639 and field_x_ 44 give
    // 595 / 8 - 2 = 72, and never fewer than 1.
    const int room = std::max((static_cast<int>(Ui().ScreenMaxX) - field_x_) / 8 - 2, 1);
    std::string_view shown = buffer.Text();
    if (static_cast<int>(shown.size()) <= room) {
      DrawTextAt(shown, field_x_, kPromptBaseline);
      return;
    }
    // The tail is kept, so while editing the cursor at the end stays in view.
    std::string visible(shown.substr(shown.size() - static_cast<std::size_t>(room)));
    visible[0] = static_cast<char>(kTextCursor);
    DrawTextAt(visible, field_x_, kPromptBaseline);
  }

  void ClearField() {
    if (!Ready()) return;
    CurrentPainter().ClearRect(Wrap16(field_x_), 0, Wrap16(Ui().ScreenMaxX), kPromptBaseline);
  }

 private:
  std::string_view prompt_;
  PromptDrawing drawing_;
  bool capturing_;
  bool prepared_ = false;
  int field_x_ = 0;
};

void Edit(PromptSession& session, TextBuffer& buffer) {
  // `length` aliases the count byte; EditText has clamped it to 125, so appending the cursor stays
  // inside the 128 bytes.
  std::uint8_t& length = buffer.bytes[0];
  buffer.bytes[length + 1u] = kTextCursor;
  ++length;
  session.DrawField(buffer);
  for (;;) {
    const KeyCode key = GetKeyRaw();
    if (key == kKeyEnter || key == kKeyEsc) {
      // The end marks overwrite bytes[1]; Esc loses the first typed character there, and an empty
      // Enter replaces the cursor byte.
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
      // The new character takes the cursor's slot and the cursor moves one on.
      buffer.bytes[length] = static_cast<std::uint8_t>(key);
      buffer.bytes[length + 1u] = kTextCursor;
      ++length;
    } else if (key == kKeyBackspace) {
      // A length of 1 is only the cursor, so there is nothing to delete.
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

void TextBuffer::Assign(std::string_view text) {
  const std::size_t length = std::min(text.size(), kTextCapacity);
  // Zero-filling leaves bytes[1] at 0 for an empty text, so Escaped stays false after Assign.
  bytes.fill(0);
  bytes[0] = static_cast<std::uint8_t>(length);
  if (length > 0) std::memcpy(bytes.data() + 1, text.data(), length);
}

bool ScreenOutputVisible() { return Input().ShowDuringMacro || !MacroPlaying(); }

int PromptLineRight() {
  const int max_x = Ui().ScreenMaxX;
  const InteractionProfile& profile = Ui().profile;
  // Room is kept for the coordinates when the profile always wants it or the XY display option is
  // on.
  const bool room = profile.coordinate_room == CoordinateRoom::kAlways || Ui().options.XYDisplay;
  return room ? max_x - profile.coordinate_width : max_x;
}

void ShowCoordinateStrip(int left, std::string_view text) {
  const int screen_max_x = Ui().ScreenMaxX;
  const Painter painter = CurrentPainter();
  painter.SaveDrawState();
  painter.SetScale(1);
  painter.SetViewportOrigin(0, 0);
  painter.SetWindow(0, 0, Wrap16(screen_max_x), kPromptLineBottom);
  painter.ClearRect(Wrap16(left), 0, 0x3FFF, 0x3FFF);
  painter.SetColour(ColourRole::kPrompt);
  painter.DrawText(text, Wrap16(left), kPromptBaseline);
  painter.RestoreDrawState();
}

// Leaves the saved state on the driver; the caller must restore it once.
void PreparePromptLine() {
  const Painter painter = CurrentPainter();
  painter.SaveDrawState();
  painter.SetScale(1);
  painter.SetViewportOrigin(0, 0);
  painter.SetWindow(0, 0, Wrap16(PromptLineRight()), kPromptLineBottom);
  painter.ClearRect(0, 0, kWholeRange, kWholeRange);
}

void ShowPrompt(std::string_view message, PromptDrawing drawing) {
  PromptSession session(message, drawing);
  // The session ends with the call, so the drawing state goes back before returning.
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
