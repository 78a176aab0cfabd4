/*
 * Small helpers for the part library tests. Host files are read and written through the shared
 * byte-file support, and golden files come from the corpus directory fixed at build time.
 * BootSmallProgram boots the emulated arena and then shrinks the program's block.
 * EmptyLibraryBytes lays out the image of an empty library, appending each field in file order.
 */
#include "tests/partlib/partlib_fixtures.h"

#include "host/memory_arena.h"
#include "tests/support/file_bytes.h"

namespace partlib_test {

std::vector<std::uint8_t> ReadHostFile(const std::filesystem::path& path) {
  return testing_support::ReadFileBytes(path);
}

void WriteHostFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  testing_support::WriteFileBytes(path, bytes);
}

std::vector<std::uint8_t> GoldenFile(const std::string& name) {
  return ReadHostFile(std::filesystem::path(RACOD_PARTLIB_CORPUS_DIR) / name);
}

void BootSmallProgram() {
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, 16, error);
}

std::vector<std::uint8_t> EmptyLibraryBytes() {
  std::vector<std::uint8_t> bytes;
  const auto append = [&](std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
  };
  // The magic is copied without a terminating zero, since assign takes only the string's own
  // characters.
  const std::string magic = "LIBRARY OBJECT\r\n\x1A";
  bytes.assign(magic.begin(), magic.end());
  append({0, 0, 0, 0, 0, 0, 0, 0});  // reserved
  append({6, 0});                    // revision 6
  append({8, 0});                    // directory length: the sentinel alone
  // These eight bytes are the one directory entry, matching the directory length of 8 written just
  // before.
  append({0, 0, 0, 0, 0xFF, 0xFF, 0, 0});
  append({1, 0, 0});                     // name pool: the empty string
  bytes.insert(bytes.end(), 64, 0);      // chain heads
  bytes.insert(bytes.end(), 128, 0);     // prefixes
  bytes.insert(bytes.end(), 128, 0);     // shorthands
  append({0, 0, 0, 0, 0, 0});            // symbol, body and vector spaces
  append({0xFF, 0xFF});                  // the sentinel's sheet-path word
  append({0, 0});                        // sheet-path pool
  return bytes;
}

}  // namespace partlib_test
