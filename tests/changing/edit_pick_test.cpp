// Where Edit reaches the title block: from its left edge (sheet width - 359)
// rightwards and from its top downwards, the top rising with the title and
// each address line that holds a text; and the title block editor run from
// the Edit command there.
#include <gtest/gtest.h>

#include "changing/edit_command.h"
#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/object_records.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

class EditPick : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
  }
  static void SetText(worksheet::HeaderText field, std::string_view text) {
    worksheet::SetHeaderText(worksheet::HeaderData().data(), field, text);
  }
};

TEST_F(EditPick, TheTitleBlockAreaGrowsWithTitleAndAddressLines) {
  const int mx = worksheet::CurrentSheet().MaxX, my = worksheet::CurrentSheet().MaxY;
  ASSERT_EQ(mx, 1000);
  ASSERT_EQ(my, 750);
  const struct {
    const char* title;
    const char* address1;
    const char* address3;
    int x, y;
    bool inside;
  } cases[] = {
      {"", "", "", mx - 359, my - 63, true},
      {"", "", "", mx - 360, my - 63, false},
      {"", "", "", mx - 359, my - 64, false},
      {"AMP", "", "", mx - 100, my - 91, true},
      {"AMP", "", "", mx - 100, my - 92, false},
      {"AMP", "ROOM 1", "", mx - 100, my - 103, true},
      {"AMP", "ROOM 1", "CITY", mx - 100, my - 115, true},
      {"AMP", "ROOM 1", "CITY", mx - 100, my - 116, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " title " + c.title);
    SetText(worksheet::kHeaderTitle, c.title);
    SetText(worksheet::HeaderAddress(0), c.address1);
    SetText(worksheet::HeaderAddress(2), c.address3);
    EXPECT_EQ(changing::InTitleBlock(c.x, c.y), c.inside);
  }
  // Without the title block nothing is in it.
  worksheet::HeaderData()[worksheet::kHeaderSizeByte] |= worksheet::kNoTitleBlock;
  EXPECT_FALSE(changing::InTitleBlock(mx - 10, my - 10));
}

TEST_F(EditPick, EditInTheTitleBlockRunsItsEditor) {
  view::View().CursorX = 900;
  view::View().CursorY = 740;
  Script("ETAMPLIFIER{ENTER}{ESC}{ESC}");
  changing::EditCommand();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(worksheet::HeaderTextOf(worksheet::HeaderData().data(), worksheet::kHeaderTitle), "AMPLIFIER");
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
}

}  // namespace
}  // namespace worksheet_test
