/*
 * A recording screen driver and a text-driven macro player for the UI tests.
 * RecordingDriver::Install puts Dispatch in the screen-driver slot, so every driver call is logged
 * as a DriverCall with its words or counted text, and Tick counts the driver's timer down on each
 * host tick. TextMacroPlayer registers itself as the UI's services and returns macro text one key
 * at a time from a stack of levels. InteractionTest::SetUp installs the driver before the player
 * and sets the bell and tick baselines last; TearDown drains the script and removes both.
 */
#include "tests/ui/interaction_fixture.h"

#include <algorithm>

#include "ui/popup_list.h"

namespace testing_support {
namespace {

// The first byte is the length, so at most 255 characters are read; an empty string is a single
// zero byte.
std::string CountedText(const void* address) {
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  return {reinterpret_cast<const char*>(bytes + 1), bytes[0]};
}

// Each call is recorded. The query functions also write back through their pointer arguments so
// the UI code gets answers.
drivers::DriverResult Dispatch(std::uint16_t number, const drivers::DriverArg* args,
                               std::size_t count) {
  RecordingDriver& driver = RecordingDriver::Get();
  const auto function = static_cast<DriverFunction>(number);
  DriverCall call{function, {}, {}};
  drivers::DriverResult result;
  switch (function) {
    case DriverFunction::kDrawText:
    case DriverFunction::kDrawTextRel:
      // The first argument points to the counted text; any further arguments, such as the x
      // position, become words.
      call.text = CountedText(args[0].pointer);
      for (std::size_t i = 1; i < count; ++i) call.words.push_back(args[i].word);
      break;
    // The reported extent defaults to 639 by 349, and the call is recorded with no words.
    case DriverFunction::kGetScreenExtent:
      *static_cast<std::uint16_t*>(args[0].pointer) = driver.max_x;
      *static_cast<std::uint16_t*>(args[1].pointer) = driver.max_y;
      break;
    case DriverFunction::kOpenGraphics:
      *static_cast<std::uint8_t*>(args[2].pointer) = 0;
      break;
    // The countdown set here is lowered by Tick and read back by kGetTimer, so a timed wait ends
    // after that many host ticks.
    case DriverFunction::kSetTimer:
      driver.countdown = args[0].word;
      call.words.push_back(args[0].word);
      break;
    case DriverFunction::kGetTimer:
      result.ax = driver.countdown;
      break;
    default:
      for (std::size_t i = 0; i < count; ++i) call.words.push_back(args[i].word);
      break;
  }
  driver.calls.push_back(std::move(call));
  return result;
}

void Tick(void*) {
  RecordingDriver& driver = RecordingDriver::Get();
  if (driver.countdown > 0) --driver.countdown;
}

void OnScriptEnd() { throw ScriptEnded{}; }

}  // namespace

std::uint8_t TextMacroPlayer::MacroDepth() { return static_cast<std::uint8_t>(levels.size()); }

ui::MacroItem TextMacroPlayer::NextMacroItem() {
  Level& level = levels.back();
  const std::string& text = level.text;
  ui::MacroItem item;
  const std::size_t at = level.position;
  // Checking at + 2 < size keeps the lookahead inside the text. A brace that is not a
  // three-character cursor command falls through to the single-character path.
  if (text[at] == '{' && at + 2 < text.size() && text[at + 2] == '}' &&
      std::string_view("UDLRudlr").find(text[at + 1]) != std::string_view::npos) {
    // The three-character cursor commands.
    item.kind = ui::MacroItemKind::kKey;
    // Clearing bit 0x20 folds the case, so "{d}" and "{D}" both give kKeyCursorDown.
    switch (text[at + 1] & ~0x20) {
      case 'U':
        item.key = ui::kKeyCursorUp;
        break;
      case 'D':
        item.key = ui::kKeyCursorDown;
        break;
      case 'L':
        item.key = ui::kKeyCursorLeft;
        break;
      default:
        item.key = ui::kKeyCursorRight;
        break;
    }
    level.position += 3;
  } else {
    const char c = text[level.position++];
    // A '{' that opens a longer name is returned as kNameStart, and the name's letters follow as
    // plain keys on later calls.
    item.kind = c == '{' ? ui::MacroItemKind::kNameStart : ui::MacroItemKind::kKey;
    item.key = static_cast<std::uint8_t>(c);
  }
  // A used-up level is popped at once, so MacroDepth drops to 0 right after the last key. Because
  // Play never pushes empty text, text[at] always exists.
  if (level.position >= level.text.size()) levels.pop_back();
  return item;
}

bool TextMacroPlayer::MacroBound(ui::KeyCode key) { return bindings.contains(key); }
// An unbound key gets an empty binding, which Play ignores.
void TextMacroPlayer::StartMacro(ui::KeyCode key) { Play(bindings[key]); }
bool TextMacroPlayer::MacroCapturing() { return capturing; }
void TextMacroPlayer::CaptureKey(ui::KeyCode key) { captured.push_back(key); }
bool TextMacroPlayer::EndCapture() {
  ++end_captures;
  return true;
}
void TextMacroPlayer::ResetMacros() {
  levels.clear();
  capturing = false;
  ++resets;
}
ui::ProgramServices& TextMacroPlayer::Others() { return others != nullptr ? *others : nothing_; }

namespace {

// Runs the script out, ignoring what its steps would do.
void DrainScript() {
  // With the end handler cleared, discarding the remaining steps does not throw ScriptEnded.
  host::SetScriptEndHandler(nullptr);
  host::DiscardScriptSteps();
  host::ClearKeyboard();
}

}  // namespace

RecordingDriver& RecordingDriver::Get() {
  static RecordingDriver driver;
  return driver;
}

void RecordingDriver::Install() {
  calls.clear();
  countdown = 0;
  max_x = 639;
  max_y = 349;
  // The slots are cleared first, so only the screen driver is present.
  ui::Drivers() = ui::DriverSlots{};
  ui::Drivers().ScreenDriver = Dispatch;
  ui::SelectScreenDriver();
  host::SetTickVector({Tick, nullptr});
}

void RecordingDriver::Uninstall() {
  host::SetTickVector({});
  ui::Drivers() = ui::DriverSlots{};
}

std::size_t RecordingDriver::Count(DriverFunction function) const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(),
                    [&](const DriverCall& call) { return call.function == function; }));
}

std::vector<std::string> RecordingDriver::Texts() const {
  std::vector<std::string> texts;
  for (const DriverCall& call : calls) {
    if (call.function == DriverFunction::kDrawText ||
        call.function == DriverFunction::kDrawTextRel) {
      texts.push_back(call.text);
    }
  }
  return texts;
}

std::size_t RecordingDriver::DrawingCalls() const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [](const DriverCall& call) {
        switch (call.function) {
          case DriverFunction::kClearRect:
          case DriverFunction::kInvertRect:
          case DriverFunction::kSaveScreenRegion:
          case DriverFunction::kRestoreScreenRegion:
          case DriverFunction::kDrawText:
          case DriverFunction::kDrawTextRel:
          case DriverFunction::kDrawBusRel:
          case DriverFunction::kSaveDrawState:
          case DriverFunction::kRestoreDrawState:
            return true;
          default:
            return false;
        }
      }));
}

// The pointer refers into calls and is only valid until calls changes again.
const DriverCall* RecordingDriver::Last(DriverFunction function) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->function == function) return &*it;
  }
  return nullptr;
}

TextMacroPlayer& TextMacroPlayer::Get() {
  static TextMacroPlayer player;
  return player;
}

void TextMacroPlayer::Install() {
  levels.clear();
  bindings.clear();
  captured.clear();
  capturing = false;
  end_captures = 0;
  resets = 0;
  others = nullptr;
  ui::SetServices(this);
}

void TextMacroPlayer::Play(const std::string& text) {
  if (!text.empty()) levels.push_back({text, 0});
}

void InteractionTest::SetUp() {
  // A script has always been used, so a poll of an empty keyboard ends the
  // test instead of waiting for ever.
  host::QueueScriptStep(host::ScriptWait{0});
  DrainScript();
  // The box is closed before the driver is installed, and Install clears the call log, so neither
  // step shows up in a test's recorded calls.
  ui::ResetInteraction(ui::InteractionProfile{});
  ui::CloseBoxAfterAbort();
  driver.Install();
  player.Install();
  host::SetMouseDriverPresent(true);
  host::ResetMouse();
  std::int16_t dx = 0, dy = 0;
  // Reading the motion once throws away any motion left over from earlier tests.
  host::ReadMouseMotion(dx, dy);
  for (auto vector : {host::Interrupt::kControlBreak, host::Interrupt::kPrintScreen,
                      host::Interrupt::kCriticalError}) {
    host::SetInterruptVector(vector, {});
  }
  ui::Input().MousePresent = true;
  // The handler is set after the drain, so only steps a test queues can end it with ScriptEnded.
  host::SetScriptEndHandler(OnScriptEnd);
  bells_at_start_ = host::BellCount();
  ticks_at_start_ = host::TicksDelivered();
}

void InteractionTest::TearDown() {
  DrainScript();
  ui::SetServices(nullptr);
  player.others = nullptr;
  driver.Uninstall();
}

void InteractionTest::Script(std::string_view text) {
  const ui::KeyScriptResult result = ui::ParseKeyScript(text);
  // If parsing fails, ASSERT_TRUE returns from Script before any steps are queued.
  ASSERT_TRUE(result.ok) << result.error;
  for (const host::ScriptStep& step : result.steps) host::QueueScriptStep(step);
}

// The end of the script comes back as kScriptEndMarker instead of an exception.
ui::KeyCode NextKeyRaw() {
  try {
    return ui::GetKeyRaw();
  } catch (const ScriptEnded&) {
    return kScriptEndMarker;
  }
}

}  // namespace testing_support
