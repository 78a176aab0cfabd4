/*
 * Draws the sheet border and the fixed title block from the header record, and runs the popup
 * editor that changes the block's texts and sheet numbers. DrawTitleBlock reads every field afresh
 * through HeaderTextOf, so an edit shows on the next redraw. The block is laid out in world units
 * from the sheet's bottom-right corner, bottom row first, each row a fixed height above the last.
 * Text positions assume 8 units per character; CentredOffset builds on this. EditTitleBlock writes
 * into the header, then refreshes the date and recomputes the view once, after its list is closed.
 */
#include "editing/title_block.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/number_format.h"
#include "editing/edit_options.h"
#include "editing/worksheet_size.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace editing {
namespace {

using ui::ColourRole;
using ui::Wrap16;

void Colour(ColourRole role) { ui::CurrentPainter().SetColour(role); }

// Coordinates are computed in 32 bits and passed through Wrap16 because the painter takes 16-bit
// values.
void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ui::CurrentPainter().DrawLine(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2));
}

// A text with the left end of its baseline at (x, y); nothing for an empty
// text.
void Text(std::string_view text, std::int32_t x, std::int32_t y, std::int16_t size) {
  // A text size of 0 from TitleBlockTextSize still reaches the painter; only empty texts are
  // skipped here.
  if (text.empty()) return;
  ui::CurrentPainter().DrawStrokeText(text, Wrap16(x), Wrap16(y), size);
}

// A header number right-aligned in 5 characters; nothing when 0.
std::string SheetNumberText(std::int16_t number) {
  // A sheet number or count of 0 is how "not set" is stored, so it draws nothing.
  if (number == 0) return {};
  return std::string(dos::FormatWord5(static_cast<std::uint16_t>(number)));
}

// Left offset that centres a text of 8-unit characters in a field: 6 characters in 288 units give
// (288 - 48) / 2 = 120. A text wider than the field gives a negative offset and starts left of it.
std::int32_t CentredOffset(std::int32_t width, std::size_t characters) {
  return (width - 8 * static_cast<std::int32_t>(characters)) / 2;
}

// Items 3 and 4 are "Sheet number" and "Number of sheets", stored as signed words instead of
// texts.
bool IsTextItem(std::size_t item) { return item != 3 && item != 4; }

worksheet::HeaderText TextField(std::size_t item) {
  switch (item) {
    case 0:
      return worksheet::kHeaderRevisionCode;
    case 1:
      return worksheet::kHeaderTitle;
    case 2:
      return worksheet::kHeaderDocumentNumber;
    case 5:
      return worksheet::kHeaderOrganization;
    default:
      return worksheet::HeaderAddress(item - 6);
  }
}

// "Title of sheet   " becomes "Title of sheet?": the padding that aligns the list is dropped
// before the question mark.
std::string PromptFor(std::string_view item) {
  const std::size_t last = item.find_last_not_of(' ');
  return std::string(item.substr(0, last + 1)) + "?";
}

}  // namespace

std::int16_t TitleBlockTextSize() {
  const std::uint16_t scale = view::View().Scale;
  // Scale 2 shows lettering only when that option is on; every other scale draws the block's lines
  // without text.
  if (scale == 1 || (scale == 2 && Options().Visible(Lettering::kTitleBlock))) {
    return static_cast<std::int16_t>(
        worksheet::CurrentSheet().Dimensions[worksheet::kRowTitleBlockText]);
  }
  return 0;
}

void DrawTitleBlock() {
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  const std::uint8_t* header = worksheet::HeaderData().data();
  const std::int32_t max_x = sheet.MaxX;
  const std::int32_t max_y = sheet.MaxY;

  // The border, always: right, down, left, up from (0, 0).
  Colour(ColourRole::kSheetBoxAndBorder);
  const ui::Painter painter = ui::CurrentPainter();
  painter.MoveTo(0, 0);
  painter.DrawLineRel(Wrap16(max_x), 0);
  painter.DrawLineRel(0, Wrap16(max_y));
  painter.DrawLineRel(Wrap16(-max_x), 0);
  painter.DrawLineRel(0, Wrap16(-max_y));
  // With the no-title-block bit set in the size byte, only the border is drawn.
  if ((header[worksheet::kHeaderSizeByte] & worksheet::kNoTitleBlock) != 0) return;

  const std::int16_t t = TitleBlockTextSize();
  // The block is 359 units wide against the right edge; texts start 2 units inside its left line.
  const std::int32_t left = max_x - 359;
  const std::int32_t x0 = max_x - 357;

  // Date strip.
  Colour(ColourRole::kTitleBlockTexts);
  // Bottom row, 11 units high: baselines 2 units above the sheet's bottom edge.
  Text("Date:", x0, max_y - 2, t);
  Text(worksheet::HeaderTextOf(header, worksheet::kHeaderDate), x0 + 48, max_y - 2, t);
  Text("Sheet", x0 + 196, max_y - 2, t);
  Text(SheetNumberText(
           bytes::ReadSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetNumber)),
       x0 + 244, max_y - 2, t);
  Text("of", x0 + 292, max_y - 2, t);
  Text(
      SheetNumberText(bytes::ReadSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetCount)),
      x0 + 316, max_y - 2, t);
  Colour(ColourRole::kTitleBlockLines);
  Line(max_x, max_y - 11, left, max_y - 11);
  Line(left, max_y - 11, left, max_y);
  // Divider between the date and the sheet numbers.
  Line(max_x - 163, max_y, max_x - 163, max_y - 11);

  // Size, document number and revision.
  Colour(ColourRole::kTitleBlockTexts);
  // Second row spans max_y - 11 to max_y - 41: labels near its top, values on a baseline 17 units
  // above the bottom edge.
  Text("Size", x0, max_y - 32, t);
  Text("Document Number", x0 + 36, max_y - 32, t);
  Text("REV", x0 + 331, max_y - 32, t);
  const char letter = CurrentSizeLetter();
  Text(std::string_view(&letter, 1), x0 + 13, max_y - 17, t);
  const std::string_view document =
      worksheet::HeaderTextOf(header, worksheet::kHeaderDocumentNumber);
  Text(document, x0 + 36 + CentredOffset(288, document.size()), max_y - 17, t);
  const std::string_view revision = worksheet::HeaderTextOf(header, worksheet::kHeaderRevisionCode);
  // Centres a short revision in its field: one character moves by one character width (8), two by
  // half of one (4); longer ones start at the field's left.
  const std::int32_t revision_shift = revision.size() == 1 ? 8 : revision.size() == 2 ? 4 : 0;
  Text(revision, x0 + 331 + revision_shift, max_y - 17, t);
  Colour(ColourRole::kTitleBlockLines);
  Line(max_x, max_y - 41, left, max_y - 41);
  Line(left, max_y - 41, left, max_y - 11);
  // Dividers that box off the size letter and the revision.
  Line(max_x - 323, max_y - 11, max_x - 323, max_y - 41);
  Line(max_x - 28, max_y - 11, max_x - 28, max_y - 41);

  // Title row, only with a title.
  std::int32_t y = max_y - 43;
  const std::string_view title = worksheet::HeaderTextOf(header, worksheet::kHeaderTitle);
  if (!title.empty()) {
    Colour(ColourRole::kTitleBlockTexts);
    Text("Title", x0, max_y - 61, t);
    // The title is centred across nearly the whole block width (352 units).
    Text(title, x0 + CentredOffset(352, title.size()), max_y - 47, t);
    Colour(ColourRole::kTitleBlockLines);
    Line(left, max_y - 41, left, max_y - 71);
    Line(left, max_y - 71, max_x, max_y - 71);
    y = max_y - 73;
  }

  // Organization and address block: the address lines stack upwards from
  // the 4th, the organization name above them, all on one left margin that
  // centres the longest.
  const std::string_view organization =
      worksheet::HeaderTextOf(header, worksheet::kHeaderOrganization);
  std::array<std::string_view, 4> address;
  std::size_t longest = organization.size();
  for (std::size_t i = 0; i < address.size(); ++i) {
    address[i] = worksheet::HeaderTextOf(header, worksheet::HeaderAddress(i));
    longest = std::max(longest, address[i].size());
  }
  const std::int32_t margin = left + CentredOffset(352, longest) + 2;
  Colour(ColourRole::kTitleBlockTexts);
  // Counts down so that the 4th line sits lowest; empty lines take no space, so the rest close up
  // 12 units apart.
  for (std::size_t i = address.size(); i-- > 0;) {
    if (address[i].empty()) continue;
    Text(address[i], margin, y, t);
    y -= 12;
  }
  // The organization sits half a line higher than the next address slot would be; with no title
  // and no address lines its baseline is max_y - 49 and the closing line max_y - 63.
  Text(organization, margin, y - 6, t);
  Colour(ColourRole::kTitleBlockLines);
  Line(left, y + 60, left, y - 20);
  Line(left, y - 20, max_x, y - 20);
}

// Blanks anywhere are ignored: "1 2" gives 12. The check after each digit keeps the value in 32
// bits and turns "40000" into 0.
std::int16_t ParseSheetNumber(std::string_view answer) {
  std::int32_t value = 0;
  std::size_t i = answer.find_first_not_of(' ');
  // An answer of blanks only gives 0, which clears the number.
  if (i == std::string_view::npos) return 0;
  for (; i < answer.size(); ++i) {
    const char c = answer[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 32767) return 0;
  }
  return static_cast<std::int16_t>(value);
}

// Each chosen item is written to the header at once, so the list and a later item see it; any
// chosen item counts as a change, even with the same answer.
bool EditTitleBlock() {
  bool changed = false;
  for (;;) {
    const std::uint16_t choice =
        ui::PopupList(kTitleBlockItems, ui::LetterSelect::kOn, "Edit title block");
    // 0 is Esc; anything beyond the list also ends the editor.
    if (choice == 0 || choice > kTitleBlockItems.size()) break;
    const std::size_t item = choice - 1;
    const std::string prompt = PromptFor(kTitleBlockItems[item]);
    std::uint8_t* header = worksheet::HeaderData().data();
    ui::TextBuffer answer;
    if (IsTextItem(item)) {
      const worksheet::HeaderText field = TextField(item);
      answer.Assign(worksheet::HeaderTextOf(header, field));
      // Esc ends the prompt with the empty text: it is how a field is cleared.
      ui::EditText(prompt, answer);
      worksheet::SetHeaderText(header, field, answer.Text());
    } else {
      // Numbers are typed afresh, not prefilled, so an empty answer stores 0.
      ui::AskText(prompt, answer);
      const std::size_t offset =
          item == 3 ? worksheet::kHeaderSheetNumber : worksheet::kHeaderSheetCount;
      bytes::WriteSignedWord(worksheet::HeaderData(), offset, ParseSheetNumber(answer.Text()));
    }
    changed = true;
    worksheet::ListFlags().WorksheetModified = true;
  }
  if (changed) {
    // The date and the modified flag are updated once for the whole session, then the view is
    // recomputed to show the new block.
    RefreshDate();
    view::RecomputeView(false, false);
  }
  return changed;
}

}  // namespace editing
