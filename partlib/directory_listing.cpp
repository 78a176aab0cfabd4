#include "partlib/directory_listing.h"

#include <algorithm>

#include "dos/console_channels.h"

namespace partlib {
namespace {

constexpr std::uint16_t kPrinterHandle = 4;
constexpr std::string_view kEndOfFileMark = "\x1A";

// Where the lines go: a console channel, or a string (the tool).
struct ListingSink {
  int channel = dos::kConsoleChannel;
  std::string* text = nullptr;
  bool paged = false;
  ListingKeyWait wait_for_key = nullptr;
  int lines = 0;  // lines on the current page

  void Write(std::string_view piece) {
    if (text != nullptr) {
      text->append(piece);
    } else {
      dos::WriteText(channel, piece);
    }
  }
  void Pause() {
    Write("type any key to continue...");
    if (wait_for_key != nullptr) wait_for_key();
    Write("\r\n");
    lines = 0;
  }
  void EndLine() {
    Write("\r\n");
    if (!paged) return;
    if (++lines >= kListingPageLines) Pause();
  }
};

std::string Padded(std::string_view text, std::size_t width) {
  std::string field(text);
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

void WriteListing(const LibraryView& view, std::string_view library_name, std::uint16_t line_width,
                  ListingSink& sink) {
  sink.Write("Directory of ");
  sink.Write(library_name);
  sink.Write("\r\n");

  const bool slot0 = !PrefixText(view, 0).empty();
  const bool slot8 = !PrefixText(view, 8).empty();
  for (std::size_t group = 0; group < 2; ++group) {
    if (PrefixText(view, group * 8).empty()) continue;
    std::string prefixes = "Prefix   - ";
    std::string shorthands = "Shorthand- ";
    for (std::size_t slot = group * 8; slot < group * 8 + 8; ++slot) {
      prefixes += Padded(PrefixText(view, slot), 8);
      shorthands += Padded(ShorthandText(view, slot), 8);
    }
    sink.Write(prefixes);
    sink.Write("\r\n");
    sink.Write(shorthands);
    sink.Write("\r\n");
  }
  if (slot0) sink.Write("\r\n");

  // The heading's share of the first page, allowing for lines that wrap on
  // a narrow screen.
  const int wraps = line_width > 0 ? 80 / line_width : 80;
  sink.lines = slot8 ? 1 + 6 * wraps : slot0 ? 1 + 3 * wraps : 1;
  if (sink.paged && sink.lines >= kListingPageLines) sink.Pause();

  std::size_t longest = 0;
  for (std::uint16_t entry = 1; entry < view.entry_count; ++entry) {
    longest = std::max(longest, NameOf(view, entry).size());
  }
  // A name wider than the line still gets a line of its own.
  const std::size_t columns = std::max<std::size_t>(1, line_width / (longest + 2));
  const std::size_t field = line_width / columns;

  std::size_t column = 0;
  for (std::uint16_t entry = 1; entry < view.entry_count; ++entry) {
    sink.Write(Padded(NameOf(view, entry), field));
    if (++column == columns) {
      column = 0;
      sink.EndLine();
    }
  }
  if (column != 0) sink.EndLine();
  if (sink.paged && sink.lines > 0) sink.Pause();
}

}  // namespace

void ListDirectoryToScreen(const LibraryView& view, std::string_view library_name,
                           std::uint16_t line_width, ListingKeyWait wait_for_key) {
  ListingSink sink;
  sink.channel = dos::kConsoleChannel;
  sink.paged = true;
  sink.wait_for_key = wait_for_key;
  WriteListing(view, library_name, line_width, sink);
  sink.Write(kEndOfFileMark);
}

void ListDirectoryToPrinter(const LibraryView& view, std::string_view library_name) {
  dos::ConsoleChannel& channel = dos::Channel(dos::kListFileChannel);
  channel.handle = kPrinterHandle;
  channel.status = 0;
  ListingSink sink;
  sink.channel = dos::kListFileChannel;
  WriteListing(view, library_name, kListingLineWidth, sink);
  sink.Write(kEndOfFileMark);
  dos::CloseListFile();
}

dos::DosStatus ListDirectoryToFile(const LibraryView& view, std::string_view library_name,
                                  std::string file_name) {
  const dos::DosStatus status = dos::CreateListFile(std::move(file_name));
  if (status != 0) {
    dos::Channel(dos::kListFileChannel).handle = dos::kNoHandle;
    return status;
  }
  ListingSink sink;
  sink.channel = dos::kListFileChannel;
  WriteListing(view, library_name, kListingLineWidth, sink);
  sink.Write(kEndOfFileMark);
  dos::CloseListFile();
  return 0;
}

std::string DirectoryListingText(const LibraryView& view, std::string_view library_name) {
  std::string text;
  ListingSink sink;
  sink.text = &text;
  WriteListing(view, library_name, kListingLineWidth, sink);
  return text;
}

}  // namespace partlib
