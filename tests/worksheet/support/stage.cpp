/*
 * Stages an interactive test: each SetUp boots a small memory arena, rebuilds the interface, view
 * and editing state, installs a screen driver that records every call it gets, and makes a fresh
 * object list. The recorded calls can then be counted, filtered or read as prompt texts. Key
 * scripts are parsed and queued as host steps; when a script runs out, ScriptEnded is thrown.
 * Bells are counted from the start of the test. TearDown drains any script left and releases the
 * driver and the list.
 */
#include "tests/worksheet/support/stage.h"

#include <algorithm>
#include <memory>

#include "editing/edit_options.h"
#include "editing/editing_context.h"
#include "editing/new_worksheet.h"
#include "editing/worksheet_size.h"
#include "host/input_script.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "host/memory_arena.h"
#include "host/mouse.h"
#include "sheets/hierarchy.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/key_script.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "view/navigation.h"
#include "view/view_context.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

// One length byte, then that many characters, with no terminator.
std::string CountedText(const void* address) {
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  return {reinterpret_cast<const char*>(bytes + 1), bytes[0]};
}

drivers::DriverResult Dispatch(std::uint16_t number, const drivers::DriverArg* args,
                               std::size_t count) {
  const auto function = static_cast<DriverFunction>(number);
  DriverCall call{function, {}, {}};
  switch (function) {
    case DriverFunction::kDrawText:
    case DriverFunction::kDrawTextRel:
    case DriverFunction::kDrawStrokeText:
    case DriverFunction::kDrawStrokeTextRel:
      // For text calls the first argument points at a counted string; the rest are taken as signed
      // words.
      call.text = CountedText(args[0].pointer);
      for (std::size_t i = 1; i < count; ++i) {
        call.words.push_back(static_cast<std::int16_t>(args[i].word));
      }
      break;
    // Answers a 640 × 350 screen by writing the largest coordinates into the caller's two words.
    case DriverFunction::kGetScreenExtent:
      *static_cast<std::uint16_t*>(args[0].pointer) = 639;
      *static_cast<std::uint16_t*>(args[1].pointer) = 349;
      break;
    case DriverFunction::kOpenGraphics:
      *static_cast<std::uint8_t*>(args[2].pointer) = 0;
      break;
    default:
      for (std::size_t i = 0; i < count; ++i) {
        call.words.push_back(static_cast<std::int16_t>(args[i].word));
      }
      break;
  }
  // Every call is recorded, including those answered above, with their words left empty.
  RecordingDriver::Get().calls.push_back(std::move(call));
  return {};  // GetTimer: the countdown has run out, so pauses end at once
}

void OnScriptEnd() { throw ScriptEnded{}; }

void DrainScript() {
  // The end handler is removed before the steps are discarded, so no handler that throws is left
  // installed between tests.
  host::SetScriptEndHandler(nullptr);
  host::DiscardScriptSteps();
  host::ClearKeyboard();
}

}  // namespace

// One driver for all tests, as Dispatch is a plain function that can reach only this instance.
RecordingDriver& RecordingDriver::Get() {
  static RecordingDriver driver;
  return driver;
}

void RecordingDriver::Install() {
  calls.clear();
  // All driver slots are emptied before the screen slot is set, so only Dispatch is installed.
  ui::Drivers() = ui::DriverSlots{};
  ui::Drivers().ScreenDriver = Dispatch;
  ui::SelectScreenDriver();
}

void RecordingDriver::Uninstall() { ui::Drivers() = ui::DriverSlots{}; }

std::size_t RecordingDriver::Count(DriverFunction function) const {
  return static_cast<std::size_t>(std::count_if(
      calls.begin(), calls.end(), [&](const DriverCall& c) { return c.function == function; }));
}

std::vector<DriverCall> RecordingDriver::Of(DriverFunction function) const {
  std::vector<DriverCall> result;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
               [&](const DriverCall& c) { return c.function == function; });
  return result;
}

// Only plain text calls count; stroke text is left out.
std::vector<std::string> RecordingDriver::PromptTexts() const {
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
      std::count_if(calls.begin(), calls.end(), [](const DriverCall& c) {
        switch (c.function) {
          case DriverFunction::kClearRect:
          case DriverFunction::kDrawLine:
          case DriverFunction::kDrawLineRel:
          case DriverFunction::kDrawText:
          case DriverFunction::kDrawTextRel:
          case DriverFunction::kDrawStrokeText:
          case DriverFunction::kDrawStrokeTextRel:
          case DriverFunction::kDrawGrid:
          case DriverFunction::kShowCursor:
            return true;
          default:
            return false;
        }
      }));
}

std::size_t RecordingDriver::FullRedraws() const {
  // A SetWindow over the drawing area, 10 rows short of the screen's 349, marks a full redraw.
  const std::vector<std::int16_t> drawing_area = {0, 0, 639, 339};
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const DriverCall& c) {
        return c.function == DriverFunction::kSetWindow && c.words == drawing_area;
      }));
}

void InstallDefaultSizes() {
  editing::SizeTables& sizes = editing::Sizes();
  // Five worksheet extents, as width and height pairs.
  sizes.Extents = {{{1000, 750}, {1600, 1000}, {2100, 1600}, {3300, 2100}, {4300, 3300}}};
  for (std::size_t row = 2; row < editing::kDimensionRows; ++row) {
    // Row 2 is filled with 100 and each later row with 1; rows 0 and 1 are left as they are.
    sizes.Dimensions[row].fill(row == 2 ? 100 : 1);
  }
}

void StageTest::SetUp() {
  // The script is drained first so steps left from an earlier test cannot reach this one.
  DrainScript();
  // The list is released before the arena is booted anew and is built again at the end, by
  // ResetObjectList, inside the new arena.
  worksheet::ReleaseObjectList();
  const std::uint16_t program = host::BootArena(0x1000, 0x9000);
  host::DosError error;
  host::ArenaResize(program, 16, error);

  ui::ResetInteraction(shell::kTreskProfile.interaction);
  ui::CloseBoxAfterAbort();
  ui::Ui().ColourTable = {};
  // Each of the 32 entries maps onto one of 16 colours, i % 16.
  for (std::size_t i = 0; i < 32; ++i) ui::Ui().ColourTable[i] = static_cast<std::uint8_t>(i % 16);
  driver.Install();
  // No mouse is present, so tests drive input from the keyboard script alone.
  host::SetMouseDriverPresent(false);
  ui::Input().NoMouseSwitch = true;
  // When a script runs out, its end handler throws ScriptEnded.
  host::SetScriptEndHandler(OnScriptEnd);

  view::ResetViewContext();
  editing::ResetEditingContext();
  worksheet::CurrentSheet() = {};
  sheets::StartHierarchy(0, 0, "");
  InstallDefaultSizes();
  shell::InstallServices(std::make_unique<shell::TreskServices>());
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  // Bells() counts from here, so bells rung during SetUp are left out.
  bells_at_start_ = host::BellCount();
}

void StageTest::TearDown() {
  DrainScript();
  driver.Uninstall();
  worksheet::ReleaseObjectList();
}

void StageTest::Script(std::string_view text) {
  const ui::KeyScriptResult result = ui::ParseKeyScript(text);
  // A script that does not parse fails the test, and none of its steps are queued.
  ASSERT_TRUE(result.ok) << result.error;
  for (const host::ScriptStep& step : result.steps) host::QueueScriptStep(step);
}

std::size_t StageTest::KeysLeft() { return host::ScriptStepsLeft(); }

std::uint64_t StageTest::Bells() const { return host::BellCount() - bells_at_start_; }

void StageTest::StartNewWorksheet() {
  ASSERT_EQ(editing::NewWorksheet(), 0);
  // The calls made while the new worksheet was drawn are cleared, so a test sees only what comes
  // after.
  RecordingDriver::Get().Clear();
}

}  // namespace worksheet_test
