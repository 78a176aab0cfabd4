// Fuzz target for the key-script reader: any bytes, read as a key script.
//
// Whatever the input, the reader either gives the steps or a fault with a
// reason at an offset inside the text. Characters below 20h are skipped, so
// a line end after a script it accepts adds no step and changes none.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/fuzz_require.h"
#include "ui/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ui::KeyScriptResult result = ui::ParseKeyScript(text);
  if (!result.ok) {
    Require(!result.error.empty());
    Require(result.error_offset <= text.size());
    return 0;
  }
  Require(result.error.empty());
  const ui::KeyScriptResult again = ui::ParseKeyScript(std::string(text) + "\n");
  Require(again.ok && again.steps.size() == result.steps.size());
  for (std::size_t i = 0; i < result.steps.size(); ++i) {
    Require(again.steps[i].index() == result.steps[i].index());
  }
  return 0;
}
