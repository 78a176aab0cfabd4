/*
 * Builds pick lists from the loaded libraries and their directory entries. It turns the list's
 * 1-based answer into a library number plus one or an entry number, using 0 for none. It also
 * normalises a typed part name.
 */
#include "library_command/library_choice.h"

#include <cctype>

#include <string_view>
#include <vector>

#include "partlib/loaded_libraries.h"
#include "ui/popup_list.h"

namespace library_command {

std::uint8_t ChooseLibrary() {
  const partlib::LibraryTable& table = partlib::Libraries();
  if (table.count == 0) return 0;
  std::vector<std::string_view> names;
  for (std::uint8_t library = 0; library < table.count; ++library) {
    names.push_back(partlib::LibraryFileName(library));
  }
  const std::uint16_t choice = ui::PopupList(names, ui::LetterSelect::kOn, "Library?");
  // With 3 libraries, answers 1 to 3 pass through unchanged and anything above becomes 0.
  return choice > table.count ? 0 : static_cast<std::uint8_t>(choice);
}

std::uint16_t ChoosePart(std::uint8_t library) {
  const partlib::LibraryView view = partlib::LibraryViewAt(library);
  if (view.entry_count <= 1) return 0;
  std::vector<std::string_view> names;
  // Entry 0 is left out, so list position k is entry k and the answer is already the entry number.
  for (std::uint16_t entry = 1; entry < view.entry_count; ++entry) {
    names.push_back(partlib::NameOf(view, entry));
  }
  const std::uint16_t choice = ui::PopupList(names, ui::LetterSelect::kOn, "Part?");
  return choice >= view.entry_count ? 0 : choice;
}

std::string PartNameAnswer(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  // A non-blank character exists here, so last is found too; "  ab " gives "AB".
  std::string name(text.substr(first, last - first + 1));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace library_command
