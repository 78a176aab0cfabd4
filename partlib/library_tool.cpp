// racodlib: prints a part library's directory and checks a library file.
//
//   racodlib dir FILE [OUT]   the directory listing; with OUT, written to the
//                             file OUT exactly as the programs write it
//   racodlib check FILE       every damage, inconsistency and note found
//   racodlib export LIBRARY NAME FILE
//                             one part (found by name, prefix or shorthand)
//                             written as exchange text to FILE
//   racodlib build LIBRARY TEXT...
//                             a new library holding the parts of the
//                             exchange texts, stored in the given order
//                             as the library editor's Update Current
//                             stores them
//
// FILE and OUT are host paths. Exit status: 0 when the file is a sound,
// consistent library (notes allowed), 1 when the check finds damage or
// inconsistencies, 2 when the file cannot be read as a library or the
// command line is wrong.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "partlib/directory_listing.h"
#include "partlib/exchange_text.h"
#include "partlib/library_check.h"
#include "partlib/library_reader.h"
#include "partlib/library_writer.h"
#include "partlib/part_model.h"
#include "partlib/part_library.h"

namespace {

constexpr int kSound = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

int Usage() {
  std::fputs(
      "usage: racodlib dir FILE [OUT]   print (or write to OUT) the directory listing\n"
      "       racodlib check FILE       check a library file's consistency\n"
      "       racodlib export LIBRARY NAME FILE   write one part as exchange text\n"
      "       racodlib build LIBRARY TEXT...      make a library from exchange texts\n",
      stderr);
  return kUnreadable;
}

// Reads the whole file; prints why not and returns false when it cannot.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    std::fprintf(stderr, "%s: is a folder, not a library file\n", path.c_str());
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  bool read = static_cast<bool>(file);
  if (read) {
    // A file that fails while being read (a device, a vanished mount) may
    // throw from inside the stream.
    try {
      bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      read = !file.bad();
    } catch (const std::exception&) {
      read = false;
    }
  }
  if (!read) std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
  return read;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* KindText(partlib::FindingKind kind) {
  switch (kind) {
    case partlib::FindingKind::kDamage:
      return "damage";
    case partlib::FindingKind::kInconsistency:
      return "inconsistent";
    case partlib::FindingKind::kNote:
      return "note";
  }
  return "";
}

void PrintMessages(const std::string& path, const partlib::ReadReport& report) {
  for (const std::string_view message : partlib::ReadMessages(report)) {
    std::fprintf(stderr, "%s: %.*s\n", path.c_str(), static_cast<int>(message.size()),
                 message.data());
  }
  if (!report.detail.empty()) std::fprintf(stderr, "%s: %s\n", path.c_str(), report.detail.c_str());
}

// Reads a library file into the heap tables; prints why not and returns
// false when it cannot be read as a library.
bool LoadLibraryFile(const std::string& path, partlib::HeapLibrary& heap) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, bytes)) return false;
  const partlib::ReadReport report = partlib::ReadLibraryImage(heap.library(), bytes);
  if (!heap.library().loaded) PrintMessages(path, report);
  return heap.library().loaded;
}

int Directory(const std::string& path, const char* out) {
  partlib::HeapLibrary heap;
  if (!LoadLibraryFile(path, heap)) return kUnreadable;
  const partlib::LibraryView view = partlib::ViewOf(heap.library());
  const std::string name = BaseName(path);
  if (out == nullptr) {
    const std::string text = partlib::DirectoryListingText(view, name);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kSound;
  }
  std::string text = partlib::DirectoryListingText(view, name);
  text += '\x1A';
  std::ofstream file(out, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file) {
    std::fprintf(stderr, "%s: cannot be written\n", out);
    return kUnreadable;
  }
  return kSound;
}

int Check(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, bytes)) return kUnreadable;
  partlib::HeapLibrary heap;
  const partlib::ReadReport report =
      partlib::ReadLibraryImage(heap.library(), bytes, partlib::DamagedTables::kKeep);
  if (report.failure != partlib::ReadFailure::kNone &&
      report.failure != partlib::ReadFailure::kDamaged) {
    PrintMessages(path, report);
    return kUnreadable;
  }
  if (report.failure == partlib::ReadFailure::kDamaged && !report.damaged_tables_kept) {
    // The reading stopped at the damage (a directory that holds no whole
    // entries): there are no tables to check, only the damage to name.
    std::printf("damage: %s\n", report.detail.c_str());
    std::printf("%s: damaged\n", path.c_str());
    return kFindings;
  }
  const partlib::PartLibrary& library = heap.library();
  const partlib::LibraryView view = partlib::ViewOf(library);
  std::printf(
      "%s: %u names; names %u of %u bytes, symbol space %u, body space %u, "
      "vector space %u of %u bytes, sheet paths %u of %u bytes\n",
      path.c_str(), library.entry_count - 1u, library.name_pool_length, partlib::kNamePoolCapacity,
      library.symbol_space_used, library.body_space_used, library.vector_space_used,
      partlib::kSpaceCapacity, library.sheet_path_pool_length, partlib::kSheetPathPoolCapacity);
  const partlib::CheckReport check = partlib::CheckLibrary(view, partlib::CheckDepth::kFull);
  for (const partlib::Finding& finding : check.findings) {
    std::printf("%s: %s\n", KindText(finding.kind), finding.text.c_str());
  }
  if (report.trailing_bytes > 0) {
    std::printf("note: %zu bytes follow the last section\n", report.trailing_bytes);
  }
  if (check.damaged || check.inconsistent) {
    std::printf("%s: %s\n", path.c_str(), check.damaged ? "damaged" : "inconsistent");
    return kFindings;
  }
  std::printf("%s: consistent\n", path.c_str());
  return kSound;
}

bool WriteBytes(const std::string& path, const void* data, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  if (!file) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return static_cast<bool>(file);
}

int Export(const std::string& path, const std::string& name, const std::string& out) {
  partlib::HeapLibrary heap;
  if (!LoadLibraryFile(path, heap)) return kUnreadable;
  partlib::CurrentPart part;
  if (!partlib::FetchPart(heap.library(), name, part).loaded) {
    std::fprintf(stderr, "%s: no part named %s\n", path.c_str(), name.c_str());
    return kFindings;
  }
  const std::string text = partlib::ExchangeText(part);
  return WriteBytes(out, text.data(), text.size()) ? kSound : kUnreadable;
}

int Build(const std::string& path, const std::vector<std::string>& texts) {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  library.loaded = true;
  for (const std::string& text_path : texts) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(text_path, bytes)) return kUnreadable;
    partlib::CurrentPart part;
    const partlib::ExchangeReadResult read = partlib::ReadExchangeText(bytes, part);
    if (!read.ok) {
      std::fprintf(stderr, "%s: %s\n", text_path.c_str(), partlib::ExchangeErrorText(read).c_str());
      return kFindings;
    }
    const partlib::StoreOutcome stored = partlib::StoreCurrentPart(library, part);
    if (stored != partlib::StoreOutcome::kStored) {
      std::fprintf(stderr, "%s: the library has no room for this part\n", text_path.c_str());
      return kFindings;
    }
  }
  const std::vector<std::uint8_t> image = partlib::EncodeLibrary(library);
  return WriteBytes(path, image.data(), image.size()) ? kSound : kUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view command = argv[1];
  if (command == "dir" && (argc == 3 || argc == 4)) {
    return Directory(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  if (command == "check" && argc == 3) return Check(argv[2]);
  if (command == "export" && argc == 5) return Export(argv[2], argv[3], argv[4]);
  if (command == "build" && argc >= 4) {
    return Build(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  return Usage();
}
