// The programs' start-up as a user meets it: each case runs the real
// executable in a fresh folder and compares its console bytes and exit code.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/machine.h"
#include "host/memory_arena.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestFolder;

// Outcome of one run: all standard output as raw bytes, and the exit status, or -1 when the
// program was killed by a signal or stopped at the time limit.
struct RunResult {
  std::string output;
  int exit_code = -1;
};

// Runs the program in `folder` headless, without a key script (it ends at
// its first key read) and without a fixed date; leaves no file of its own.
RunResult RunIn(const char* program, const fs::path& folder, const std::string& argument = {}) {
  std::vector<std::string> argv = {program};
  if (!argument.empty()) argv.push_back(argument);
  // Each bare "NAME=" removes that variable from the child's environment, so RACOD_NOW and
  // RACOD_KEYS are unset while RACOD_VIDEO is set to headless; the program is killed after 60
  // seconds.
  const testing_support::ProgramRun run =
      testing_support::RunIn(argv, {"RACOD_NOW=", "RACOD_VIDEO=headless", "RACOD_KEYS="}, folder,
                             std::chrono::seconds(60));
  // These are the files Start redirected output into; RunIn has already read them into run.out and
  // run.err.
  fs::remove(folder / "stdout.txt");
  fs::remove(folder / "stderr.txt");
  RunResult result;
  // A signal or a timeout gives -1, which matches none of the exit codes the tests expect.
  result.exit_code = run.ending.exited ? run.ending.status : -1;
  // Standard error is kept out of the result and never compared here.
  result.output = run.out;
  return result;
}

void WriteFile(const fs::path& path, const std::string& text) {
  // Binary mode writes the text byte for byte, so the configuration's "\n" line ends reach the
  // program as written.
  std::ofstream(path, std::ios::binary) << text;
}

// The programs end console lines with "\r\n", so every expected output uses it too.
const std::string kTreskBanner = "Tresk Schematic Editor  Version 1.00\r\n";
const std::string kParsmithBanner = "Parsmith Part Library Editor  Version 1.00\r\n";
const std::string kLoadingOverlay = "Loading \"RACOD.OVL\"\r\n";

// The smallest configuration these tests use: the format line and a driver line naming a file the
// programs look for in the Racod folder, as the Loading lines show.
std::string ConfigNaming(const std::string& driver) {
  return "racod-configuration 1\ndriver " + driver + "\n";
}

TEST(Startup, GarbageConfigurationIsIncompatible) {
  TestFolder folder;
  // The explicit length 12 keeps the whole literal, the zero byte and the text after it included,
  // which a plain C string would cut at the zero: four escaped bytes, seven letters and the
  // newline.
  WriteFile(folder.path() / "RACOD.OVL", std::string("\x4d\x5a\x90\x00garbage\n", 12));
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  // A configuration that is refused ends with status 10, printed as "Bad Environment".
  EXPECT_EQ(run.exit_code, 10);
  EXPECT_EQ(run.output, kTreskBanner + kLoadingOverlay +
                            "This file is incompatible.\r\n"
                            "RACOD.OVL line 1: the line holds a control character\r\n"
                            "\r\nMSDOS Error # 10Bad Environment     \r\n");
}

TEST(Startup, ParsmithRefusesAnIncompatibleConfigurationToo) {
  TestFolder folder;
  // The file is named in lower case yet the messages say RACOD.OVL, so the programs find it
  // whatever its case; the second line is the one refused.
  WriteFile(folder.path() / "racod.ovl", "racod-configuration 1\nsheet 2 0 0 0 0 0\n");
  const RunResult run = RunIn(RACOD_PARSMITH_PATH, folder.path());
  EXPECT_EQ(run.exit_code, 10);
  EXPECT_EQ(run.output, kParsmithBanner + kLoadingOverlay +
                            "This file is incompatible.\r\n"
                            "RACOD.OVL line 2: size A: the unit length (row 2) must not be 0\r\n"
                            "\r\nMSDOS Error # 10Bad Environment     \r\n");
}

TEST(Startup, WithoutAConfigurationTheDefaultsReachTheDriver) {
  TestFolder folder;
  // With no RACOD.OVL the program goes on to load Racod\EGADRV.DRV; only this prefix of the output
  // is checked.
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  const std::string expected_start =
      kTreskBanner + kLoadingOverlay + "Loading \"Racod\\EGADRV.DRV\"\r\n";
  EXPECT_EQ(run.output.substr(0, expected_start.size()), expected_start);
}

TEST(Startup, MissingDriver) {
  TestFolder folder;
  WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("NODRV.DRV"));
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  // A missing driver ends with status 2; the error line right-aligns the number in two columns ("
  // 2", "10") and pads the message to one width.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output, kTreskBanner + kLoadingOverlay +
                            "Loading \"Racod\\NODRV.DRV\"\r\n"
                            "An Error was encountered during the loading of this driver\r\n"
                            "\r\nMSDOS Error #  2File Not Found      \r\n");
}

TEST(Startup, DriverThatIsNotAModule) {
  TestFolder folder;
  WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("TEXT.DRV"));
  // Folder and file are lower case while the configuration says TEXT.DRV; the error is Bad Format,
  // not File Not Found, so the file was found whatever its case.
  fs::create_directory(folder.path() / "racod");
  WriteFile(folder.path() / "racod" / "text.drv", "not a driver\n");
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  EXPECT_EQ(run.exit_code, 11);
  // Only the error lines are looked for, wherever they appear in the output.
  EXPECT_NE(run.output.find("An Error was encountered during the loading of this driver\r\n"
                            "\r\nMSDOS Error # 11Bad Format          \r\n"),
            std::string::npos)
      << run.output;
}

TEST(Startup, DriverOfAnotherVersion) {
  struct Case {
    const char* program;
    std::string banner;
    std::string message;
  };
  // Tresk and Parsmith word the refusal differently but end with the same status 10.
  const Case cases[] = {
      {RACOD_TRESK_PATH, kTreskBanner, "This file is incompatible.\r\n"},
      {RACOD_PARSMITH_PATH, kParsmithBanner, "This driver is incompatible with the program\r\n"},
  };
  for (const Case& c : cases) {
    // A new folder per case, so the second program never sees files left by the first.
    TestFolder folder;
    WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("OLD.DRV"));
    fs::create_directory(folder.path() / "Racod");
    fs::copy_file(RACOD_RECORDING_DRIVER_V10, folder.path() / "Racod" / "OLD.DRV");
    const RunResult run = RunIn(c.program, folder.path());
    EXPECT_EQ(run.exit_code, 10);
    // The driver was never bound, so its CloseGraphics is not called.
    EXPECT_EQ(run.output, c.banner + kLoadingOverlay + "Loading \"Racod\\OLD.DRV\"\r\n" +
                              c.message + "\r\nMSDOS Error # 10Bad Environment     \r\n");
  }
}

TEST(Startup, BoundDriverIsClosedAtExit) {
  TestFolder folder;
  WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("REC.DRV"));
  fs::create_directory(folder.path() / "Racod");
  fs::copy_file(RACOD_RECORDING_DRIVER_V11, folder.path() / "Racod" / "REC.DRV");
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path(), "/M");
  // Headless without a key script the session ends at the command loop's
  // first look at the keyboard, with status 100.
  EXPECT_EQ(run.exit_code, 100);
  // Bound, then graphics on (0), extent (3), window (5), origin (4),
  // scale (15), clear (6), the banner (17, 28), the driver's banner (2) and the
  // origin below the prompt line (4); then the new worksheet is drawn (its
  // title block in stroke text, 42), and CloseGraphics (1) comes last.
  const std::string bound = kTreskBanner + kLoadingOverlay + "Loading \"Racod\\REC.DRV\"\r\n\r\n" +
                            "[0][3][5][4][15][6][17][28][2][4]";
  // Keeps the substr calls below in range and leaves room for the final three-character "[1]".
  ASSERT_GE(run.output.size(), bound.size() + 3);
  EXPECT_EQ(run.output.substr(0, bound.size()), bound);
  // The stroke text call must come after the checked prefix.
  EXPECT_NE(run.output.find("[42]", bound.size()), std::string::npos);
  EXPECT_EQ(run.output.substr(run.output.size() - 3), "[1]");
  // find returns the first match, so its equality with the last position means "[1]" appears
  // nowhere earlier.
  EXPECT_EQ(run.output.find("[1]"), run.output.size() - 3);  // closed once, at the end
}

TEST(Startup, MissingLibraryEndsTheStartUp) {
  TestFolder folder;
  // The library line follows the driver line, so the driver is loaded and bound before the missing
  // library is reached.
  WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("REC.DRV") + "library NONE.LIB\n");
  fs::create_directory(folder.path() / "Racod");
  fs::copy_file(RACOD_RECORDING_DRIVER_V11, folder.path() / "Racod" / "REC.DRV");
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  // Status 2, as for a missing driver; the library's Loading line carries no line end, so the
  // driver's "[1]" follows it directly.
  EXPECT_EQ(run.exit_code, 2);
  // The driver is bound but graphics never came on; its CloseGraphics (1)
  // still runs on the way out.
  EXPECT_EQ(run.output, kTreskBanner + kLoadingOverlay + "Loading \"Racod\\REC.DRV\"\r\n\r\n" +
                            "Loading \"Racod\\NONE.LIB\"[1]" +
                            "\r\nMSDOS Error #  2File Not Found      \r\n");
}

TEST(Startup, DriverFailingToOpenGraphics) {
  struct Case {
    const char* program;
    std::string banner;
    std::string message;
  };
  // Both programs end with status 8, printed as "Memory Limit"; only the message differs.
  const Case cases[] = {
      {RACOD_TRESK_PATH, kTreskBanner,
       "An unrecoverable error has occured inside the display driver.\r\n"},
      {RACOD_PARSMITH_PATH, kParsmithBanner,
       "An unrecoverable memory error has occured inside the display driver.\r\n"},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    WriteFile(folder.path() / "RACOD.OVL", ConfigNaming("BAD.DRV"));
    fs::create_directory(folder.path() / "Racod");
    fs::copy_file(RACOD_RECORDING_DRIVER_FAILING, folder.path() / "Racod" / "BAD.DRV");
    const RunResult run = RunIn(c.program, folder.path());
    EXPECT_EQ(run.exit_code, 8);
    // CloseGraphics once after the failure and once more on the way out.
    EXPECT_EQ(run.output, c.banner + kLoadingOverlay + "Loading \"Racod\\BAD.DRV\"\r\n\r\n" +
                              "[0][1]" + c.message + "[1]" +
                              "\r\nMSDOS Error #  8Memory Limit        \r\n");
  }
}

TEST(Startup, UnreadableConfiguration) {
  struct Case {
    const char* program;
    std::string banner;
    std::string before_error;
  };
  // Tresk prints nothing between the overlay line and the error line, while Parsmith names the
  // file first; both end with status 5.
  const Case cases[] = {
      {RACOD_TRESK_PATH, kTreskBanner, ""},
      {RACOD_PARSMITH_PATH, kParsmithBanner, "While loading \"RACOD.OVL\"\r\n"},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    fs::create_directory(folder.path() / "RACOD.OVL");  // a folder cannot be read as a file
    const RunResult run = RunIn(c.program, folder.path());
    EXPECT_EQ(run.exit_code, 5);
    EXPECT_EQ(run.output, c.banner + kLoadingOverlay + c.before_error +
                              "\r\nMSDOS Error #  5Access Denied       \r\n");
  }
}

TEST(Startup, ConfigurationLargerThanTheOverlayBlock) {
  TestFolder folder;
  std::string text = "racod-configuration 1\n";
  while (text.size() <= 32768) text += "# padding padding padding padding padding\n";
  // The loop stops at the first size above 32768, so the file holds at least 32769 bytes, all
  // after the first line in lines starting with '#'.
  WriteFile(folder.path() / "RACOD.OVL", text);
  const RunResult run = RunIn(RACOD_TRESK_PATH, folder.path());
  // The file is refused with status 8 and without the "incompatible" line.
  EXPECT_EQ(run.exit_code, 8);
  EXPECT_EQ(run.output,
            kTreskBanner + kLoadingOverlay + "\r\nMSDOS Error #  8Memory Limit        \r\n");
}

// The in-process part of start-up: the DOS version test and the shrink of
// the program's block, with program exit turned into an exception.
struct ProgramExit {
  // The status the program passed to its exit call.
  std::uint8_t code;
};

// Runs shell::StartProgram in this process; SetUp clears the start-up state and turns program exit
// into a thrown ProgramExit, so an exit returns control to the test instead of ending the test
// binary.
class StartProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ForgetStartupForTesting();
    host::SetExitHandler([](std::uint8_t code) { throw ProgramExit{code}; });
  }
  void TearDown() override {
    host::SetExitHandler(nullptr);
    // Restores DOS version 3.30 for later tests, since a test here sets another version.
    host::SetDosVersion({3, 30});
  }

  // Returns the exit status, or 255 when StartProgram returned without exiting; the console text
  // is taken on both paths while the capture is still alive.
  std::uint8_t ExitCodeOf(const std::string& tail, std::uint16_t program, std::string& output) {
    testing_support::StdoutCapture capture;
    try {
      shell::StartProgram(shell::kTreskProfile, tail, program);
    } catch (const ProgramExit& exit) {
      output = capture.Text();
      return exit.code;
    }
    output = capture.Text();
    return 255;  // went on to initialisation
  }
};

TEST_F(StartProgram, RefusesDosBeforeVersionTwo) {
  host::SetDosVersion({0, 0});
  // BootArena gives each test a fresh program block.
  const std::uint16_t program = host::BootArena();
  std::string output;
  // The refusal exits with status 0, not an error status.
  EXPECT_EQ(ExitCodeOf(" /M", program, output), 0);
  EXPECT_EQ(output, "<<<ERROR>>> This program requires DOS 2.0 or later revision\r\n");
}

TEST_F(StartProgram, ShrinksToTheLoadSize) {
  const std::uint16_t program = host::BootArena();
  std::string output;
  // 255 means start-up went on; " /y" is lower case yet Switch('Y') finds it, and "file" is taken
  // as the name.
  EXPECT_EQ(ExitCodeOf(" /y file", program, output), 255);
  EXPECT_EQ(output, "");
  EXPECT_EQ(host::ArenaBlockSize(program), 5684);
  EXPECT_TRUE(shell::Shell().command_line.Switch('Y'));
  EXPECT_EQ(shell::Shell().command_line.Name(), "file");
}

TEST_F(StartProgram, ShrinkFailureEndsWithTheDosError) {
  // A program block that is not a block: DOS refuses the resize.
  host::BootArena();
  std::string output;
  // BootArena resets the arena, but its block is not passed; 0x9000 is passed instead, and DOS
  // error 9 becomes both the exit status and the message.
  EXPECT_EQ(ExitCodeOf("", 0x9000, output), 9);
  EXPECT_EQ(output, "\r\nMSDOS Error #  9Bad Memory Address  \r\n");
}

TEST_F(StartProgram, SecondEntryGoesStraightToExit) {
  const std::uint16_t program = host::BootArena();
  std::string output;
  // The first entry goes on (255); the second exits at once with 0 and prints nothing, which the
  // empty output checks.
  EXPECT_EQ(ExitCodeOf("", program, output), 255);
  EXPECT_EQ(ExitCodeOf("", program, output), 0);
  EXPECT_EQ(output, "");
}

}  // namespace
