// A random-key soak: each program gets thousands of random keys, mouse
// moves and clicks, Ctrl+Breaks, Print Screens, raw key pairs and waits, and
// must use them all up and end with status 100: no crash, no hang, and (in
// the sanitizer build) no memory error, undefined behaviour or leak.
//
// RACOD_SOAK_KEYS sets the number of steps per run (default 50000),
// RACOD_SOAK_SEED the first seed. A failing script is kept next to the test
// binary as soak-<program>-<seed>.keys, to run again with RACOD_KEYS=@file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "tests/e2e/saved_sheet_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/record_builders.h"
#include "ui/key_names.h"

namespace {

using std::chrono::seconds;

std::size_t SettingOr(const char* name, std::size_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : fallback;
}

std::string RandomScript(std::uint32_t seed, std::size_t steps) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<std::string_view> names;
  for (std::size_t i = 1; i < ui::kKeyNameCount; ++i) names.push_back(ui::KeyName(i));
  const char* buttons[] = {"L", "M", "R"};
  const char* button_words[] = {"PRESS", "RELEASE", "CLICK"};
  std::string script;
  for (std::size_t step = 0; step < steps; ++step) {
    const int kind = below(100);
    char text[64];
    if (kind < 35) {
      char c = static_cast<char>(0x20 + below(0x5F));
      // Braces belong to the script's syntax; Q opens the Quit list, whose
      // letters end the program before the script is used up.
      if (c == '{' || c == '}' || c == 'Q' || c == 'q') c = 'x';
      script.push_back(c);
    } else if (kind < 60) {
      script +=
          "{" +
          std::string(names[static_cast<std::size_t>(below(static_cast<int>(names.size())))]) + "}";
    } else if (kind < 68) {
      script += "{ENTER}";
    } else if (kind < 73) {
      script += "{ESC}";
    } else if (kind < 83) {
      std::snprintf(text, sizeof text, "{!MOVE %d %d}", below(81) - 40, below(81) - 40);
      script += text;
    } else if (kind < 89) {
      script += std::string("{!") + button_words[below(3)] + " " + buttons[below(3)] + "}";
    } else if (kind < 90) {
      script += "{!BREAK}";
    } else if (kind < 91) {
      script += "{!PRTSC}";
    } else if (kind < 95) {
      // A raw pair whose character is Q or q would open the Quit list too.
      int character = below(256);
      const int scan = below(256);
      if (character == 'Q' || character == 'q') character = 'x';
      std::snprintf(text, sizeof text, "{!KEY %02x %02x}", character, scan);
      script += text;
    } else if (kind < 99) {
      std::snprintf(text, sizeof text, "{!WAIT %d}", below(30));
      script += text;
    } else {
      script += below(50) == 0 ? "{!SHOT soak.png}" : "{U}";
    }
    if (step % 40 == 39) script += "\n";
  }
  return script;
}

// Keys that take the library editor through every command it has before the
// random keys: Conditions, Set, Zoom, Tag, Jump, Origin, and Body with each
// sub-command on a graphic part with a convert body (both bodies), then
// Kind of Part to a block part and back; then Quit Initialize, Get of a new
// part, Pin with each operation, Name, Reference, Library with each entry
// and Quit's Write to File and Update File.
constexpr std::string_view kParsmithTour =
    "{ESC}c{ESC}svyspysSy{ESC}zizs{D}{D}{ENTER}zozczs{ENTER}tajax5{ENTER}jy+3{ENTER}o"
    "bg2y{R}{R}{R}{R}{D}{D}{D}p"
    "b"
    "lb{R}b{D}bbn{R}b{D}e"
    "c{R}{D}c{R}{R}e{ESC}"
    "a{R}{D}c{R}{R}e{D}{D}e{ESC}"
    "tABCDEFGHIJKL{ENTER}lllsp{ENTER}"
    "inp{ESC}alp{ESC}arp{ESC}bp{ESC}oop{ESC}ohp{ESC}{ESC}"
    "lzi{ENTER}bj{ESC}t{ESC}o{D}e"
    "f{R}f{L}{L}f{ESC}"
    "d{R}dd{ESC}"
    "s{R}{R}{D}{ESC}s{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{D}p"
    "ey{ESC}"
    "zs{ENTER}jx400{ENTER}blb{R}{D}e{ESC}"
    "bkg3ny{ESC}bkby1yy{ESC}bkgy2y{ESC}"
    "{ESC}{ESC}qi{ENTER}gtour{ENTER}{ENTER}tour{ENTER}{ENTER}g2y{R}{R}{R}{R}{D}{D}{D}{D}p"
    "pa\\a\\{ENTER}1{ENTER}2{ENTER}od{D}{D}ab{ENTER}{ENTER}3{ENTER}plnx{ENTER}p4{ENTER}{ESC}"
    "tbs{D}{D}{D}{ENTER}d{U}{U}a{ESC}{ESC}"
    "naalias{ENTER}sp{ENTER}e{ENTER}{RUBOUT}z{ENTER}{ENTER}pd{ENTER}{ESC}r{RUBOUT}ic{ENTER}lu"
    "lpa74ls{ENTER}l{ENTER}{D}a74hc{ENTER}h{ENTER}e{ENTER}{R}e{RUBOUT}{ENTER}{D}dq"
    "np{ENTER}{ENTER}{ENTER}{ESC}{ESC}lug74lstouz{ENTER}llfdir.txt{ENTER}lbaffbqlbsnope{ENTER}"
    "touz{ENTER}{ENTER}{ESC}{ESC}ldnope{ENTER}ld{ENTER}{ESC}{ESC}"
    "qwtour.lib{ENTER}utour2.lib{ENTER}{ESC}"
    "{!MOVE 30 20}{!CLICK M}";

// A worksheet of crossing wires with junctions and labels, for the
// schematic editor's tour of Edit, Delete, Undo and Block before its random
// keys.
std::vector<e2e_test::Record> SoakSheetRecords() {
  std::vector<e2e_test::Record> records;
  for (int i = 0; i < 8; ++i) {
    const int at = 60 + 30 * i;
    records.push_back({worksheet::ObjectKind::kWire, worksheet_test::LineData(40, at, 320, at)});
    records.push_back({worksheet::ObjectKind::kWire, worksheet_test::LineData(at, 40, at, 320)});
    records.push_back({worksheet::ObjectKind::kJunction, worksheet_test::JunctionData(at, at)});
    records.push_back({worksheet::ObjectKind::kDashedLine, worksheet_test::LineData(at, 330, at + 20, 330)});
    records.push_back({worksheet::ObjectKind::kLabel, worksheet_test::TextData(at + 10, at, 1, "NET")});
  }
  return records;
}

// Loads that worksheet, then Edit (a label: name, size, orientation), Delete
// (Object with a choice, Block, Undo) and
// Block (Move, Drag, Save, Get, Fixup both ways, Export, Import).
constexpr std::string_view kTreskTour =
    "QIsoak.sch{ENTER}"
    "e{R}en{RUBOUT}X{ENTER}lsov{ESC}{ESC}{L}"
    "dod{ENTER}{R}{R}{R}d{ESC}dudbb{R}{R}{R}{D}{D}{D}edudu"
    "bmb{R}{R}{R}{D}{D}{D}e{D}{D}{R}pbdb{R}{R}{R}{R}{D}{D}e{L}{L}{D}p"
    "bsb{R}{R}{R}{R}{R}{D}{D}{D}ebg{R}{R}{R}{R}{R}{R}p{D}{D}{D}{D}p{ESC}"
    "bfp{ENTER}{R}{R}d{D}{D}e{ESC}bfp{D}{ENTER}{ENTER}{ENTER}{R}e{ESC}"
    "beb{R}{R}{R}{D}{D}eblock.blk{ENTER}biblock.blk{ENTER}{R}{R}p";

// The empty worksheet file the schematic editor writes, with the soak's
// records spliced in, as SOAK.SCH.
void WriteSoakSheet(const testing_support::fs::path& folder) {
  testing_support::fs::create_directory(folder / "Racod");
  const auto run = e2e_test::RunTresk(folder, "QUempty.sch{ENTER}A");
  ASSERT_EQ(run.ending.status, 0) << run.err;
  const std::vector<std::uint8_t> empty = testing_support::ReadFileBytes(folder / "Racod" / "EMPTY.SCH");
  ASSERT_EQ(empty.size(), 32u + 341u);
  testing_support::WriteFileBytes(folder / "Racod" / "SOAK.SCH",
                                  e2e_test::WorksheetFile(empty, SoakSheetRecords(), 60, 60));
}

void Soak(const std::string& program, const std::string& label, std::string_view prelude = {}) {
  const std::size_t steps = SettingOr("RACOD_SOAK_KEYS", 50000);
  const auto first_seed = static_cast<std::uint32_t>(SettingOr("RACOD_SOAK_SEED", 1));
  for (std::uint32_t seed = first_seed; seed < first_seed + 3; ++seed) {
    testing_support::TemporaryFolder folder("racod-e2e");
    if (label == "tresk") WriteSoakSheet(folder.path());
    // The last step leaves a picture behind: the proof that every step before
    // it was taken.
    const std::string script =
        std::string(prelude) + RandomScript(seed, steps) + "{!SHOT last-step.png}";
    std::ofstream(folder.path() / "soak.keys") << script;
    if (label == "tresk") {
      // A part library, so that Get reaches its pick lists and the placing
      // of parts.
      testing_support::fs::create_directory(folder.path() / "Racod");
      testing_support::fs::copy_file(
          testing_support::fs::path(RACOD_E2E_CASES_DIR) / "tresk-get-part-ghost/Racod/TEST.LIB",
          folder.path() / "Racod" / "TEST.LIB");
      std::ofstream(folder.path() / "RACOD.OVL") << "racod-configuration 1\nlibrary TEST.LIB\n";
    }
    const testing_support::ProgramRun run = testing_support::RunIn(
        {program},
        {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=",
         "RACOD_KEYS=@soak.keys", "RACOD_SCREENSHOT=", "RACOD_NOW=2026-01-02T03:04:05"},
        folder.path(), seconds(900));
    const bool sanitizer_report = run.err.find("Sanitizer") != std::string::npos ||
                                  run.err.find("runtime error") != std::string::npos;
    const bool all_taken = testing_support::fs::exists(folder.path() / "last-step.png");
    const bool good =
        run.ending.exited && run.ending.status == 100 && !sanitizer_report && all_taken;
    if (!good) {
      const std::string kept = "soak-" + label + "-" + std::to_string(seed) + ".keys";
      std::ofstream(kept) << script;
      ADD_FAILURE() << label << " seed " << seed << ": "
                    << (run.ending.timed_out ? "hung"
                        : run.ending.exited  ? "exit status " + std::to_string(run.ending.status)
                                             : "signal " + std::to_string(run.ending.status))
                    << (all_taken ? "" : ", not every step taken") << "; script kept as " << kept
                    << "\n"
                    << run.err.substr(0, 4000);
    }
  }
}

TEST(Soak, TheSchematicEditorTakesRandomKeys) { Soak(RACOD_TRESK_PATH, "tresk", kTreskTour); }
TEST(Soak, TheLibraryEditorTakesRandomKeys) {
  Soak(RACOD_PARSMITH_PATH, "parsmith", kParsmithTour);
}

}  // namespace
