// The worksheet border and the predefined title block in the sheet's
// bottom-right corner, drawn from the header record, and the editor of the
// title block's texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace editing {

// Draws the border and, unless the header says otherwise, the title block,
// in the current drawing mode with the current driver (screen or hardcopy).
void DrawTitleBlock();

// The text size of the title block at the current zoom scale: row 21 of
// the current dimensions at scale 1 (and at 2 with its lettering on),
// otherwise 0, which draws lines only.
std::int16_t TitleBlockTextSize();

// The ten items of the title block editor, 17 characters each.
inline constexpr std::array<std::string_view, 10> kTitleBlockItems = {
    "Revision code    ", "Title of sheet   ", "Document number  ", "Sheet number     ",
    "Number of sheets ", "Organization name", "1st Address line ", "2nd Address line ",
    "3rd Address line ", "4th Address line ",
};

// A sheet number as typed: blanks are skipped, digits accumulate, anything
// else (a sign, a letter) or a number beyond 32767 makes it 0, which is
// "not shown".
std::int16_t ParseSheetNumber(std::string_view answer);

// Runs the editor until Esc on its list; true when any item was answered.
bool EditTitleBlock();

}  // namespace editing
