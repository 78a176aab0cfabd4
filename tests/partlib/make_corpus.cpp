// Writes the libraries the tests build into a folder: the fuzz target's seed
// corpus and the golden files of the writer tests. Run it only to
// regenerate them on purpose, then read the diff.
//
//   make_partlib_corpus FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "partlib/library_writer.h"
#include "tests/partlib/sample_libraries.h"

namespace {

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_partlib_corpus FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  {
    partlib::HeapLibrary heap;
    ok = ok && Save(folder + "/empty.lib", partlib::EncodeLibrary(heap.library()));
  }
  {
    partlib::HeapLibrary heap;
    partlib_test::BuildSampleLibrary(heap.library());
    ok = ok && Save(folder + "/sample.lib", partlib::EncodeLibrary(heap.library()));
  }
  {
    partlib::HeapLibrary heap;
    partlib_test::BuildLargeLibrary(heap.library(), 40);
    ok = ok && Save(folder + "/forty.lib", partlib::EncodeLibrary(heap.library()));
  }
  {
    // Names added after the last reordering: a directory out of library order.
    partlib::HeapLibrary heap;
    partlib_test::BuildSampleLibrary(heap.library());
    partlib::StorePart(heap.library(), partlib_test::BlockPart("NAND", 3));
    partlib::StorePart(heap.library(), partlib_test::BlockPart("1K", 2));
    partlib::DeleteName(heap.library(), "7400");
    ok = ok && Save(folder + "/unordered.lib", partlib::EncodeLibrary(heap.library()));
  }
  return ok ? 0 : 1;
}
