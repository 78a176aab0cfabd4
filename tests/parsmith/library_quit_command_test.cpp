#include "parsmith/library_quit_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "parsmith/library_editor.h"
#include "partlib/library_writer.h"
#include "partlib/part_library.h"
#include "tests/parsmith/editor_stage.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace parsmith_test {
namespace {

namespace fs = std::filesystem;
using parsmith::Editor;

class LibraryQuitTest : public EditorStage {
 protected:
  void SetUp() override {
    EditorStage::SetUp();
    fs::create_directory(Home());
    partlib::PartLibrary& library = Editor().library;
    ASSERT_EQ(partlib::StorePart(library, partlib_test::BlockPart("GATE", 3)),
              partlib::StoreOutcome::kStored);
    library.loaded = true;
    library.changed = true;
    library.name = "PARTS.LIB";
  }
  fs::path Home() const { return folder_.path() / "RACOD"; }
  std::vector<std::string> FilesAtHome() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Home())) {
      names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void Quit(std::string_view keys) {
    Script(keys);
    parsmith::LibraryQuitCommand();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
  // Runs Quit with the keys in a child process, which first lowers its
  // file size limit (`size_limit`, 0 for none) or gives up the
  // superuser's rights; the child's status is 0 when `message` was shown
  // and the library is still marked changed.
  int QuitInChild(std::string_view keys, rlim_t size_limit, std::string_view message) {
    Script(keys);
    const pid_t child = ::fork();
    if (child == 0) {
      if (size_limit != 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{size_limit, size_limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      } else {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
      }
      parsmith::LibraryQuitCommand();
      ::_exit(Shown(message) && Editor().library.changed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
  void ChangeTheLibrary() {
    partlib::PartLibrary& library = Editor().library;
    ASSERT_EQ(partlib::StorePart(library, partlib_test::BlockPart("COUNTER", 12)),
              partlib::StoreOutcome::kStored);
    library.changed = true;
  }

  testing_support::TestFolder folder_;
};

TEST_F(LibraryQuitTest, UpdateFileAndWriteToFile) {
  Quit("U{ESC}");
  EXPECT_FALSE(Editor().library.changed);
  const std::vector<std::uint8_t> written = testing_support::ReadFileBytes(Home() / "PARTS.LIB");
  EXPECT_EQ(written, partlib::EncodeLibrary(Editor().library));
  EXPECT_TRUE(Shown("Quit PARTS.LIB"));
  // Write to File: another name, the library keeps its own.
  Quit("Wcopy.lib{ENTER}{ESC}");
  EXPECT_EQ(testing_support::ReadFileBytes(Home() / "COPY.LIB"), written);
  EXPECT_EQ(Editor().library.name, "PARTS.LIB");
  // An empty answer writes nothing.
  Quit("W{ENTER}{ESC}");
  EXPECT_EQ(FilesAtHome(), (std::vector<std::string>{"COPY.LIB", "PARTS.LIB"}));
}

TEST_F(LibraryQuitTest, AnUnnamedLibraryTakesTheNameItIsWrittenUnder) {
  Editor().library.name.clear();
  Quit("Unew.lib{ENTER}{ESC}");
  EXPECT_EQ(Editor().library.name, "new.lib");
  EXPECT_TRUE(fs::exists(Home() / "NEW.LIB"));
}

// The disk fills while the changed library is written: the file on disk
// keeps its bytes, no temporary file or backup is left, the library stays
// marked changed and the message says the write failed.
TEST_F(LibraryQuitTest, AFullDiskLeavesThePreviousFile) {
  Quit("U{ESC}");
  const std::vector<std::uint8_t> previous = testing_support::ReadFileBytes(Home() / "PARTS.LIB");
  ChangeTheLibrary();
  for (const bool backup : {false, true}) {
    Editor().options.BackupFile = backup;
    EXPECT_EQ(QuitInChild("U{ESC}", previous.size(), "<<<DOS Error>>> Unable to write file"), 0)
        << "backup " << backup;
    EXPECT_EQ(testing_support::ReadFileBytes(Home() / "PARTS.LIB"), previous);
    EXPECT_EQ(FilesAtHome(), std::vector<std::string>{"PARTS.LIB"});
  }
}

TEST_F(LibraryQuitTest, AReadOnlyFolderLeavesThePreviousFile) {
  Quit("U{ESC}");
  const std::vector<std::uint8_t> previous = testing_support::ReadFileBytes(Home() / "PARTS.LIB");
  ChangeTheLibrary();
  fs::permissions(Home(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(folder_.path(), fs::perms::all);
  const int status = QuitInChild("U{ESC}", 0, "<<<DOS Error>>> Unable to create file");
  fs::permissions(Home(), fs::perms::owner_all);
  fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testing_support::ReadFileBytes(Home() / "PARTS.LIB"), previous);
  EXPECT_EQ(FilesAtHome(), std::vector<std::string>{"PARTS.LIB"});
}

TEST_F(LibraryQuitTest, AbandonEditsEndsWithStatusZeroOnAnUnchangedLibrary) {
  Editor().library.changed = false;
  Editor().part.changed = true;  // a part never stored is not asked about
  EXPECT_EQ(QuitInChild("A", 1u << 30, ""), 0);
  // A changed library asks first; No keeps the program running.
  Editor().library.changed = true;
  Quit("A{ENTER}");
  EXPECT_TRUE(Shown("Abandon - Are you sure?"));
}

}  // namespace
}  // namespace parsmith_test
