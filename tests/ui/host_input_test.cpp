// What the window reports becomes what a PC delivers: key presses as BIOS
// pairs, Ctrl+Break and Print Screen as their interrupts, motion and button
// changes into the mouse driver.
#include "ui/host_input.h"

#include <gtest/gtest.h>

#include "host/keyboard.h"
#include "host/screen/input_events.h"
#include "host/screen/screen.h"
#include "host/timer.h"
#include "host/window_input.h"
#include "tests/ui/interaction_fixture.h"
#include "ui/interrupt_handlers.h"

namespace {

class HostInput : public testing_support::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    host::ClearHostInput();
    host::TakeWindowInput();  // the window's buttons as last seen: none
  }
  void TearDown() override {
    host::ClearHostInput();
    host::TakeWindowInput();
    InteractionTest::TearDown();
  }

  static void Press(std::uint16_t usage, std::uint8_t modifiers = 0) {
    host::PushHostKeyEvent({usage, host::KeyTransition::kPress, modifiers, false});
    host::PushHostKeyEvent({usage, host::KeyTransition::kRelease, modifiers, false});
  }

  // What the BIOS buffer holds, read to its end.
  static std::string Buffer() {
    std::string bytes;
    std::uint8_t c = 0;
    while (host::DirectConsoleInput(c)) bytes.push_back(static_cast<char>(c));
    return bytes;
  }
};

TEST_F(HostInput, KeyPressesBecomeBiosPairs) {
  Press(0x04);                    // a
  Press(0x04, host::kHostShift);  // A
  Press(0x28);                    // Enter
  Press(0x3A, host::kHostAlt);    // Alt+F1: extended, scan 68h
  Press(0x2B, host::kHostShift);  // Shift+Tab: extended, scan 0Fh
  host::TakeWindowInput();
  EXPECT_EQ(Buffer(), std::string("aA\r\0\x68\0\x0F", 7));
}

TEST_F(HostInput, ControlBreakEmptiesTheBufferAndLeavesItsKey) {
  ui::InstallHandlers();
  Press(0x04);
  Press(0x48, host::kHostCtrl);  // Ctrl+Pause
  host::TakeWindowInput();
  EXPECT_TRUE(ui::Input().BreakRequested);
  EXPECT_EQ(Buffer(), std::string("\0\0", 2));
  Press(0x46);  // Print Screen
  host::TakeWindowInput();
  EXPECT_TRUE(ui::Input().PrintScreenRequested);
  EXPECT_EQ(Buffer(), "");
  ui::RemoveHandlers();
}

TEST_F(HostInput, TheMouseDriverFollowsTheWindow) {
  host::AddHostMouseMotion(5, -3);
  host::SetHostMouseButton(host::kHostMouseLeft, true);
  host::TakeWindowInput();
  std::int16_t dx = 0, dy = 0;
  host::ReadMouseMotion(dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, -3);
  EXPECT_EQ(host::MouseButtons(), 1);
  // A script presses a button of its own: the window's unchanged state does
  // not undo it.
  host::SetMouseButtons(1 | 2);
  host::TakeWindowInput();
  EXPECT_EQ(host::MouseButtons(), 1 | 2);
  host::SetHostMouseButton(host::kHostMouseLeft, false);
  host::TakeWindowInput();
  EXPECT_EQ(host::MouseButtons(), 0);
}

}  // namespace

namespace {

int g_takes = 0;

// Each poll pumps the host once: the window's input is taken once per poll,
// whether the program looks at its keyboard or idles.
TEST_F(HostInput, EachPollTakesTheWindowsInputOnce) {
  host::ScreenSettings headless;
  headless.video = host::VideoChoice::kHeadless;
  headless.clock = host::ClockChoice::kVirtual;
  host::StartScreen(headless);
  host::SetHostInputHandler([] { ++g_takes; });
  struct Case {
    const char* name;
    void (*poll)();
  };
  const Case cases[] = {
      {"PollHostInput", ui::PollHostInput},
      {"PollKeyboard", ui::PollKeyboard},
      {"IdleTurn", ui::IdleTurn},
  };
  Script("{!WAIT 0}{!WAIT 0}{!WAIT 0}");  // the keyboard polls find steps
  for (const Case& c : cases) {
    g_takes = 0;
    c.poll();
    EXPECT_EQ(g_takes, 1) << c.name;
  }
  g_takes = 0;
  const std::uint64_t ticks = host::TicksDelivered();
  ui::WaitForTick();
  EXPECT_EQ(host::TicksDelivered() - ticks, 1u);
  EXPECT_EQ(g_takes, 1);
  host::SetHostInputHandler(nullptr);
  host::StopScreen();
}

}  // namespace
