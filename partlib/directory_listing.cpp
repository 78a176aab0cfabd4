#include "partlib/directory_listing.h"

#include <algorithm>
#include <vector>

#include "dos/console_channels.h"
#include "host/printer.h"

namespace partlib {
namespace {

using host::kPrinterHandle;

// Where the lines go: a DOS channel, a string (the tool), or pages (the
// screen: every pause closes a page).
struct ListingSink {
  int channel = dos::kListFileChannel;
  std::string* text = nullptr;
  ScreenListing* screen = nullptr;  // paged when set
  bool paged = false;
  int lines = 0;  // lines on the current page

  void Write(std::string_view piece) {
    if (screen != nullptr) {
      screen->tail.append(piece);
    } else if (text != nullptr) {
      text->append(piece);
    } else {
      dos::WriteText(channel, piece);
    }
  }
  void Pause() {
    screen->pages.push_back(std::move(screen->tail));
    screen->tail.clear();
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

  // The names as they lie in the name pool; for a library this writer made
  // that is also the directory's order.
  std::vector<std::uint16_t> entries;
  for (std::uint16_t entry = 1; entry < view.entry_count; ++entry) entries.push_back(entry);
  std::ranges::stable_sort(
      entries, {}, [&](std::uint16_t entry) { return EntryAt(view, entry).NameOffset.Value(); });

  std::size_t longest = 0;
  for (const std::uint16_t entry : entries) longest = std::max(longest, NameOf(view, entry).size());
  // A name wider than the line still gets a line of its own.
  const std::size_t columns = std::max<std::size_t>(1, line_width / (longest + 2));
  const std::size_t field = line_width / columns;

  std::size_t column = 0;
  for (const std::uint16_t entry : entries) {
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

ScreenListing ScreenListingPages(const LibraryView& view, std::string_view library_name,
                                 std::uint16_t line_width) {
  ScreenListing listing;
  ListingSink sink;
  sink.screen = &listing;
  sink.paged = true;
  WriteListing(view, library_name, line_width, sink);
  return listing;
}

void ListDirectoryToPrinter(const LibraryView& view, std::string_view library_name) {
  dos::ConsoleChannel& channel = dos::Channel(dos::kListFileChannel);
  channel.handle = kPrinterHandle;
  channel.status = 0;
  ListingSink sink;
  sink.channel = dos::kListFileChannel;
  WriteListing(view, library_name, kListingLineWidth, sink);
  sink.Write(kListingEndMark);
  dos::CloseListFile();
  host::ReleaseStandardPrinter();  // the listing is one complete print job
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
  sink.Write(kListingEndMark);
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
