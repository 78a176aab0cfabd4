/*
 * Keeps the sheet size and the header's date in step with the editing context's size tables.
 * SelectWorksheetSize copies one size's column of dimensions and its extent into the current
 * sheet, writes the size byte and recentres the view. RefreshDate rewrites the header date only
 * when today differs from the cached date of the last write. Selecting a size clears that cache,
 * so a refresh requested with it always writes the date.
 */
#include "editing/worksheet_size.h"

#include <optional>

#include "editing/edit_options.h"
#include "editing/editing_context.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace editing {
namespace {

// The editing context's size tables.
SizeTables& g_sizes = EditingState().sizes;
// The date last written into the header; empty when invalid.
std::optional<host::DosDate>& g_date_cache = EditingState().date_cache;

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool SameDate(const host::DosDate& a, const host::DosDate& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

SizeTables& Sizes() { return g_sizes; }

std::string DateText(const host::DosDate& date) {
  const std::string_view month =
      date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : std::string_view("?");
  std::string text = RightAligned(std::string(month), 9);
  text += ' ';
  // The remainders keep the day at 2 digits and the year at 4, so the text is always 9 + 1 + 2 + 2
  // + 4 = 18 characters.
  text += RightAligned(std::to_string(date.day % 100), 2);
  text += ", ";
  text += RightAligned(std::to_string(date.year % 10000), 4);
  return text;
}

void RefreshDate() {
  const host::DosDate today = host::GetDosDate();
  if (!g_date_cache || !SameDate(*g_date_cache, today)) {
    worksheet::SetHeaderText(worksheet::HeaderData().data(), worksheet::kHeaderDate,
                             DateText(today));
    g_date_cache = today;
  }
  worksheet::ListFlags().WorksheetModified = true;
}

void SelectWorksheetSize(char letter, bool refresh_date) {
  if (letter < 'A' || letter > 'E') return;
  const std::size_t size = static_cast<std::size_t>(letter - 'A');
  // Clearing the cache makes the next RefreshDate write the date even if it is still the same day.
  g_date_cache.reset();
  if (refresh_date) RefreshDate();

  std::uint8_t size_byte = static_cast<std::uint8_t>(size);
  worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  for (std::size_t row = worksheet::kFirstCurrentRow; row <= worksheet::kLastCurrentRow; ++row) {
    sheet.Dimensions[row] = g_sizes.Dimensions[row][size];
  }
  // The low bits of the size byte hold the size index 0 to 4; the title block bit is added when
  // that option is off.
  if (!Options().TitleBlock) size_byte |= worksheet::kNoTitleBlock;
  worksheet::HeaderData()[worksheet::kHeaderSizeByte] = size_byte;
  sheet.MaxX = g_sizes.Extents[size].MaxX;
  sheet.MaxY = g_sizes.Extents[size].MaxY;
  view::RecomputeView(true, true);
}

char CurrentSizeLetter() {
  const std::uint8_t size =
      worksheet::HeaderData()[worksheet::kHeaderSizeByte] & worksheet::kSizeMask;
  // A stored index of 5 or more, which the mask can let through, reads as "A".
  return static_cast<char>('A' + (size < kSizeCount ? size : 0));
}

void ForgetDateCache() { g_date_cache.reset(); }

}  // namespace editing
