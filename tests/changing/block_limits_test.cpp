// The 298-entry lists of the Block command: a Drag whose block overflows
// them is refused with nothing moved; a Move moves every object of the
// block even beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "changing/block_command.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;

class BlockLimits : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
    // 300 junctions on one point: a one-point block takes them all.
    for (int i = 0; i < 300; ++i) Add(ObjectKind::kJunction, JunctionData(100, 100));
    view::View().CursorX = 100;
    view::View().CursorY = 100;
  }

  static int JunctionsAt(int x, int y) {
    int count = 0;
    for (const worksheet::Position p : Walk()) {
      if (std::vector<std::uint8_t>(worksheet::RecordData(p).begin(), worksheet::RecordData(p).end()) ==
          JunctionData(x, y)) {
        ++count;
      }
    }
    return count;
  }
};

TEST_F(BlockLimits, ADragOfMoreThan298ObjectsIsRefused) {
  Script("DBE");
  changing::BlockCommand();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(JunctionsAt(100, 100), 300);
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(changing::kTooLargeToDrag)), texts.end());
}

TEST_F(BlockLimits, AMoveTakesEveryObjectBeyondTheList) {
  Script("MBE{D}{D}P");
  changing::BlockCommand();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(JunctionsAt(100, 120), 300);
  EXPECT_EQ(JunctionsAt(100, 100), 0);
}

}  // namespace
}  // namespace worksheet_test
