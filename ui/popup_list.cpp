#include "ui/popup_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/command_abort.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/prompt_line.h"

namespace ui {
namespace {

constexpr std::uint8_t kBoxFrameColour = 4;  // the colour value itself
constexpr int kTitledBoxTop = 9;
constexpr int kWorkingLeft = 0, kWorkingTop = 11, kWorkingWidth = 70, kWorkingHeight = 20;

// The boxes' part of the ui context.
bool& g_box_shown = UiState().BoxShown;
bool& g_working_shown = UiState().WorkingShown;

KeyCode Upper(KeyCode key) {
  return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key;
}

// The frame of a box, with the screen under it saved; leaves the pen where
// the first line of contents goes and the prompt colour selected.
void DrawBox(int left, int top, int width, int height) {
  const Painter painter = CurrentPainter();
  painter.SaveDrawState();
  painter.SetScale(1);
  painter.SetViewportOrigin(0, 0);
  std::uint16_t max_x = 0;
  std::uint16_t max_y = 0;
  painter.GetScreenExtent(&max_x, &max_y);
  painter.SetWindow(0, 0, Wrap16(max_x), Wrap16(max_y));
  g_box_shown = true;
  const std::int16_t x1 = Wrap16(left);
  const std::int16_t y1 = Wrap16(top);
  const std::int16_t x2 = Wrap16(left + width);
  const std::int16_t y2 = Wrap16(top + height);
  painter.SaveScreenRegion(x1, y1, x2, y2);
  painter.ClearRect(x1, y1, x2, y2);
  painter.SetColourValue(kBoxFrameColour);
  painter.MoveTo(Wrap16(left + 1), Wrap16(top + 4));
  painter.DrawBusRel(Wrap16(width - 8), 0);
  painter.DrawBusRel(0, Wrap16(height - 6));
  painter.DrawBusRel(Wrap16(-(width - 8)), 0);
  painter.DrawBusRel(0, Wrap16(-(height - 6)));
  painter.MoveRel(4, 1);
  painter.SetColour(ColourRole::kPrompt);
}

void CloseBox() {
  const Painter painter = CurrentPainter();
  painter.RestoreScreenRegion();
  painter.RestoreDrawState();
  g_box_shown = false;
}

// A box given up by an abort: the screen under it is not put back, since the
// abort's message is already on the prompt line over it and the restart
// point redraws the screen; only the drawing state is given back.
void AbandonBox() {
  CurrentPainter().RestoreDrawState();
  g_box_shown = false;
}

void DrawTextDown(std::string_view text) { CurrentPainter().DrawTextRel(text, 0, 10); }

// One pop-up list on the screen: the box is drawn as soon as screen output
// is visible, and the screen under it put back when the list ends.
class ListSession {
 public:
  ListSession(const std::vector<std::string_view>& items, int width, int rows,
              std::string_view title)
      : items_(items), width_(width), rows_(rows), title_(title) {}
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;
  ~ListSession() {
    if (!drawn_) return;
    Input().MotionThreshold = saved_threshold_;
    if (abandoned_) {
      AbandonBox();
      return;
    }
    CloseBox();
    if (!title_.empty()) ClearPrompt();
  }

  // The command is being abandoned: whatever message the abort showed stays
  // on the prompt line until the next prompt replaces it.
  void Abandon() { abandoned_ = true; }

  void Show() {
    if (drawn_ || !ScreenOutputVisible()) return;
    drawn_ = true;
    saved_threshold_ = Input().MotionThreshold;
    Input().MotionThreshold = kListMotionThreshold;
    if (!title_.empty()) ShowPrompt(title_);
    top_ = title_.empty() ? 0 : kTitledBoxTop;
    DrawBox(0, top_, 8 * width_ + 14, 10 * rows_ + 10);
    DrawRows();
    InvertRow(current_ - first_);
  }

  int current() const { return current_; }

  void Up() {
    if (current_ > first_) {
      Move(current_ - 1);
    } else if (first_ > 0) {
      --first_;
      --current_;
      Redraw();
    }
  }

  void Down() {
    const int count = static_cast<int>(items_.size());
    if (current_ < first_ + rows_ - 1) {
      Move(current_ + 1);
    } else if (first_ + rows_ < count) {
      ++first_;
      ++current_;
      Redraw();
    }
  }

 private:
  void DrawRows() {
    for (int row = 0; row < rows_; ++row)
      DrawTextDown(items_[static_cast<std::size_t>(first_ + row)]);
  }

  // The bar covers the row's text cells with a pixel to spare on each side,
  // inside the frame: the text of row r has its baseline at top + 15 + 10r
  // and its cells from x = 5 to 8 * width + 4.
  void InvertRow(int row) {
    if (!drawn_) return;
    const int y = top_ + 10 * row;
    CurrentPainter().InvertRect(4, Wrap16(y + 7), Wrap16(8 * width_ + 5), Wrap16(y + 16));
  }

  void Move(int to) {
    InvertRow(current_ - first_);
    current_ = to;
    InvertRow(current_ - first_);
  }

  // The rows again after a scroll: highlight off, the text area cleared,
  // the items from the new first one, highlight on.
  void Redraw() {
    if (!drawn_) return;
    InvertRow(current_ - first_);
    const Painter painter = CurrentPainter();
    painter.ClearRect(5, Wrap16(top_ + 6), Wrap16(8 * width_ + 4), Wrap16(top_ + 5 + 10 * rows_));
    painter.MoveTo(5, Wrap16(top_ + 5));
    DrawRows();
    InvertRow(current_ - first_);
  }

  const std::vector<std::string_view>& items_;
  int width_;
  int rows_;
  std::string_view title_;
  bool drawn_ = false;
  bool abandoned_ = false;
  int top_ = 0;
  int first_ = 0;
  int current_ = 0;
  std::uint16_t saved_threshold_ = 0;
};

// The keys of a list until it gives its result.
std::uint16_t ReadChoice(ListSession& session, const std::vector<std::string_view>& items,
                         LetterSelect letters) {
  for (;;) {
    session.Show();
    const KeyCode key = GetKeyRaw();
    if (key == kKeyEnter) return static_cast<std::uint16_t>(session.current() + 1);
    if (key == kKeyEsc) return 0;
    if (key == kKeyCursorUp) {
      session.Up();
    } else if (key == kKeyCursorDown) {
      session.Down();
    } else if (key == kKeyCursorLeft || key == kKeyCursorRight) {
      // Sideways motion has no meaning in a list.
    } else if (letters == LetterSelect::kOn && key >= 0x21 && key <= 0x7E) {
      const auto match = std::find_if(items.begin(), items.end(), [&](std::string_view item) {
        return !item.empty() && Upper(static_cast<std::uint8_t>(item[0])) == Upper(key);
      });
      if (match != items.end()) return static_cast<std::uint16_t>(match - items.begin() + 1);
      ErrorBell(BellPause::kNone);
    } else {
      ErrorBell(BellPause::kNone);
    }
  }
}

std::uint16_t RunList(const std::vector<std::string_view>& items, int width, int rows,
                      LetterSelect letters, std::string_view title) {
  if (items.empty()) return 0;
  ListSession session(items, width, rows, title);
  try {
    return ReadChoice(session, items, letters);
  } catch (const CommandAbort&) {
    session.Abandon();
    throw;
  }
}

int Widest(const std::vector<std::string_view>& items) {
  std::size_t width = 0;
  for (std::string_view item : items) width = std::max(width, item.size());
  return static_cast<int>(width);
}

std::string_view CountedAt(const std::uint8_t* at) {
  return {reinterpret_cast<const char*>(at + 1), at[0]};
}

}  // namespace

std::uint16_t PopupList(std::uint16_t count, std::uint16_t width, const std::uint8_t* items,
                        LetterSelect letters, std::string_view title) {
  std::vector<std::string_view> texts;
  texts.reserve(count);
  const std::uint8_t* at = items;
  for (std::uint16_t i = 0; i < count; ++i) {
    texts.push_back(CountedAt(at));
    at += at[0] + 1;
  }
  return RunList(texts, width, count, letters, title);
}

std::uint16_t PopupList(const ListObject& list, LetterSelect letters, std::string_view title) {
  std::vector<std::string_view> texts;
  texts.reserve(list.count);
  for (std::uint16_t i = 0; i < list.count; ++i) {
    const std::uint8_t* entry = list.entries + 8u * i;
    const auto offset = static_cast<std::uint16_t>(entry[2] | entry[3] << 8);
    texts.push_back(CountedAt(list.pool + offset));
  }
  const int rows = list.count > kScrollingListThreshold ? kScrollingListRows : list.count;
  return RunList(texts, Widest(texts), rows, letters, title);
}

std::uint16_t PopupList(std::span<const std::string_view> items, LetterSelect letters,
                        std::string_view title) {
  const std::vector<std::string_view> texts(items.begin(), items.end());
  return RunList(texts, Widest(texts), static_cast<int>(texts.size()), letters, title);
}

std::uint16_t PopupList(std::initializer_list<std::string_view> items, LetterSelect letters,
                        std::string_view title) {
  return PopupList(std::span<const std::string_view>(items.begin(), items.size()), letters, title);
}

std::uint8_t SubCommandMenu(std::string_view menu) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < menu.size()) {
    while (i < menu.size() && menu[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < menu.size() && menu[i] != ' ') ++i;
    if (i > start) words.push_back(menu.substr(start, i - start));
  }
  Input().LeftReleaseIsEnter = Ui().options.LeftButton;
  const std::uint16_t chosen =
      RunList(words, Widest(words), static_cast<int>(words.size()), LetterSelect::kOn, {});
  Input().LeftReleaseIsEnter = false;
  ShowPrompt(menu);
  if (chosen == 0) return 0;
  const char first = words[chosen - 1u][0];
  return first == 'e' ? static_cast<std::uint8_t>(kKeyEsc) : static_cast<std::uint8_t>(first);
}

std::uint8_t AskNo(std::string_view question) {
  return static_cast<std::uint8_t>(PopupList({"No", "Yes"}, LetterSelect::kOn, question));
}

std::uint8_t AskYes(std::string_view question) {
  return static_cast<std::uint8_t>(PopupList({"Yes", "No"}, LetterSelect::kOn, question));
}

void ShowWorking() {
  if (g_working_shown || !ScreenOutputVisible()) return;
  DrawBox(kWorkingLeft, kWorkingTop, kWorkingWidth, kWorkingHeight);
  DrawTextDown("Working");
  g_working_shown = true;
}

void HideWorking() {
  if (!g_working_shown) return;
  CloseBox();
  g_working_shown = false;
}

bool BoxShown() { return g_box_shown; }
bool WorkingShown() { return g_working_shown; }

void CloseBoxAfterAbort() {
  if (g_box_shown) CloseBox();
  g_working_shown = false;
}

CommandKeyResult CommandKeys(KeyCode key, std::string_view menu) {
  ProgramServices& services = Services();
  CommandKeyResult result;
  Ui().ScreenRedrawn = false;
  if (services.CommandCursorKey(key)) {
    result.handled = true;
  } else if (services.CommonCommand(key)) {
    ShowPrompt(menu);
    result.handled = true;
  }
  services.RefreshCoordinates();
  result.redrawn = Ui().ScreenRedrawn;
  return result;
}

}  // namespace ui
