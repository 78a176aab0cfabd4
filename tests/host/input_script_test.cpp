// Scripted input: one step per poll of the keyboard, behind the buffer, each
// step doing what a person would have done.
#include "host/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/keyboard.h"
#include "host/mouse.h"
#include "host/png_file.h"
#include "host/screen/screen.h"
#include "host/timer.h"
#include "tests/support/temporary_folder.h"

namespace {

using host::BiosKey;

// A program's look at its keyboard: the script's turn, then a read.
bool Poll(std::uint8_t& c) {
  host::TakeScriptStep();
  return host::DirectConsoleInput(c);
}

class InputScript : public testing::Test {
 protected:
  void SetUp() override {
    host::DiscardScriptSteps();
    host::ClearKeyboard();
    host::ResetMouse();
  }
  void TearDown() override {
    host::SetScriptEndHandler(nullptr);
    host::SetInterruptVector(host::Interrupt::kControlBreak, {});
    host::SetInterruptVector(host::Interrupt::kPrintScreen, {});
    host::DiscardScriptSteps();
    host::ClearKeyboard();
  }
};

TEST_F(InputScript, StepsComeOnePerPollAfterTheBuffer) {
  host::QueueScriptStep(BiosKey{'x', 0x2D});
  host::QueueScriptStep(host::ScriptMouseMove{5, -3});
  host::QueueScriptStep(host::ScriptButtons{1});
  host::QueueScriptStep(BiosKey{'y', 0x15});
  host::PushKey({'k', 0x25});  // a real key waiting goes first

  std::uint8_t c = 0;
  ASSERT_TRUE(Poll(c));
  EXPECT_EQ(c, 'k');
  ASSERT_TRUE(Poll(c));
  EXPECT_EQ(c, 'x');
  EXPECT_FALSE(Poll(c));  // this poll moved the mouse
  std::int16_t dx, dy;
  host::ReadMouseMotion(dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, -3);
  EXPECT_FALSE(Poll(c));  // this one pressed the button
  EXPECT_EQ(host::MouseButtons(), 1);
  ASSERT_TRUE(Poll(c));
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(host::ScriptStepsLeft(), 0u);
}

int g_breaks = 0;
int g_prints = 0;
int g_script_ends = 0;

TEST_F(InputScript, BreakGoesThroughTheBiosAndTheEndIsReported) {
  g_breaks = g_prints = g_script_ends = 0;
  host::SetInterruptVector(host::Interrupt::kControlBreak, {[](void*) { ++g_breaks; }, nullptr});
  host::SetInterruptVector(host::Interrupt::kPrintScreen, {[](void*) { ++g_prints; }, nullptr});
  host::SetScriptEndHandler([] { ++g_script_ends; });
  host::QueueScriptStep(host::ScriptPrintScreen{});
  host::QueueScriptStep(host::ScriptBreak{});
  std::uint8_t c = 0xFF;
  EXPECT_FALSE(Poll(c));
  EXPECT_EQ(g_prints, 1);
  // Ctrl+Break from a script is Ctrl+Break from the keyboard: the handler
  // runs and the buffer holds the 0000h key.
  ASSERT_TRUE(Poll(c));
  EXPECT_EQ(g_breaks, 1);
  EXPECT_EQ(c, 0);
  ASSERT_TRUE(Poll(c));
  EXPECT_EQ(c, 0);
  EXPECT_EQ(g_script_ends, 0);
  EXPECT_FALSE(Poll(c));
  EXPECT_EQ(g_script_ends, 1);
  EXPECT_FALSE(Poll(c));
  EXPECT_EQ(g_script_ends, 2);  // at every look at the empty keyboard
  EXPECT_EQ(g_breaks, 1);
}

TEST_F(InputScript, AWaitLetsItsTicksPassBeforeTheNextStep) {
  struct Case {
    std::uint32_t ticks;
  };
  for (const Case c : {Case{0}, Case{1}, Case{18}}) {
    host::QueueScriptStep(host::ScriptWait{c.ticks});
    host::QueueScriptStep(BiosKey{'w', 0x11});
    const std::uint64_t before = host::TicksDelivered();
    std::uint8_t key = 0;
    EXPECT_FALSE(Poll(key));
    EXPECT_EQ(host::TicksDelivered() - before, c.ticks);
    ASSERT_TRUE(Poll(key));
    EXPECT_EQ(key, 'w');
  }
}

TEST_F(InputScript, AScreenshotIsWrittenWhenItsStepIsTaken) {
  host::ScreenSettings headless;
  headless.video = host::VideoChoice::kHeadless;
  headless.clock = host::ClockChoice::kVirtual;
  host::StartScreen(headless);  // the text screen is the picture
  const testing_support::TestFolder folder;
  const std::string path = (folder.path() / "shot.png").string();
  host::QueueScriptStep(BiosKey{'a', 0x1E});
  host::QueueScriptStep(host::ScriptScreenshot{path});
  std::uint8_t c = 0;
  ASSERT_TRUE(Poll(c));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(Poll(c));
  const auto picture = host::ReadPng(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 350);
  host::StopScreen();
}

TEST_F(InputScript, DiscardedStepsDoNothing) {
  g_breaks = 0;
  host::SetInterruptVector(host::Interrupt::kControlBreak, {[](void*) { ++g_breaks; }, nullptr});
  host::QueueScriptStep(host::ScriptBreak{});
  host::QueueScriptStep(host::ScriptMouseMove{7, 7});
  host::DiscardScriptSteps();
  EXPECT_EQ(host::ScriptStepsLeft(), 0u);
  std::uint8_t c = 0;
  EXPECT_FALSE(Poll(c));
  EXPECT_FALSE(Poll(c));
  std::int16_t dx = 0, dy = 0;
  host::ReadMouseMotion(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(g_breaks, 0);
}

}  // namespace
