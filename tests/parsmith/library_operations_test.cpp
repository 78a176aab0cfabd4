/*
 * Tests how the editor loads and stores library parts in four cases: a body with more lines than
 * the editor holds, a vector of unknown type, a symbol space that is full, and Read Library's
 * question and missing-file path. Parts go into the library directly through partlib::StorePart
 * and are then fetched or loaded through the editor. Failures are checked by the message on the
 * prompt line, a thrown ui::CommandAbort and the state left behind.
 */
#include "parsmith/library_operations.h"

#include <gtest/gtest.h>

#include "parsmith/library_editor.h"
#include "parsmith/library_editor_start.h"
#include "partlib/library_format.h"
#include "tests/parsmith/editor_stage.h"
#include "tests/partlib/sample_libraries.h"
#include "ui/command_abort.h"

namespace parsmith_test {
namespace {

using parsmith::Editor;

class LibraryOperationsTest : public EditorStage {
 protected:
  static partlib::PartImage LinesPart(std::size_t lines) {
    partlib::PartImage part;
    part.names = {{"LINES", std::nullopt, 0}};
    part.x_extent = 20;
    part.y_extent = 20;
    part.graphic = true;
    part.convert = true;
    for (std::size_t k = 0; k < lines; ++k) {
      partlib::VectorRecord line;
      line.type = partlib::VectorType::kLine;
      line.words = {static_cast<std::int16_t>(k % 20), 0, 0, 20};
      part.normal_body.vectors.push_back(line);
    }
    part.normal_body.bitmap.resize(partlib::BodyBitmapSizes(20, 20).Full.Bytes());
    part.convert_body.bitmap = part.normal_body.bitmap;
    return part;
  }
  bool Shown(std::string_view message) const {
    const auto texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), message) != texts.end();
  }
};

TEST_F(LibraryOperationsTest, CapacityMessageOnlyForTheOverfullBody) {
  partlib::PartLibrary& library = Editor().library;
  // 129 lines is one more than the 128 the editor keeps. The fetch still succeeds, shows only the
  // normal body's message and keeps 128 lines.
  ASSERT_EQ(partlib::StorePart(library, LinesPart(129)), partlib::StoreOutcome::kStored);
  library.loaded = true;
  EXPECT_TRUE(parsmith::FetchLibraryPart("LINES"));
  EXPECT_TRUE(Shown(parsmith::kNormalCapacityMessage));
  EXPECT_FALSE(Shown(parsmith::kConvertCapacityMessage));
  EXPECT_EQ(Editor().part.Vectors(parsmith::Body::kNormal).lines.size(), 128u);
  // The working bitmap shows the loaded lines.
  EXPECT_TRUE(parsmith::WorkingRaster(parsmith::Body::kNormal).Pixel(0, 0));
}

TEST_F(LibraryOperationsTest, UnknownVectorTypeAbandonsTheCommand) {
  partlib::PartLibrary& library = Editor().library;
  ASSERT_EQ(partlib::StorePart(library, LinesPart(1)), partlib::StoreOutcome::kStored);
  // Byte 2 of the vector space is set to 7. Loading entry 1 must then abandon the command, show
  // the internal error and leave no part loaded.
  library.vector_space[2] = 7;
  EXPECT_THROW(parsmith::LoadLibraryPart(1), ui::CommandAbort);
  EXPECT_TRUE(Shown(parsmith::kInternalDatabaseError));
  EXPECT_FALSE(Editor().part.loaded);
}

TEST_F(LibraryOperationsTest, AFullSpaceShowsItsMessageCompactsAndAbandons) {
  partlib::PartLibrary& library = Editor().library;
  partlib_test::BuildSampleLibrary(library);
  // A block left behind by an earlier store, and a space nearly full.
  const std::uint16_t used = library.symbol_space_used;
  // Deleting A1 leaves its block behind with no name referring to it.
  ASSERT_TRUE(partlib::DeleteName(library, "A1"));
  library.symbol_space_used = partlib::kSpaceCapacity - 4;
  std::fill(library.symbol_space.begin() + used, library.symbol_space.end(), std::uint8_t{0});
  // Writes a length as two bytes, low then high, at the old end of the space. This makes a filler
  // block reach almost to capacity, leaving 4 bytes free, too few for the new part.
  library.symbol_space[used] =
      static_cast<std::uint8_t>((partlib::kSpaceCapacity - 6 - used) & 0xFF);
  library.symbol_space[used + 1] =
      static_cast<std::uint8_t>((partlib::kSpaceCapacity - 6 - used) >> 8);
  const partlib::StoreOutcome outcome =
      partlib::StorePart(library, partlib_test::BlockPart("NEW", 3));
  ASSERT_EQ(outcome, partlib::StoreOutcome::kSymbolSpaceFull);
  // FinishStore shows the space's message and compacts before throwing. Used space then falls
  // below its value from before the filler only because A1's block went too.
  EXPECT_THROW(parsmith::FinishStore(outcome), ui::CommandAbort);
  EXPECT_TRUE(Shown(parsmith::kSymbolSpaceFull));
  // The unreferenced blocks (the filler and the deleted part) are gone.
  EXPECT_LT(library.symbol_space_used, used);
}

}  // namespace
}  // namespace parsmith_test

namespace parsmith_test {
namespace {

class ReadLibraryTest : public EditorStage {};

TEST_F(ReadLibraryTest, QuestionWhenNoNameWasGiven) {
  NewPart(true, false, 40, 40);
  // Escape: only the screen is redrawn; the part stays.
  Script("{ESC}");
  // With no name given, the command asks for one. Escape here gives exactly one redraw and keeps
  // the part.
  parsmith::ReadLibraryCommand("");
  EXPECT_TRUE(Editor().part.loaded);
  EXPECT_EQ(ScreenRedraws(), 1u);
  // An empty answer: an empty, unnamed library and no part.
  Editor().library.name = "OLD.LIB";
  Script("{ENTER}");
  // An empty answer leaves an empty, unnamed library with entry_count 1, the same count a fresh
  // library has, and no part.
  parsmith::ReadLibraryCommand("");
  EXPECT_FALSE(Editor().part.loaded);
  EXPECT_EQ(Editor().library.name, "");
  EXPECT_EQ(Editor().library.entry_count, 1);
}

TEST_F(ReadLibraryTest, AMissingFileIsReported) {
  // The file is missing, so the DOS error is shown and the library stays unloaded and unnamed.
  parsmith::ReadLibraryCommand("NO_SUCH.LIB");
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<<<DOS Error>>> Unable to open file"),
            texts.end());
  EXPECT_FALSE(Editor().library.loaded);
  EXPECT_EQ(Editor().library.name, "");
}

}  // namespace
}  // namespace parsmith_test
