// Handing the terminal to the command interpreter: the child's environment,
// the console messages and retries, and the screen coming back.
#include "ui/suspend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/memory_arena.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/interaction_fixture.h"
#include "tests/ui/stdout_capture.h"
#include "ui/interrupt_handlers.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DriverFunction;
using testing_support::StdoutCapture;

// Sets or unsets a variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  // The old value is kept only when the variable was set, so the destructor can tell "was unset"
  // from "was empty"; a null value unsets it for the test.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name's storage must outlive the object; each use here passes
  // a literal.
  const char* name_;
  std::optional<std::string> old_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Suspend : public testing_support::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    // The machine as a program sees it after shrinking its own block.
    host::DosError error = host::DosError::kNone;
    host::ArenaResize(host::BootArena(), 6000, error);
    folder_ = temporary_.path();
    // The counters are static and survive from test to test, so they are zeroed here.
    reinitialised_ = 0;
    redrawn_ = 0;
    // Routes display callbacks to the counting Display; handlers are installed so ExpectScreenBack
    // can check they are back after the call.
    player.others = &display_;
    ui::InstallHandlers();
  }
  void TearDown() override {
    ui::RemoveHandlers();
    InteractionTest::TearDown();
  }

  // An interpreter that writes its PROMPT and arguments to "out.txt".
  fs::path WriteInterpreter(const std::string& name) const {
    // The script writes to folder_/out.txt by absolute path, so a copy placed elsewhere still
    // reports into the same file; one ARG line per argument shows how the tail was split.
    const fs::path path = folder_ / name;
    std::ofstream(path) << "#!/bin/sh\n{ printf 'PROMPT=%s\\n' \"$PROMPT\"; "
                           "for a in \"$@\"; do printf 'ARG=%s\\n' \"$a\"; done; } > '"
                        << (folder_ / "out.txt").string() << "'\n";
    // owner_all includes execute permission, which running the script through its #! line needs.
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Every step back in place after the call.
  void ExpectScreenBack() const {
    // The first recorded driver call must close graphics, and reinitialise and redraw must each
    // happen exactly once.
    EXPECT_EQ(driver.calls.front().function, DriverFunction::kCloseGraphics);
    EXPECT_EQ(reinitialised_, 1);
    EXPECT_EQ(redrawn_, 1);
    EXPECT_TRUE(ui::Input().HandlersInstalled);
  }

  testing_support::TemporaryFolder temporary_{"racod-suspend"};
  fs::path folder_;
  // Static so the nested Display, which has no pointer to the fixture, can reach them.
  static inline int reinitialised_ = 0;
  static inline int redrawn_ = 0;
  // The display's side of the program: counts its reinitialisations and redraws.
  struct Display : ui::ProgramServices {
    void ReinitialiseDisplay() override { ++reinitialised_; }
    void RedrawScreen() override { ++redrawn_; }
  } display_;
};

TEST(ChildEnvironment, MarksThePrompt) {
  using Strings = std::vector<std::string>;
  struct Case {
    Strings environment;
    Strings child;
  };
  // An existing PROMPT keeps its place and gains $G, so "$P" becomes "$P$G" and an empty one "$G";
  // without an upper-case PROMPT starting some string, "PROMPT=$N$G$G" is appended after the
  // others.
  const Case cases[] = {
      {{"PATH=/bin", "PROMPT=$P"}, {"PATH=/bin", "PROMPT=$P$G"}},
      {{"PATH=/bin"}, {"PATH=/bin", "PROMPT=$N$G$G"}},
      {{}, {"PROMPT=$N$G$G"}},
      {{"prompt=$P"}, {"prompt=$P", "PROMPT=$N$G$G"}},  // names match in upper case only
      {{"XPROMPT=1"}, {"XPROMPT=1", "PROMPT=$N$G$G"}},  // at the start of a string
      {{"PROMPT="}, {"PROMPT=$G"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::ChildEnvironment(c.environment), c.child);
}

// COMSPEC is filled from SHELL only when COMSPEC itself is unset; a set COMSPEC is kept.
TEST(ProgramEnvironment, TheUsersShellStandsForTheInterpreter) {
  {
    ScopedVariable comspec("COMSPEC", nullptr);
    ScopedVariable shell("SHELL", "/bin/zsh");
    const std::vector<std::string> environment = ui::ProgramEnvironment();
    const std::string* found = ui::FindVariable(environment, "COMSPEC=");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "COMSPEC=/bin/zsh");
  }
  {
    ScopedVariable comspec("COMSPEC", "/opt/other");
    ScopedVariable shell("SHELL", "/bin/zsh");
    const std::vector<std::string> environment = ui::ProgramEnvironment();
    EXPECT_EQ(*ui::FindVariable(environment, "COMSPEC="), "COMSPEC=/opt/other");
  }
}

// With an empty tail the notice is printed and only the child's copy of PROMPT gains $G.
TEST_F(Suspend, AnInteractiveShellGetsTheMarkedPrompt) {
  ScopedVariable comspec("COMSPEC", WriteInterpreter("sh1").c_str());
  ScopedVariable prompt("PROMPT", "$P");
  StdoutCapture capture;
  ui::RunCommandInterpreter("");
  EXPECT_EQ(capture.Text(), "type EXIT to return\r\n");
  EXPECT_EQ(ReadFile(folder_ / "out.txt"), "PROMPT=$P$G\n");
  EXPECT_STREQ(std::getenv("PROMPT"), "$P");  // the editor's own is unchanged
  ExpectScreenBack();
}

// "/C" becomes the shell's -c and the rest stays one argument; with a tail no notice is printed,
// and an unset PROMPT gives the child $N$G$G.
TEST_F(Suspend, ACommandTailRunsThroughTheShell) {
  ScopedVariable comspec("COMSPEC", WriteInterpreter("sh2").c_str());
  ScopedVariable prompt("PROMPT", nullptr);
  StdoutCapture capture;
  ui::RunCommandInterpreter("/C PARTS LIB.TXT");
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(ReadFile(folder_ / "out.txt"), "PROMPT=$N$G$G\nARG=-c\nARG=PARTS LIB.TXT\n");
  EXPECT_EQ(std::getenv("PROMPT"), nullptr);
  ExpectScreenBack();
}

// With neither COMSPEC nor SHELL set, the notice still comes first, then error 10 and a wait that
// uses up the scripted "x".
TEST_F(Suspend, WithoutAnInterpreterNamedItIsABadEnvironment) {
  ScopedVariable comspec("COMSPEC", nullptr);
  ScopedVariable shell("SHELL", nullptr);
  Script("x");
  StdoutCapture capture;
  ui::RunCommandInterpreter("");
  EXPECT_EQ(capture.Text(),
            "type EXIT to return\r\n"
            "\r\nMSDOS Error # 10Bad Environment     \r\n"
            "\r\ntype any key to continue...\r\n");
  EXPECT_EQ(Bells(), 1u);
  EXPECT_EQ(host::ScriptStepsLeft(), 0u);  // the key was waited for
  ExpectScreenBack();
}

// The interpreter's folder does not exist, so every start fails: "x" asks again and Esc gives up,
// two prompts and two bells.
TEST_F(Suspend, AMissingInterpreterIsAskedForUntilEsc) {
  const std::string missing = (folder_ / "nowhere" / "sh").string();
  ScopedVariable comspec("COMSPEC", missing.c_str());
  Script("x{ESC}");
  StdoutCapture capture;
  ui::RunCommandInterpreter("/C PARTS");
  const std::string ask =
      "\r\nPlease insert a disk containing COMMAND.COM into drive /\r\n"
      "Esc returns to the editor."
      "\r\ntype any key to continue...\r\n";
  EXPECT_EQ(capture.Text(), ask + ask);
  EXPECT_EQ(Bells(), 2u);
  ExpectScreenBack();
}

TEST_F(Suspend, TheInterpreterStartsOnceItIsThere) {
  // Static because the tick handler is a lambda without captures and gets a null argument, so
  // statics are all it can reach.
  static fs::path interpreter;
  static fs::path source;
  interpreter = folder_ / "later" / "sh";
  source = WriteInterpreter("sh3");
  ScopedVariable comspec("COMSPEC", interpreter.c_str());
  // While the user is asked, the interpreter appears; the key tries again.
  // The script's wait lets a tick pass: the interpreter appears on it.
  const host::TickVector ticks = host::GetTickVector();
  // The first tick copies the script into place and later ticks return at once, so the retry after
  // "x" finds it.
  host::SetTickVector({[](void*) {
                         if (fs::exists(interpreter)) return;
                         fs::create_directories(interpreter.parent_path());
                         fs::copy_file(source, interpreter);
                       },
                       nullptr});
  Script("{!WAIT 1}x");
  StdoutCapture capture;
  ui::RunCommandInterpreter("/C SIMULATE");
  host::SetTickVector(ticks);
  EXPECT_EQ(capture.Text(),
            "\r\nPlease insert a disk containing COMMAND.COM into drive /\r\n"
            "Esc returns to the editor."
            "\r\ntype any key to continue...\r\n");
  // The copy still writes to folder_/out.txt, so this shows the retried start ran with the tail.
  EXPECT_EQ(ReadFile(folder_ / "out.txt"), "PROMPT=$N$G$G\nARG=-c\nARG=SIMULATE\n");
  ExpectScreenBack();
}

}  // namespace
