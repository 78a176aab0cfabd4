/*
 * Tests the emulated BIOS keyboard buffer and the translation of HID key usages into BIOS keys.
 * Keys pushed with PushKey are read one byte at a time through DirectConsoleInput, and an extended
 * key (character 0) gives 0 and then its scan code. The buffer holds 15 keys and drops any more.
 * RaiseControlBreak leaves a single 0000h key in the buffer before it calls the Control-Break
 * vector, and DiscardBreakKey takes away only a whole 0000h key at the front. The buffer is shared
 * state, so each test clears it first.
 */
#include "host/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pc_keyboard.h"

namespace {

using host::BiosKey;
using host::KeyAction;
using host::KeyModifiers;

// Reads until DirectConsoleInput reports nothing waiting, so an extended key adds two bytes.
std::string Drain() {
  std::string bytes;
  std::uint8_t c;
  while (host::DirectConsoleInput(c)) bytes.push_back(static_cast<char>(c));
  return bytes;
}

TEST(Keyboard, ExtendedKeysArriveAsZeroThenScanCode) {
  host::ClearKeyboard();
  host::PushKey({'a', 0x1E});
  host::PushKey({0, 0x3D});  // F3
  host::PushKey({13, 0x1C});
  EXPECT_TRUE(host::KeyWaiting());
  // The length 4 is needed because the expected bytes hold a NUL.
  EXPECT_EQ(Drain(), std::string("a\0\x3D\r", 4));
  EXPECT_FALSE(host::KeyWaiting());
}

TEST(Keyboard, FullBufferDropsTheKey) {
  host::ClearKeyboard();
  // Twenty keys are pushed: the first 15, 'a' to 'o', are kept and the last five are dropped.
  for (int i = 0; i < 20; ++i) host::PushKey({static_cast<std::uint8_t>('a' + i), 0});
  EXPECT_EQ(Drain(), "abcdefghijklmno");  // 15 keys fit
}

TEST(Keyboard, ControlBreakLeavesOnlyItsKeyAndRunsTheHandler) {
  // Static, so the captureless lambda, which becomes a plain function pointer, can reach them.
  static int breaks = 0;
  static bool key_there_for_handler = false;
  breaks = 0;
  host::ClearKeyboard();
  host::PushKey({'a', 0x1E});
  host::PushKey({0, 0x3D});
  host::SetInterruptVector(host::Interrupt::kControlBreak, {[](void*) {
                                                              ++breaks;
                                                              // Records that the 0000h key is already in the
                                                              // buffer while the handler runs.
                                                              key_there_for_handler =
                                                                  host::KeyWaiting();
                                                            },
                                                            nullptr});
  host::RaiseControlBreak();
  EXPECT_EQ(breaks, 1);
  EXPECT_TRUE(key_there_for_handler);
  // The 'a' and F3 keys queued before the break are gone; only the break's key remains.
  EXPECT_EQ(Drain(), std::string("\0\0", 2));
  // Clears the vector so later tests do not call this handler.
  host::SetInterruptVector(host::Interrupt::kControlBreak, {});
}

TEST(Keyboard, OnlyTheBreakKeyIsDiscarded) {
  struct Case {
    std::vector<BiosKey> keys;
    std::string left;
  };
  // A 0000h key is removed only at the front of the buffer; one behind another key stays, and an
  // extended key with a nonzero scan code is never removed.
  const Case cases[] = {
      {{{0, 0}, {'x', 0x2D}}, "x"},
      {{{'x', 0x2D}, {0, 0}}, std::string("x\0\0", 3)},
      {{{0, 0x3D}}, std::string("\0\x3D", 2)},
      {{}, ""},
  };
  for (const Case& c : cases) {
    host::ClearKeyboard();
    for (const BiosKey& key : c.keys) host::PushKey(key);
    host::DiscardBreakKey();
    EXPECT_EQ(Drain(), c.left);
  }
  // Half-way through an extended key, its scan code is not touched.
  host::PushKey({0, 0});
  // Starts at 0xFF so the read visibly stores the 0.
  std::uint8_t c = 0xFF;
  ASSERT_TRUE(host::DirectConsoleInput(c));
  host::DiscardBreakKey();
  // The second byte still waiting is the break key's scan code, 0, left untouched.
  ASSERT_TRUE(host::DirectConsoleInput(c));
  EXPECT_EQ(c, 0);
}

TEST(PcKeyboard, Translation) {
  struct Case {
    std::uint16_t usage;
    KeyModifiers modifiers;
    KeyAction action;
    BiosKey key;
  };
  // The fields are positional in the order shift, ctrl, alt, Caps Lock and Num Lock.
  const KeyModifiers none, shift{true}, ctrl{false, true}, alt{false, false, true};
  const KeyModifiers caps{false, false, false, true}, num{false, false, false, false, true};
  const Case cases[] = {
      {0x04, none, KeyAction::kKey, {'a', 0x1E}},
      {0x04, shift, KeyAction::kKey, {'A', 0x1E}},
      {0x04, caps, KeyAction::kKey, {'A', 0x1E}},
      {0x06, ctrl, KeyAction::kKey, {3, 0x2E}},      // Ctrl-C
      {0x1D, alt, KeyAction::kKey, {0, 0x2C}},       // Alt-Z
      {0x1E, alt, KeyAction::kKey, {0, 0x78}},       // Alt-1
      {0x27, alt, KeyAction::kKey, {0, 0x81}},       // Alt-0
      {0x1F, shift, KeyAction::kKey, {'@', 0x03}},
      {0x2B, none, KeyAction::kKey, {9, 0x0F}},      // Tab
      {0x2B, shift, KeyAction::kKey, {0, 0x0F}},     // Shift-Tab
      {0x2A, none, KeyAction::kKey, {8, 0x0E}},
      {0x28, none, KeyAction::kKey, {13, 0x1C}},
      {0x29, none, KeyAction::kKey, {27, 0x01}},
      {0x3A, none, KeyAction::kKey, {0, 0x3B}},      // F1
      {0x43, shift, KeyAction::kKey, {0, 0x5D}},     // Shift-F10
      {0x3C, ctrl, KeyAction::kKey, {0, 0x60}},      // Ctrl-F3
      {0x3D, alt, KeyAction::kKey, {0, 0x6B}},       // Alt-F4
      {0x2F, shift, KeyAction::kKey, {'{', 0x1A}},
      {0x2D, alt, KeyAction::kKey, {0, 0x82}},
      {0x4A, ctrl, KeyAction::kKey, {0, 0x77}},      // Ctrl-Home
      {0x4D, ctrl, KeyAction::kKey, {0, 0x75}},      // Ctrl-End
      {0x4B, ctrl, KeyAction::kKey, {0, 0x84}},      // Ctrl-PgUp
      {0x52, none, KeyAction::kKey, {0, 0x48}},      // Up
      {0x5D, none, KeyAction::kKey, {0, 0x4C}},      // keypad 5, no Num Lock
      {0x5D, num, KeyAction::kKey, {'5', 0x4C}},
      {0x60, none, KeyAction::kKey, {0, 0x48}},      // keypad 8 is Up
      {0x48, ctrl, KeyAction::kControlBreak, {}},
      {0x46, none, KeyAction::kPrintScreen, {}},
      {0x44, none, KeyAction::kNone, {}},            // F11 belongs to the host
      {0xE1, shift, KeyAction::kNone, {}},           // Shift alone
  };
  for (const Case& c : cases) {
    const host::TranslatedKey got = host::TranslateHidKey(c.usage, c.modifiers);
    // The usage is printed in hex to name the failing case.
    EXPECT_EQ(got.action, c.action) << std::hex << c.usage;
    // Only kKey results carry a key; the other actions are checked by action alone.
    if (c.action == KeyAction::kKey) {
      // int{} prints the bytes as numbers rather than as characters.
      EXPECT_EQ(got.key, c.key) << std::hex << c.usage << " got " << int{got.key.character}
                                << "," << int{got.key.scan};
    }
  }
}

}  // namespace
