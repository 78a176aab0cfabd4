/*
 * Compares frames pixel for pixel and checks them against golden PNG files. CheckGoldenFile reads
 * a picture a program wrote and hands it to CheckGolden. CheckGolden reads the golden, rewrites it
 * when UpdatingGoldens says so, and otherwise reports what FirstDifference found, leaving the
 * drawn picture beside it as NAME.actual.png.
 */
#include "tests/support/pictures.h"

#include <cstdlib>
#include <optional>
#include <sstream>

#include "host/png_file.h"

namespace testing_support {

namespace fs = std::filesystem;

std::string FirstDifference(const host::Frame& got, const host::Frame& want) {
  // A size mismatch is reported first, so the pixel loop below only compares frames whose
  // dimensions agree.
  if (got.width != want.width || got.height != want.height) {
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  }
  for (std::size_t i = 0; i < got.pixels.size(); ++i) {
    if (got.pixels[i] != want.pixels[i]) {
      std::ostringstream text;
      // The flat index is split back into column and row: at width 640, index 1285 is pixel 5,2.
      // Both values print in hexadecimal.
      text << "pixel " << i % static_cast<std::size_t>(got.width) << ","
           << i / static_cast<std::size_t>(got.width) << " is " << std::hex << got.pixels[i]
           << " instead of " << want.pixels[i];
      return text.str();
    }
  }
  return {};
}

bool UpdatingGoldens() {
  const char* update = std::getenv("RACOD_UPDATE_GOLDENS");
  // Only the exact text 1 turns updating on; any other value, or none, leaves the run comparing.
  return update != nullptr && std::string(update) == "1";
}

std::string CheckGolden(const host::Frame& got, const fs::path& golden) {
  // The golden is read before the mode is checked because updating needs it too: an unchanged
  // golden keeps its bytes.
  const std::optional<host::Frame> want = host::ReadPng(golden.string());
  if (UpdatingGoldens()) {
    // A golden that shows the same picture keeps its bytes.
    if (want && FirstDifference(got, *want).empty()) return {};
    if (!host::WritePng(golden.string(), got)) return "cannot write " + golden.string();
    return {};
  }
  if (!want) {
    return "no golden " + golden.string() + " (RACOD_UPDATE_GOLDENS=1 writes it)";
  }
  const std::string difference = FirstDifference(got, *want);
  if (difference.empty()) return {};
  // stem() drops the golden's folder and extension, so the picture lands in the current working
  // folder: goldens/menu.png gives menu.actual.png.
  const fs::path actual = golden.stem().string() + ".actual.png";
  host::WritePng(actual.string(), got);
  return golden.filename().string() + ": " + difference + " (the picture drawn is in " +
         fs::absolute(actual).string() + ")";
}

std::string CheckGoldenFile(const fs::path& picture, const fs::path& golden) {
  const std::optional<host::Frame> got = host::ReadPng(picture.string());
  if (!got) return "no picture at " + picture.string();
  return CheckGolden(*got, golden);
}

}  // namespace testing_support
