/*
 * Sets each library-editor test up on a fresh editor context: its library lives in the fixture's
 * heap tables and its working bitmaps in the fixture's two buffers. It also reads the recording
 * driver's calls back as screen redraw counts, prompt texts and stroke texts. SetUp resets the
 * context before attaching the library and bitmaps, then clears the record. As a result, tests see
 * only the calls they cause.
 */
#include "tests/parsmith/editor_stage.h"

#include <algorithm>
#include <memory>

#include "parsmith/editor_services.h"
#include "shell/program_services.h"

namespace parsmith_test {

using drivers::DriverFunction;

void EditorStage::SetUp() {
  StageTest::SetUp();
  parsmith::LibraryEditor& editor = parsmith::Editor();
  // Editor() hands out one shared context, so it is reset to default here; otherwise a previous
  // test's part and options would carry over.
  editor = parsmith::LibraryEditor{};
  editor.library = heap_.library();
  editor.bitmaps = {normal_area_, convert_area_};
  parsmith::ClearAll();
  shell::InstallServices(std::make_unique<parsmith::EditorServices>());
  // Drops the calls made during setup.
  driver.Clear();
}

void EditorStage::NewPart(bool graphic, bool convert, std::uint16_t x_extent,
                          std::uint16_t y_extent, std::uint8_t parts_per_package) {
  parsmith::CurrentPart& part = parsmith::Editor().part;
  parsmith::ClearPart(part);
  part.loaded = true;
  part.graphic = graphic;
  part.convert = convert;
  part.x_extent = x_extent;
  part.y_extent = y_extent;
  part.parts_per_package = parts_per_package;
  // The bitmaps are rebuilt for the new extents, then the record is cleared so the rebuild's calls
  // are not counted.
  parsmith::RebuildBitmaps();
  worksheet_test::RecordingDriver::Get().Clear();
}

std::size_t EditorStage::ScreenRedraws() const {
  const std::vector<std::int16_t> drawing_area = {0, 0, 639, 339};
  const std::vector<std::int16_t> whole = {0, 0, 0x3FFF, 0x3FFF};
  bool area = false;
  std::size_t redraws = 0;
  for (const DriverCall& call : driver.calls) {
    // Only the latest SetWindow matters. A whole-area ClearRect counts as a redraw only while the
    // drawing area's window is the current one.
    if (call.function == DriverFunction::kSetWindow) area = call.words == drawing_area;
    if (call.function == DriverFunction::kClearRect && area && call.words == whole) ++redraws;
  }
  return redraws;
}

bool EditorStage::Shown(std::string_view text) const {
  const auto texts = driver.PromptTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Kept in call order, duplicates included.
std::vector<std::string> EditorStage::StrokeTexts() const {
  std::vector<std::string> texts;
  for (const DriverCall& call : driver.calls) {
    if (call.function == DriverFunction::kDrawStrokeText) texts.push_back(call.text);
  }
  return texts;
}

}  // namespace parsmith_test
