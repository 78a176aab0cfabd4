// Fuzz target for the macro-file reader: any bytes, read as a macro file
// into a buffer whose size the first byte chooses (so that full buffers are
// met too).
//
// Whatever the file holds, the buffer ends as whole definitions one after
// another, each "{" NAME "}=" BODY "{}" with no "{}" before its end and no
// character below 20h, every binding pointing at the start of its own key's
// definition; the reader succeeds exactly when it reports nothing; and what
// it kept, written and read again into an empty buffer, comes back the same
// without a message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_file.h"
#include "macros/macro_state.h"
#include "tests/support/fuzz_require.h"
#include "ui/key_names.h"

namespace {

void RequireWholeDefinitions(const macros::MacroState& state) {
  const macros::MacroBuffer& buffer = state.buffer;
  Require(buffer.MacroFill <= buffer.Capacity());
  const std::string_view text = buffer.Text();
  std::vector<std::uint32_t> starts;
  for (std::uint32_t start = 0; start < text.size();) {
    starts.push_back(start);
    const std::uint32_t end = macros::DefinitionEnd(buffer, start);
    Require(end > start && end <= text.size() && text.substr(end - 2, 2) == "{}");
    const std::size_t equals = text.find("}=", start);
    Require(text[start] == '{' && equals != std::string_view::npos && equals + 2 <= end - 2);
    for (std::uint32_t i = start; i < end; ++i) Require(static_cast<std::uint8_t>(text[i]) >= 0x20);
    start = end;
  }
  std::size_t bound = 0;
  for (std::size_t index = 0; index < macros::kBindingCount; ++index) {
    const std::uint32_t at = buffer.MacroBinding[index];
    if (at == macros::kUnbound) continue;
    ++bound;
    Require(std::find(starts.begin(), starts.end(), at) != starts.end());
    Require(text.substr(at).starts_with(macros::DefinitionHead(index)));
  }
  Require(bound == starts.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t capacity = size == 0 ? 8192 : 16 + std::size_t{data[0]} * 8;
  std::vector<std::uint8_t> bytes(capacity);
  macros::MacroState state;
  state.buffer.bytes = bytes;
  macros::ClearMacros(state);

  const macros::MacroReadResult result = macros::ReadMacroDefinitions(state, {data, size});
  Require(result.success == result.messages.empty());
  RequireWholeDefinitions(state);

  const std::vector<std::uint8_t> image = macros::MacroFileImage(state.buffer);
  std::vector<std::uint8_t> again_bytes(capacity);
  macros::MacroState again;
  again.buffer.bytes = again_bytes;
  macros::ClearMacros(again);
  const macros::MacroReadResult reread = macros::ReadMacroDefinitions(again, image);
  Require(reread.success && reread.messages.empty());
  Require(again.buffer.Text() == state.buffer.Text());
  Require(again.buffer.MacroBinding == state.buffer.MacroBinding);
  return 0;
}
