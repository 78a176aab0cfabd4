// Macro files: every fault of the reader and where reading goes on, the
// written form (lines of 75, CR LF, 1Ah), Write then Read through the Macro
// command, and a full buffer while reading.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "macro_fixture.h"
#include "macros/macro_services.h"
#include "ui/body_syntax.h"
#include "view/viewport.h"

namespace macros_test {
namespace {

// MacroFiles gives each test direct access to its temporary folder. A test can plant a file before
// a Macro Read, or inspect the bytes a Macro Write left behind.
class MacroFiles : public MacroTest {
 protected:
  void WriteHostFile(const std::string& name, std::string_view bytes) {
    // Binary mode writes CR LF and 1Ah bytes as given. The stream is a temporary, so it is flushed
    // and closed before the statement ends, and the file is whole before any command opens it.
    std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
  }
  std::string HostFile(const std::string& name) {
    // A missing file leaves the stream failed, and the iterator range then yields an empty string.
    std::ifstream file(folder_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

TEST_F(MacroFiles, FaultsAndWhatSurvivesThem) {
  constexpr std::string_view kExpected = "<<<Macro ERROR>>> Expected to find \"=\"";
  constexpr std::string_view kUndefined = "<<<Macro ERROR>>> Macro Name Undefined";
  constexpr std::string_view kEof = "<<<Read File ERROR>>> Unexpected EOF";
  // A case pairs file text with the buffer text expected after reading and the exact messages in
  // order. Success is expected exactly when that list is empty.
  struct Case {
    const char* name;
    std::string file;
    std::string kept;
    std::vector<std::string_view> messages;
  };
  const Case cases[] = {
      {"comments, line ends and tabs",
       "; mine\r\n{F1}=a\r\nb\tc{}\r\nnote {F2}=d{}",
       "{F1}=abc{}{F2}=d{}",
       {}},
      {"names in any case, cut to 20",
       "{f1}=a{}{F2345678901234567890123}=b{}{F3}=c{}",
       "{F1}=a{}{F3}=c{}",
       {kUndefined}},
      {"bit 7 cleared, 1Ah ends the file", "{F1}=\xE1{}\x1A{F2}=b{}", "{F1}=a{}", {}},
      // Reading goes on at the next "{": here the "{}" ending the body, whose
      // empty name is not followed by "=" either.
      {"missing equals sign: on with the next definition",
       "{F1}=a{}{F2}b{}{F3}=c{}",
       "{F1}=a{}{F3}=c{}",
       {kExpected, kExpected}},
      {"the next definition right after the name", "{F2}{F3}=c{}", "{F3}=c{}", {kExpected}},
      {"not a key name", "{NOPE}=x{}{F3}=c{}", "{F3}=c{}", {kUndefined}},
      {"keys that cannot be bound",
       "{ENTER}=x{}{u}=y{}{MACROEND}=z{}{F3}=c{}",
       "{F3}=c{}",
       {"<<<Macro Definition ERROR>>> {ENTER}", "<<<Macro Definition ERROR>>> {U}",
        "<<<Macro Definition ERROR>>> {MACROEND}"}},
      {"end of file in a body", "{F1}=a{}{F2}=bc", "{F1}=a{}", {kEof}},
      {"end of file in a name", "{F1}=a{}{F2", "{F1}=a{}", {kEof}},
      {"a later definition replaces an earlier one",
       "{F1}=a{}{F2}=b{}{F1}=c{}",
       "{F2}=b{}{F1}=c{}",
       {}},
      {"a body holding braces", "{F1}={ENTER}x{{}", "{F1}={ENTER}x{{}", {}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh buffer, so definitions kept by an earlier case cannot be
    // replaced by, or mixed into, a later one.
    UseBuffer(8192);
    const macros::MacroReadResult result = ReadText(c.file);
    EXPECT_EQ(Text(), c.kept) << c.name;
    EXPECT_EQ(result.success, c.messages.empty()) << c.name;
    // The expected views are turned into strings so the vectors compare by content.
    EXPECT_EQ(result.messages, std::vector<std::string>(c.messages.begin(), c.messages.end()))
        << c.name;
  }
}

TEST_F(MacroFiles, TheBindingsPointAtTheirDefinitions) {
  ASSERT_TRUE(ReadText("{F1}=a{}{\\A}=bc{}").success);
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF1], 0u);
  EXPECT_EQ(State().buffer.MacroBinding[0x2C], 8u);  // \A
  // "{F1}=a{}" takes 8 bytes, so \A's definition starts at 8, and "{\A}=bc{}" adds 9 more for a
  // fill of 17.
  EXPECT_EQ(State().buffer.MacroFill, 17u);
}

TEST_F(MacroFiles, AFullBufferWhileReadingKeepsTheEarlierDefinitions) {
  // Worked: "{F1}=abc{}" needs 10 bytes and "{F2}=0123456789012345678{}" needs 26, so 36 exceeds
  // 30 and F2 does not fit. F3 would fit in the 20 bytes left yet stays unbound, so reading stops
  // at the first full-buffer fault.
  UseBuffer(30);
  const macros::MacroReadResult result = ReadText("{F1}=abc{}{F2}=0123456789012345678{}{F3}=c{}");
  EXPECT_EQ(result.messages, std::vector<std::string>{std::string(macros::kBufferFullMessage)});
  EXPECT_EQ(Text(), "{F1}=abc{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF2], macros::kUnbound);
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF3], macros::kUnbound);
}

TEST_F(MacroFiles, WrittenInLinesOfSeventyFiveAndReadBackTheSame) {
  const std::string long_body(100, 'x');
  ASSERT_TRUE(ReadText("{F1}=" + long_body + "{}{F2}=y{}").success);
  // 5 + 100 + 2 = 107, so the first line holds 75 characters and the second 32. Each definition
  // ends with CR LF, and the file ends with 1Ah.
  const std::string first = "{F1}=" + long_body + "{}";  // 107 characters
  const std::string expected =
      first.substr(0, 75) + "\r\n" + first.substr(75) + "\r\n" + "{F2}=y{}\r\n" + "\x1A";
  const std::vector<std::uint8_t> image = macros::MacroFileImage(State().buffer);
  EXPECT_EQ(std::string(image.begin(), image.end()), expected);

  // Through the Macro command: Write, Initialize, Read.
  Script("MWMY.MAC{ENTER}");
  RunLoop();
  EXPECT_EQ(HostFile("MY.MAC"), expected);
  const std::string before = Text();
  // Initialize with Y empties the buffer first, so the restored text can only come from the file.
  // The lower-case name still finds the file written as MY.MAC.
  Script("MIYMRmy.mac{ENTER}");
  RunLoop();
  EXPECT_EQ(Text(), before);
  // F1's definition keeps bytes 0 to 106 in the buffer; the line breaks in the file are not
  // stored.
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF2], 107u);
}

TEST_F(MacroFiles, WriteReplacesAnOldFileAndRefusesAnEmptyBuffer) {
  // With an empty buffer, Write reports that there are no macros instead of asking for a name.
  Script("MW");
  RunLoop();
  EXPECT_TRUE(Shown(macros::kNoMacros));
  WriteHostFile("MY.MAC", "old contents");
  ASSERT_TRUE(ReadText("{F1}=a{}").success);
  Script("MWmy.mac{ENTER}");
  RunLoop();
  EXPECT_EQ(HostFile("MY.MAC"), "{F1}=a{}\r\n\x1A");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "MY.$$$"));
}

TEST_F(MacroFiles, AFileThatCannotBeReadOrWritten) {
  ASSERT_TRUE(ReadText("{F1}=a{}").success);
  Script("MRNOFILE.MAC{ENTER}");
  RunLoop();
  EXPECT_TRUE(Shown(macros::kUnableToRead));
  // The path names a folder that does not exist, so the file cannot be opened for writing.
  Script("MWNOFOLDER\\MY.MAC{ENTER}");
  RunLoop();
  EXPECT_TRUE(Shown(macros::kUnableToWrite));
  // Neither failed read nor failed write changes the buffer.
  EXPECT_EQ(Text(), "{F1}=a{}");
}

TEST_F(MacroFiles, ReadShowsEachFaultAndKeepsWhatItRead) {
  // Between the good definitions sit an unknown name and a definition lacking "="; each is
  // reported and skipped.
  WriteHostFile("BAD.MAC", "{F1}=a{}{NOPE}=b{}{F2}c{}{F3}=d{}");
  Script("MRBAD.MAC{ENTER}");
  RunLoop();
  EXPECT_TRUE(Shown("<<<Macro ERROR>>> Macro Name Undefined"));
  EXPECT_TRUE(Shown("<<<Macro ERROR>>> Expected to find \"=\""));
  EXPECT_EQ(Text(), "{F1}=a{}{F3}=d{}");
}

TEST_F(MacroFiles, AtStartAMissingFileIsNoFaultAndTheStartKeyPlays) {
  // No Racod folder exists yet, so this first load finds no file and must stay silent.
  macros::LoadMacrosAtStart("Racod\\RacodKMW.MAC", "^PGDN");
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(Shown(macros::kUnableToRead));

  std::filesystem::create_directory(folder_.path() / "Racod");
  WriteHostFile("Racod/RacodKMW.MAC", "{^PGDN}=%{}{F1}=a{}");
  // Scale starts at 5 so that playing the start key's "%" body, which the load sets up and RunLoop
  // plays, shows up as a reset view.
  view::View().Scale = 5;
  macros::LoadMacrosAtStart("Racod\\RacodKMW.MAC", "^PGDN");
  EXPECT_EQ(Text(), "{^PGDN}=%{}{F1}=a{}");
  RunLoop();
  EXPECT_EQ(view::View().Scale, 1);  // "%" of the start macro
}

}  // namespace
}  // namespace macros_test

namespace macros_test {
namespace {

TEST_F(MacroFiles, TheDemonstrationFileReadsCleanlyAndNamesOnlyRealKeys) {
  std::ifstream file(RACOD_DEMO_MACROS, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  // An empty read means the file was not found, so the test stops here instead of passing on an
  // empty buffer.
  ASSERT_FALSE(bytes.empty());
  const macros::MacroReadResult result = ReadText(bytes);
  EXPECT_TRUE(result.messages.empty());
  const std::uint32_t start = State().buffer.MacroBinding[0x2F];  // \D, Alt+D
  ASSERT_NE(start, macros::kUnbound);
  const std::string_view text = State().buffer.Text();
  // The body starts past "{\D}=" (5 characters) and ends before the closing "{}". For "{\D}=ab{}"
  // at 0, ending at 9, the length is 9 - 0 - 7 = 2.
  const std::string_view body =
      text.substr(start + 5, macros::DefinitionEnd(State().buffer, start) - start - 7);
  // Each word of the body must be a known key name, a cursor or playback command, or a plain
  // character.
  for (std::size_t at = 0; at < body.size();) {
    const ui::BodyWord word = ui::ReadBodyWord(body, at);
    if (word.kind == ui::BodyWordKind::kName) {
      EXPECT_TRUE(ui::KeyOfName(word.text).has_value()) << word.text;
    } else if (word.kind == ui::BodyWordKind::kCommand) {
      EXPECT_TRUE(ui::CursorCommandKey(word.command) || ui::IsPlaybackCommand(word.command))
          << word.command;
    } else {
      EXPECT_EQ(word.kind, ui::BodyWordKind::kCharacter) << at;
    }
    at += word.length;
  }
  // It ends on the pause, which waits for the user to look at the circuit.
  EXPECT_TRUE(body.ends_with("?"));
}

}  // namespace
}  // namespace macros_test

namespace macros_test {
namespace {

TEST_F(MacroFiles, AFailingReadKeepsTheDefinitionsReadBeforeIt) {
  // 128 bytes come (two whole definitions and the start of a third), then
  // the next read fails.
  std::string file = "{F1}=" + std::string(60, 'a') + "{}" + "{F2}=b{}";
  // "{F1}=" plus 60 a's plus "{}" is 67 bytes, and "{F2}=b{}" brings it to 75. "{F3}=" and 48 c's
  // then fill exactly 128.
  file += "{F3}=" + std::string(128 - file.size() - 5, 'c');
  ASSERT_EQ(file.size(), 128u);
  int reads = 0;
  // The first call copies all 128 bytes into the chunk, which must therefore hold at least 128.
  // Every later call returns -1, as a read error would.
  const macros::ByteSource source = [&](std::span<std::uint8_t> chunk) {
    if (reads++ > 0) return -1;
    std::copy(file.begin(), file.end(), chunk.begin());
    return static_cast<int>(file.size());
  };
  const macros::MacroReadResult result = macros::ReadMacroDefinitions(State(), source);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.messages, std::vector<std::string>{std::string(macros::kUnableToRead)});
  // The unfinished F3 definition is dropped; only the whole definitions read before the failure
  // remain.
  EXPECT_EQ(Text(), "{F1}=" + std::string(60, 'a') + "{}{F2}=b{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF3], macros::kUnbound);
}

}  // namespace
}  // namespace macros_test

namespace macros_test {
namespace {

TEST_F(MacroFiles, ANameTheWorkingDirectoryLacksIsFoundInTheInstalledData) {
  // The build lays the data out beside the executables, this test's too.
  ASSERT_FALSE(std::filesystem::exists(folder_.path() / "Racod"));
  // No Racod folder exists in the working directory, so this read must fall back to the installed
  // copy, which binds \D.
  EXPECT_TRUE(macros::ReadMacroFile(State(), "Racod\\DEMO.MAC", macros::MissingFile::kFault));
  EXPECT_NE(State().buffer.MacroBinding[0x2F], macros::kUnbound);  // \D
  // The working directory's own file comes first.
  std::filesystem::create_directory(folder_.path() / "Racod");
  WriteHostFile("Racod/DEMO.MAC", "{F1}=mine{}");
  // A fresh buffer keeps the installed file's definitions out of the second read's result.
  UseBuffer(8192);
  EXPECT_TRUE(macros::ReadMacroFile(State(), "Racod\\DEMO.MAC", macros::MissingFile::kFault));
  EXPECT_EQ(Text(), "{F1}=mine{}");
}

}  // namespace
}  // namespace macros_test
