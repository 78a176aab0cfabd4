// A stage for the library editor's tests: the worksheet tests' stage (a
// recording driver, key scripts through the real reader) with the library
// editor's context on heap tables, its services installed and an empty
// library.
#pragma once

#include <string_view>
#include <vector>

#include "parsmith/library_editor.h"
#include "partlib/part_library.h"
#include "tests/worksheet/support/stage.h"

namespace parsmith_test {

using worksheet_test::DriverCall;
using worksheet_test::ScriptEnded;

class EditorStage : public worksheet_test::StageTest {
 protected:
  void SetUp() override;

  // A part of the kind, loaded and unchanged, its bitmaps built and the
  // driver's record cleared.
  static void NewPart(bool graphic, bool convert, std::uint16_t x_extent, std::uint16_t y_extent,
                      std::uint8_t parts_per_package = 1);
  // Full redraws of the editing screen: the drawing area's window set and
  // then cleared whole.
  std::size_t ScreenRedraws() const;
  // Whether the prompt line showed the text (a prompt, title or message).
  bool Shown(std::string_view text) const;
  // The stroke texts drawn (labels, pin numbers and names).
  std::vector<std::string> StrokeTexts() const;

 private:
  partlib::HeapLibrary heap_;
  std::vector<std::uint8_t> normal_area_ = std::vector<std::uint8_t>(parsmith::kWorkingBitmapBytes);
  std::vector<std::uint8_t> convert_area_ =
      std::vector<std::uint8_t>(parsmith::kWorkingBitmapBytes);
};

}  // namespace parsmith_test
