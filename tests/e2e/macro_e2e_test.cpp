// Keystroke macros across runs of the schematic editor, headless: the
// first captures a macro while doing the work by hand and writes the macros
// to a file; the second, in a fresh folder with only that file, reads it,
// plays the key, and must end on the very same screen, or save the very
// same worksheet as a run that types the keys itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/png_file.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::seconds;
using testing_support::ProgramRun;
using testing_support::TemporaryFolder;

ProgramRun RunProgram(const char* program, const std::string& keys,
                      const std::filesystem::path& folder) {
  return testing_support::RunIn(
      {program},
      {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=", "RACOD_KEYS=" + keys,
       "RACOD_SCREENSHOT=", "RACOD_NOW=2026-01-02T03:04:05"},
      folder, seconds(60));
}

ProgramRun RunTresk(const std::string& keys, const std::filesystem::path& folder) {
  return RunProgram(RACOD_TRESK_PATH, keys, folder);
}

TEST(MacroRuns, AMacroCapturedWrittenReadAndPlayedEndsOnTheScreenDoneByHand) {
  // Both runs show prompts during macros ("Macro Prompts" on), so that the
  // played macro redraws as the hand did.
  const std::string prompts_on = "SMY";
  TemporaryFolder by_hand("racod-macro-hand");
  const ProgramRun first = RunTresk(prompts_on +
                                        "MC{F5}{ENTER}"       // capture F5
                                        "ZO{R}{R}{R}{D}{D}M"  // zoom out, move; M ends it
                                        "MWKEYS.MAC{ENTER}"   // write the macros
                                        "{!SHOT hand.png}",
                                    by_hand.path());
  ASSERT_TRUE(first.ending.exited);
  EXPECT_EQ(first.ending.status, 100);
  const std::string file = testing_support::ReadText(by_hand.path() / "KEYS.MAC");
  EXPECT_EQ(file, "{F5}=ZO{R}{R}{R}{D}{D}{}\r\n\x1A");

  TemporaryFolder played("racod-macro-played");
  std::filesystem::copy_file(by_hand.path() / "KEYS.MAC", played.path() / "KEYS.MAC");
  const ProgramRun second =
      RunTresk(prompts_on + "MRKEYS.MAC{ENTER}{F5}{!SHOT played.png}", played.path());
  ASSERT_TRUE(second.ending.exited);
  EXPECT_EQ(second.ending.status, 100);

  const auto hand = host::ReadPng((by_hand.path() / "hand.png").string());
  const auto macro = host::ReadPng((played.path() / "played.png").string());
  ASSERT_TRUE(hand && macro);
  EXPECT_EQ(testing_support::FirstDifference(*macro, *hand), "");
  // And the work was done: the screen is not the one a fresh start shows.
  TemporaryFolder fresh("racod-macro-fresh");
  ASSERT_TRUE(RunTresk(prompts_on + "{!SHOT fresh.png}", fresh.path()).ending.exited);
  const auto start = host::ReadPng((fresh.path() / "fresh.png").string());
  ASSERT_TRUE(start);
  EXPECT_NE(testing_support::FirstDifference(*start, *hand), "");
}

TEST(MacroRuns, AWirePlacedByAPlayedMacroIsSavedAsTheWirePlacedByHand) {
  // Place, Wire, B at the start cursor (300, 140), three steps right, two
  // up, E: two wires sharing the corner (330, 140).
  const std::string wire = "PWB{R}{R}{R}{U}{U}E";
  const std::string save = "QUT.SCH{ENTER}A";  // Quit, Update File, the name, Abandon Edits

  TemporaryFolder captured("racod-macro-wire");
  const ProgramRun first =
      RunTresk("MC{F6}{ENTER}" + wire + "M" + "MWWIRE.MAC{ENTER}", captured.path());
  ASSERT_TRUE(first.ending.exited);
  EXPECT_EQ(first.ending.status, 100) << first.err;
  EXPECT_EQ(testing_support::ReadText(captured.path() / "WIRE.MAC"),
            "{F6}=PWB{R}{R}{R}{U}{U}E{}\r\n\x1A");

  TemporaryFolder played("racod-macro-wire-played");
  std::filesystem::create_directory(played.path() / "Racod");
  std::filesystem::copy_file(captured.path() / "WIRE.MAC", played.path() / "WIRE.MAC");
  const ProgramRun second = RunTresk("MRWIRE.MAC{ENTER}{F6}" + save, played.path());
  ASSERT_TRUE(second.ending.exited);
  EXPECT_EQ(second.ending.status, 0) << second.err;

  TemporaryFolder typed("racod-macro-wire-typed");
  std::filesystem::create_directory(typed.path() / "Racod");
  const ProgramRun third = RunTresk(wire + save, typed.path());
  ASSERT_TRUE(third.ending.exited);
  EXPECT_EQ(third.ending.status, 0) << third.err;

  const auto by_macro = testing_support::ReadFileBytes(played.path() / "Racod" / "T.SCH");
  const auto by_hand = testing_support::ReadFileBytes(typed.path() / "Racod" / "T.SCH");
  EXPECT_EQ(by_macro, by_hand);
  // The file header (32), the worksheet header record (338), two wire
  // records (kind 3, 8 bytes: x1 y1 x2 y2) and the end record.
  const std::vector<std::uint8_t> wires = {3, 8, 0, 44, 1, 140, 0, 74, 1, 140, 0,
                                           3, 8, 0, 74, 1, 140, 0, 74, 1, 120, 0};
  ASSERT_EQ(by_hand.size(), 32u + 338u + wires.size() + 3u);
  EXPECT_TRUE(std::equal(wires.begin(), wires.end(), by_hand.begin() + 32 + 338));
}

// A worksheet record: kind, length, the 16-bit values, then the bytes.
std::vector<std::uint8_t> Record(std::uint8_t kind, std::initializer_list<int> words,
                                 std::initializer_list<int> bytes = {}) {
  std::vector<std::uint8_t> out = {kind, static_cast<std::uint8_t>(2 * words.size() + bytes.size()), 0};
  for (const int w : words) {
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  for (const int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(MacroRuns, TheDemonstrationMacroDrawsTheCircuitItsCaptionsDescribe) {
  // Alt+D of the installed DEMO.MAC; the key after its closing pause, then
  // the worksheet saved through the Quit list.
  TemporaryFolder folder("racod-macro-demo");
  std::filesystem::create_directory(folder.path() / "Racod");
  const ProgramRun run =
      RunTresk("MRRacod\\DEMO.MAC{ENTER}{\\D}{ENTER}QUDEMO.SCH{ENTER}A", folder.path());
  ASSERT_TRUE(run.ending.exited);
  ASSERT_EQ(run.ending.status, 0) << run.err;
  const auto file = testing_support::ReadFileBytes(folder.path() / "Racod" / "DEMO.SCH");

  // Every step starts from "%": the cursor at (10, 20), then the steps of
  // 10 the macro text moves.
  std::vector<std::uint8_t> expected;
  const auto add = [&expected](const std::vector<std::uint8_t>& record) {
    expected.insert(expected.end(), record.begin(), record.end());
  };
  add(Record(10, {100, 80}, {0, 3, 'V', 'C', 'C'}));  // power: Circle, "VCC"
  add(Record(3, {100, 80, 300, 80}));                 // the wire, right ...
  add(Record(3, {300, 80, 300, 200}));                // ... then down
  add(Record(5, {200, 80}));                          // the junction on it
  add(Record(3, {200, 80, 200, 200}));                // the second wire
  add(Record(7, {200, 200, 1}, {2, 'I', 'N'}));       // labels of size 1
  add(Record(7, {300, 200, 1}, {3, 'O', 'U', 'T'}));
  const std::string text = "Racod macro demo";
  std::vector<std::uint8_t> text_record = Record(11, {100, 260, 1}, {static_cast<int>(text.size())});
  text_record.insert(text_record.end(), text.begin(), text.end());
  text_record[1] = static_cast<std::uint8_t>(text_record.size() - 3);
  add(text_record);
  add({0x0F, 0, 0});  // the end record; no parts, so no library names

  ASSERT_EQ(file.size(), 32u + 338u + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 32 + 338));
}

TEST(MacroRuns, EachProgramPlaysTheCtrlPgDnMacroOfItsStartUpFile) {
  struct Case {
    const char* program;
    const char* file;  // in the home directory
    const char* body;  // of the start macro, and what the hand types instead
  };
  const Case cases[] = {
      {RACOD_TRESK_PATH, "RacodKMW.MAC", "ZO"},    // zoom out
      {RACOD_PARSMITH_PATH, "RacodLIB.MAC", "M"},  // the Macro list
  };
  for (const Case& c : cases) {
    TemporaryFolder started("racod-macro-start");
    std::filesystem::create_directory(started.path() / "Racod");
    std::ofstream(started.path() / "Racod" / c.file, std::ios::binary)
        << "Played at start-up.\r\n{^PGDN}=" << c.body << "{}\r\n\x1A";
    ASSERT_TRUE(RunProgram(c.program, "{!SHOT start.png}", started.path()).ending.exited)
        << c.program;
    TemporaryFolder by_hand("racod-macro-start-hand");
    ASSERT_TRUE(RunProgram(c.program, std::string(c.body) + "{!SHOT start.png}", by_hand.path())
                    .ending.exited)
        << c.program;
    const auto played = host::ReadPng((started.path() / "start.png").string());
    const auto typed = host::ReadPng((by_hand.path() / "start.png").string());
    ASSERT_TRUE(played && typed) << c.program;
    EXPECT_EQ(testing_support::FirstDifference(*played, *typed), "") << c.program;
  }
}

}  // namespace
