// An empty worksheet list on the stage, and ways to corner it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/memory_arena.h"
#include "tests/worksheet/support/stage.h"
#include "worksheet/object_list.h"

namespace worksheet_test {

class ListTest : public StageTest {
 protected:
  // Takes the memory right after the list, so that it can no longer grow.
  void HemInTheList() {
    host::DosError error;
    ASSERT_NE(host::ArenaAllocate(16, error), 0);
    ASSERT_EQ(error, host::DosError::kNone);
    ASSERT_EQ(
        host::ArenaResize(worksheet::List().segment,
                          static_cast<std::uint16_t>(worksheet::List().allocated / 16 + 1), error),
        worksheet::List().allocated / 16);
  }

  // The bytes in use, for comparing the whole list before and after.
  static std::vector<std::uint8_t> Image() {
    const std::uint8_t* bytes = worksheet::ListBytes();
    return {bytes, bytes + worksheet::List().used};
  }

  // Whether the list-full message went to the prompt line.
  bool ListFullShown() const {
    for (const std::string& text : driver.PromptTexts()) {
      if (text == "Not enough memory to add object to list") return true;
    }
    return false;
  }
};

}  // namespace worksheet_test
