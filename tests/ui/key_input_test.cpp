/*
 * Checks the key-name table, the mapping from keyboard character and scan codes to key codes, and
 * the key-script parser. The table is tested both ways, index to name and name back to index. The
 * round-trip test feeds each name's BIOS key back through the same decoding the keyboard uses. The
 * parser tests compare the kinds of the steps in order, and for bad scripts they check the fault's
 * offset and that no steps come back.
 */
#include <gtest/gtest.h>

#include "ui/key_names.h"
#include "ui/key_script.h"

namespace {

// Each sampled entry must map both ways, so a renamed index, or two indices sharing one name,
// fails the second check.
TEST(KeyNames, TableLandmarks) {
  struct Case {
    std::size_t index;
    std::string_view name;
  };
  const Case cases[] = {{0x01, "^A"},       {0x08, "RUBOUT"},     {0x0D, "ENTER"},
                        {0x1B, "ESC"},      {0x1C, "^\\"},        {0x20, "\\0"},
                        {0x2A, "\\-"},      {0x2C, "\\A"},        {0x45, "\\Z"},
                        {0x46, "F1"},       {0x50, "^F1"},        {0x5A, "SHIFT-F1"},
                        {0x6D, "\\F10"},    {0x6E, "BACK TAB"},   {0x73, "MMB"},
                        {0x7A, "MACROEND"}, {0x7B, "MACROBREAK"}, {0x7F, "U"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::KeyName(c.index), c.name);
    EXPECT_EQ(ui::LookupKeyName(c.name), c.index);
  }
  // Index 0 has the empty name, but looking up the empty name finds nothing, so that slot cannot
  // be reached by name.
  EXPECT_EQ(ui::KeyName(0), "");
  EXPECT_FALSE(ui::LookupKeyName(""));
  EXPECT_FALSE(ui::LookupKeyName("enter"));  // stored upper case, compared exactly
  EXPECT_FALSE(ui::LookupKeyName("F11"));
}

TEST(KeyNames, CodesFromTheKeyboard) {
  EXPECT_EQ(ui::KeyFromCharacter(9), ui::kKeyTab);
  EXPECT_EQ(ui::KeyFromCharacter(3), 3);
  EXPECT_EQ(ui::KeyFromCharacter(8), 8);
  // Character 1 (^A) does not keep its value the way 3 and 8 do: it is moved up to 100h plus its
  // table index, giving 101h.
  EXPECT_EQ(ui::KeyFromCharacter(1), 0x101);
  EXPECT_EQ(ui::KeyFromCharacter('a'), 'a');
  EXPECT_EQ(ui::KeyFromScanCode(0x0F), 0x16E);   // Shift-Tab
  EXPECT_EQ(ui::KeyFromScanCode(0x48), ui::kKeyCursorUp);
  EXPECT_EQ(ui::KeyFromScanCode(0x77), ui::kKeyMacroBreak);
  EXPECT_EQ(ui::KeyFromScanCode(0x75), ui::kKeyMacroEnd);
  EXPECT_EQ(ui::KeyFromScanCode(0x4C), ui::kKeyExtended);  // keypad 5: no entry
  EXPECT_EQ(ui::KeyFromScanCode(0x72), ui::kKeyExtended);  // Ctrl-PrtSc
  EXPECT_EQ(ui::KeyFromScanCode(0xFF), ui::kKeyExtended);
  // Scan codes with no character land at 100h plus the index of their name; Alt-A gives 12Ch
  // because \A sits at 2Ch in the table above.
  EXPECT_EQ(ui::KeyFromScanCode(0x1E), 0x12C);  // Alt-A
  EXPECT_EQ(ui::KeyFromScanCode(0x81), 0x120);  // Alt-0
}

TEST(KeyNames, EveryNamedKeyCanBeTypedBackToItsCode) {
  // Starts at 1 because index 0 has no name to type.
  for (std::size_t index = 1; index < ui::kKeyNameCount; ++index) {
    const std::string_view name = ui::KeyName(index);
    const auto key = ui::BiosKeyForName(name);
    // MMB is the one name with no BIOS key, so it is the only name allowed to fail here.
    if (name == "MMB") {
      EXPECT_FALSE(key);
      continue;
    }
    ASSERT_TRUE(key) << name;
    // A zero character marks an extended key, which has to be decoded from its scan code instead.
    const ui::KeyCode code = key->character == 0 ? ui::KeyFromScanCode(key->scan)
                                                 : ui::KeyFromCharacter(key->character);
    // Only 3, 8, 13 and 27 keep their index as the code; every other name lands at 100h plus its
    // index, e.g. F1 at 46h gives 146h.
    const auto expected = static_cast<ui::KeyCode>(
        index == 3 || index == 8 || index == 13 || index == 27 ? index : 0x100 + index);
    EXPECT_EQ(code, expected) << name;
  }
}

// The parser accepts lowercase {enter} and {u}, although LookupKeyName rejects "enter". The \r\n
// adds no step. !CLICK L gives a press and then a release, while !PRESS m gives only a press,
// which is why {MMB} then yields two steps with mask 4.
TEST(KeyScript, Steps) {
  const ui::KeyScriptResult result = ui::ParseKeyScript(
      "aZ{enter}{F3}\r\n{u}{!MOVE 4 -2}{!CLICK L}{!PRESS m}{!BREAK}{!KEY 7b 1a}"
      "{!WAIT 18}{!SHOT out.png}{MMB}");
  ASSERT_TRUE(result.ok) << result.error;
  using host::BiosKey;
  const std::vector<host::ScriptStep> expected = {
      BiosKey{'a', 0x1E},
      BiosKey{'Z', 0x2C},
      BiosKey{13, 0x1C},
      BiosKey{0, 0x3D},
      BiosKey{0, 0x48},
      host::ScriptMouseMove{4, -2},
      host::ScriptButtons{1},
      host::ScriptButtons{0},
      host::ScriptButtons{4},
      host::ScriptBreak{},
      BiosKey{0x7B, 0x1A},
      host::ScriptWait{18},
      host::ScriptScreenshot{"out.png"},
      host::ScriptButtons{4},  // middle already down from !PRESS
      host::ScriptButtons{4},
  };
  // The loop compares only the variant kinds; the values of three steps are then checked one by
  // one.
  ASSERT_EQ(result.steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.steps[i].index(), expected[i].index()) << i;
  }
  EXPECT_EQ(std::get<host::ScriptMouseMove>(result.steps[5]).dy, -2);
  EXPECT_EQ(std::get<BiosKey>(result.steps[10]), (BiosKey{0x7B, 0x1A}));
  EXPECT_EQ(std::get<host::ScriptScreenshot>(result.steps[12]).path, "out.png");
}

// Each offset is where the faulting item starts: the brace of a bad name or command, or the byte
// that cannot be read. It is 0 when the script begins with the bad item.
TEST(KeyScript, FaultsGiveTheirPlace) {
  struct Case {
    const char* text;
    std::size_t offset;
  };
  const Case cases[] = {
      {"ab{NOPE}", 2},       {"{ENTER", 0},        {"x{!MOVE 1}", 1},
      {"{!CLICK X}", 0},     {"{!KEY 1ff 0}", 0},  {"{!FLY}", 0},
      {"\xE9", 0},           {"{}", 0},            {"{!}", 0},
  };
  for (const Case& c : cases) {
    const ui::KeyScriptResult result = ui::ParseKeyScript(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error_offset, c.offset) << c.text;
    // A failed parse keeps no partial steps, even when good keys came before the fault, as in
    // ab{NOPE}.
    EXPECT_TRUE(result.steps.empty());
  }
}

}  // namespace
