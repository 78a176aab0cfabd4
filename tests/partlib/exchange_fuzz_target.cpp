// Fuzz target for the part exchange text reader: any bytes.
//
// Whatever the input, the reader stays within its tables and leaves either
// no part or a part the current part can hold. A part it accepts can be
// written as exchange text and stored into a library as Update Current
// stores it, leaving a library without damage.
#include <cstdint>
#include <span>

#include "partlib/exchange_text.h"
#include "partlib/library_check.h"
#include "partlib/library_format.h"
#include "partlib/part_library.h"
#include "partlib/part_model.h"
#include "tests/support/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  partlib::CurrentPart part;
  const partlib::ExchangeReadResult read =
      partlib::ReadExchangeText(std::span<const std::uint8_t>(data, size), part);
  if (!read.ok) {
    Require(!part.loaded && part.names.empty() && !read.message.empty());
    Require(read.line >= 1 && read.column >= 1);
    return 0;
  }
  Require(part.loaded && !part.names.empty());
  Require(part.x_extent >= 10 && part.x_extent <= 1270);
  Require(part.y_extent >= 10 && part.y_extent <= 1270);
  Require(part.parts_per_package <= partlib::kPartsPerPackageLimit);
  Require(part.reference_prefix.size() <= 125);
  for (const auto& pins : part.pins) {
    Require(pins.size() <= partlib::kPinLimit);
    for (const partlib::PinImage& pin : pins) {
      Require(pin.name.size() <= partlib::kPinNameLimit);
      Require(pin.grid_number.size() <= partlib::kPinNameLimit);
    }
  }
  for (const partlib::BodyVectors& body : part.bodies) {
    Require(body.lines.size() <= partlib::kLineCapacity);
    Require(body.texts.size() <= partlib::kTextCapacity);
    for (const partlib::BodyText& text : body.texts) Require(text.text.size() <= 10);
  }
  const std::string text = partlib::ExchangeText(part);
  Require(!text.empty());
  partlib::HeapLibrary heap;
  partlib::StoreCurrentPart(heap.library(), part);
  const partlib::CheckReport check =
      partlib::CheckLibrary(partlib::ViewOf(heap.library()), partlib::CheckDepth::kFull);
  Require(!check.damaged);
  return 0;
}
