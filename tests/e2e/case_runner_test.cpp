// The end-to-end cases in cases/: one test per folder, E2eCases/Case.Runs/NAME
// (a "-" in the folder's name becomes "_"). Each case runs its program
// headless in a fresh folder holding a copy of the case's input files, with
// its key script (keys.txt, when there is one) as RACOD_KEYS, and must end
// with the expected exit status. Every picture the run leaves (the script's
// {!SHOT name.png} and the final end.png) must equal expected/name.png pixel
// for pixel, and every other file in expected/ must equal the file of that
// name the run leaves (stdout.txt and stderr.txt hold the console) byte for
// byte. README.md says how to add a case.
//
// With RACOD_UPDATE_GOLDENS=1 the pictures in expected/ are written from
// what the run shows instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const fs::path kCases = RACOD_E2E_CASES_DIR;

// What case.txt says: the program, its arguments, the exit status.
struct CaseSettings {
  std::string program;
  std::vector<std::string> arguments;
  int status = 100;
};

// Reads case.txt: "program tresk|parsmith", "arguments WORD...",
// "status N"; "#" starts a comment. Returns what is wrong, empty when
// all is well.
std::string ReadSettings(const fs::path& file, CaseSettings& settings) {
  std::ifstream in(file);
  if (!in) return "no " + file.string();
  const std::map<std::string, std::string> programs = {{"tresk", RACOD_TRESK_PATH},
                                                       {"parsmith", RACOD_PARSMITH_PATH}};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    const std::string where = file.string() + ", line " + std::to_string(number) + ": ";
    if (keyword == "program") {
      std::string name;
      words >> name;
      if (programs.count(name) == 0) return where + "the program is tresk or parsmith";
      settings.program = programs.at(name);
    } else if (keyword == "arguments") {
      for (std::string word; words >> word;) settings.arguments.push_back(word);
    } else if (keyword == "status") {
      if (!(words >> settings.status)) return where + "the status is a number";
    } else {
      return where + "unknown keyword \"" + keyword + "\"";
    }
  }
  if (settings.program.empty()) return file.string() + " names no program";
  return {};
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(kCases, error)) {
    if (item.is_directory()) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

class Case : public testing::TestWithParam<std::string> {};

TEST_P(Case, Runs) {
  const fs::path folder = kCases / GetParam();
  const fs::path expected = folder / "expected";
  CaseSettings settings;
  ASSERT_EQ(ReadSettings(folder / "case.txt", settings), "");
  if (!testing_support::UpdatingGoldens()) {
    ASSERT_TRUE(fs::is_directory(expected) && !fs::is_empty(expected))
        << "the case has no expected files in " << expected;
  }

  testing_support::TemporaryFolder run_folder("racod-e2e");
  const fs::path& here = run_folder.path();
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (item.is_regular_file() && name != "case.txt") fs::copy_file(item.path(), here / name);
    // Folders of inputs (the home folder "Racod" with a library) too.
    if (item.is_directory() && name != "expected") {
      fs::copy(item.path(), here / name, fs::copy_options::recursive);
    }
  }
  const bool scripted = fs::exists(folder / "keys.txt");
  std::vector<std::string> argv = {settings.program};
  argv.insert(argv.end(), settings.arguments.begin(), settings.arguments.end());
  const testing_support::ProgramRun run = testing_support::RunIn(
      argv,
      {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=",
       scripted ? "RACOD_KEYS=@keys.txt" : "RACOD_KEYS=", "RACOD_SCREENSHOT=end.png",
       "RACOD_NOW=2026-01-02T03:04:05"},
      here, seconds(60));
  ASSERT_TRUE(run.ending.exited) << (run.ending.timed_out ? "hung" : "killed") << "\n" << run.err;
  EXPECT_EQ(run.ending.status, settings.status) << run.err;

  // Every picture the run took against its expected picture.
  for (const auto& item : fs::directory_iterator(here)) {
    if (item.path().extension() != ".png") continue;
    const std::string name = item.path().filename().string();
    if (fs::exists(folder / name)) continue;  // an input picture
    if (!testing_support::UpdatingGoldens() && !fs::exists(expected / name)) {
      ADD_FAILURE() << "the run took " << name << " but there is no expected/" << name
                    << " (RACOD_UPDATE_GOLDENS=1 writes it)";
      continue;
    }
    if (testing_support::UpdatingGoldens()) fs::create_directories(expected);
    EXPECT_EQ(testing_support::CheckGoldenFile(item.path(), expected / name), "") << name;
  }
  // Every expected file was made, the same as expected.
  if (!fs::is_directory(expected)) return;
  for (const auto& item : fs::directory_iterator(expected)) {
    const std::string name = item.path().filename().string();
    if (!fs::exists(here / name)) {
      ADD_FAILURE() << "expected/" << name << " was not made by the run";
    } else if (item.path().extension() != ".png") {
      EXPECT_EQ(testing_support::ReadText(here / name), testing_support::ReadText(item.path()))
          << name << " differs from expected/" << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(E2eCases, Case, testing::ValuesIn(CaseNames()), TestName);

// A cases folder that cannot be found must not pass as "no cases".
TEST(E2eCases, TheCasesFolderHoldsCases) {
  EXPECT_GE(CaseNames().size(), 10u) << "no case folders in " << kCases;
}

}  // namespace
