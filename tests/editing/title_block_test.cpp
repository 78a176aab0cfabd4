/*
 * Tests the title block: the date text, sheet-number parsing, the exact driver calls that draw an
 * empty or filled block, worksheet size selection with its date rewrite, and the keyboard editor.
 * TitleBlockTest fixes the clock at 13 December 2026, maps each colour role to its own number and
 * starts a new A-size worksheet. Drawn coordinates and colours can therefore be compared as plain
 * numbers. Draw clears the recording driver before drawing, and Texts, TextAt and Lines read back
 * only stroke-text and line calls. TitleBlockEditorTest feeds a key script to the editor and
 * checks that every key was consumed.
 */
#include "editing/title_block.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editing/edit_options.h"
#include "editing/new_worksheet.h"
#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "host/clock.h"
#include "sheets/sheet_files.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using Words = std::vector<std::int16_t>;

TEST(Dates, EighteenCharacters) {
  struct Case {
    host::DosDate date;
    const char* text;
  };
  // Dates are day, month, year; the month is right-aligned in nine characters and the day in two,
  // then a comma, a space and the year: 9 + 1 + 2 + 2 + 4 = 18, as in "      May  1, 1999".
  const Case cases[] = {
      {{13, 12, 2026}, " December 13, 2026"},
      {{1, 5, 1999}, "      May  1, 1999"},
      {{30, 9, 2000}, "September 30, 2000"},
      {{9, 1, 1980}, "  January  9, 1980"},
  };
  for (const Case& c : cases) {
    const std::string text = editing::DateText(c.date);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 18u);
  }
}

TEST(SheetNumbers, TypedAnswers) {
  struct Case {
    const char* answer;
    std::int16_t stored;
  };
  // Spaces are dropped wherever they stand ("1 2" is 12, "  7 " is 7) and leading zeros are read;
  // a sign, any other character, a value above 32767 or an empty answer stores 0.
  const Case cases[] = {
      {"3", 3},     {"", 0},     {"   ", 0},   {"0", 0},         {"-5", 0},
      {"12a", 0},   {"1 2", 12}, {"  7 ", 7},  {"32767", 32767}, {"32768", 0},
      {"99999", 0}, {"+4", 0},   {"0012", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editing::ParseSheetNumber(c.answer), c.stored) << '"' << c.answer << '"';
  }
}

class TitleBlockTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // Every date written during a test is 13 December 2026 unless the test fixes another moment.
    host::SetFixedMoment(host::DosMoment{{13, 12, 2026}, {}});
    // Colour roles as their own numbers, so that the roles can be read back.
    for (std::size_t i = 0; i < 32; ++i) ui::Ui().ColourTable[i] = static_cast<std::uint8_t>(i);
    StartNewWorksheet();  // size A: MaxX 1000, MaxY 750
  }
  void TearDown() override {
    // Clears the moment fixed in SetUp.
    host::SetFixedMoment(std::nullopt);
    StageTest::TearDown();
  }
  static std::uint8_t* Header() { return worksheet::HeaderData().data(); }
  static void SetText(worksheet::HeaderText field, std::string_view text) {
    worksheet::SetHeaderText(Header(), field, text);
  }
  // The title block's texts as (text, x, y).
  struct Placed {
    std::string text;
    int x, y, size;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> Texts() const {
    std::vector<Placed> placed;
    for (const DriverCall& c : driver.Of(DriverFunction::kDrawStrokeText)) {
      // words[2] is recorded as the text size, which TextSizeByScaleAndLettering checks.
      placed.push_back({c.text, c.words[0], c.words[1], c.words[2]});
    }
    return placed;
  }
  const Placed* TextAt(std::string_view text) const {
    // Static so that the returned pointer stays valid after return; each call refills it, so the
    // tests look a text up again rather than keep an earlier pointer.
    static std::vector<Placed> placed;
    placed = Texts();
    const auto found =
        std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.text == text; });
    return found == placed.end() ? nullptr : &*found;
  }
  std::vector<Words> Lines() const {
    std::vector<Words> lines;
    for (const DriverCall& c : driver.Of(DriverFunction::kDrawLine)) lines.push_back(c.words);
    return lines;
  }
  void Draw() {
    // Clearing first leaves only the title block's own calls to read back.
    driver.Clear();
    editing::DrawTitleBlock();
  }
};

// The whole drawing of an empty title block on an A sheet: X0 = 643,
// L = 641.
TEST_F(TitleBlockTest, AnEmptyTitleBlockExactly) {
  Draw();
  // The first six calls set colour 18 and trace the 1000 x 750 sheet border: a move to the origin,
  // then four relative steps around it.
  std::vector<DriverCall> border(driver.calls.begin(), driver.calls.begin() + 6);
  EXPECT_EQ(border[0].function, DriverFunction::kSetColor);
  EXPECT_EQ(border[0].words, Words{18});
  EXPECT_EQ(border[1].function, DriverFunction::kMoveTo);
  EXPECT_EQ(border[1].words, (Words{0, 0}));
  EXPECT_EQ(border[2].words, (Words{1000, 0}));
  EXPECT_EQ(border[3].words, (Words{0, 750}));
  EXPECT_EQ(border[4].words, (Words{-1000, 0}));
  EXPECT_EQ(border[5].words, (Words{0, -750}));

  // Labels start at X0 = 643, with "Sheet" and "of" 196 and 292 to its right; the date strip's
  // texts sit at y 748 and the size row's at 718.
  const std::vector<Placed> expected = {
      {"Date:", 643, 748, 1}, {" December 13, 2026", 691, 748, 1},
      {"Sheet", 839, 748, 1}, {"of", 935, 748, 1},
      {"Size", 643, 718, 1},  {"Document Number", 679, 718, 1},
      {"REV", 974, 718, 1},   {"A", 656, 733, 1},
  };
  EXPECT_EQ(Texts(), expected);
  const std::vector<Words> lines = {
      {1000, 739, 641, 739}, {641, 739, 641, 750}, {837, 750, 837, 739},  // date strip
      {1000, 709, 641, 709}, {641, 709, 641, 739},                        // size row
      {677, 739, 677, 709},  {972, 739, 972, 709}, {641, 767, 641, 687},
      {641, 687, 1000, 687},  // organization block, top edge
  };
  EXPECT_EQ(Lines(), lines);
  // Lines in colour 26, texts in 27.
  const auto colours = driver.Of(DriverFunction::kSetColor);
  // Seven colour changes in all; after the border's colour 18, texts come first in 27 and lines
  // next in 26.
  ASSERT_EQ(colours.size(), 7u);
  EXPECT_EQ(colours[1].words, Words{27});
  EXPECT_EQ(colours[2].words, Words{26});
}

TEST_F(TitleBlockTest, SheetNumbersAndCentredTexts) {
  bytes::WriteSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetNumber, 3);
  bytes::WriteSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetCount, 12);
  SetText(worksheet::kHeaderDocumentNumber, "DOC-1");
  Draw();
  ASSERT_NE(TextAt("    3"), nullptr);
  // Sheet numbers are right-aligned in five characters: "    3" and "   12".
  EXPECT_EQ(TextAt("    3")->x, 643 + 244);
  ASSERT_NE(TextAt("   12"), nullptr);
  EXPECT_EQ(TextAt("   12")->x, 643 + 316);
  ASSERT_NE(TextAt("DOC-1"), nullptr);
  // Characters are 8 units wide at this size, so "DOC-1" takes 40 and is centred in the 288-wide
  // field that starts 36 right of X0: x = 643 + 36 + 124 = 803.
  EXPECT_EQ(TextAt("DOC-1")->x, 643 + 36 + (288 - 40) / 2);
  EXPECT_EQ(TextAt("DOC-1")->y, 733);
}

TEST_F(TitleBlockTest, RevisionCodeOffsets) {
  struct Case {
    const char* code;
    int x;
  };
  // The code is centred in a three-character slot at offset (24 - 8n) / 2: 8 for one character, 4
  // for two, 0 for three.
  for (const Case& c : {Case{"Z", 974 + 8}, Case{"B2", 974 + 4}, Case{"C33", 974}}) {
    SetText(worksheet::kHeaderRevisionCode, c.code);
    Draw();
    ASSERT_NE(TextAt(c.code), nullptr) << c.code;
    EXPECT_EQ(TextAt(c.code)->x, c.x) << c.code;
    EXPECT_EQ(TextAt(c.code)->y, 733) << c.code;
  }
}

TEST_F(TitleBlockTest, ATitleRowMovesTheOrganizationBlockUp) {
  SetText(worksheet::kHeaderTitle, "AMPLIFIER");  // 9 characters: (352 - 72) / 2 = 140
  Draw();
  ASSERT_NE(TextAt("Title"), nullptr);
  EXPECT_EQ(TextAt("Title")->y, 689);
  ASSERT_NE(TextAt("AMPLIFIER"), nullptr);
  EXPECT_EQ(TextAt("AMPLIFIER")->x, 643 + 140);
  EXPECT_EQ(TextAt("AMPLIFIER")->y, 703);
  const std::vector<Words> lines = Lines();
  // A title row lengthens the left edge down to 679 and puts the organization block's top edge
  // there instead of at 687.
  EXPECT_NE(std::find(lines.begin(), lines.end(), Words{641, 709, 641, 679}), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Words{641, 679, 1000, 679}), lines.end());
  // Without organization and addresses: y = MaxY - 73; the top edge 20 above.
  EXPECT_EQ(lines[lines.size() - 2], (Words{641, 737, 641, 657}));
  EXPECT_EQ(lines.back(), (Words{641, 657, 1000, 657}));
}

TEST_F(TitleBlockTest, AddressLinesStackUpwardsUnderTheOrganization) {
  SetText(worksheet::kHeaderOrganization, "ACME");
  SetText(worksheet::HeaderAddress(0), "1 MAIN STREET");  // 13: the longest
  SetText(worksheet::HeaderAddress(2), "SPRINGFIELD");
  Draw();
  // The longest line, 13 characters of 8 units, centred in the 352-wide block, sets one left
  // margin for every line: 641 + (352 - 104) / 2 + 2 = 767.
  const int margin = 641 + (352 - 8 * 13) / 2 + 2;
  // From the 4th line upwards; empty lines take no row.
  ASSERT_NE(TextAt("SPRINGFIELD"), nullptr);
  EXPECT_EQ(TextAt("SPRINGFIELD")->x, margin);
  // Rows are 12 apart: address 2 at 707, then address 0 at 695, with the empty address 1 skipped.
  EXPECT_EQ(TextAt("SPRINGFIELD")->y, 707);
  ASSERT_NE(TextAt("1 MAIN STREET"), nullptr);
  EXPECT_EQ(TextAt("1 MAIN STREET")->y, 695);
  ASSERT_NE(TextAt("ACME"), nullptr);
  EXPECT_EQ(TextAt("ACME")->x, margin);
  EXPECT_EQ(TextAt("ACME")->y, 683 - 6);
  const std::vector<Words> lines = Lines();
  // The left edge runs from 60 above the organization line to 20 below it, as in the title-only
  // case: 743 down to 663.
  EXPECT_EQ(lines[lines.size() - 2], (Words{641, 683 + 60, 641, 663}));
  EXPECT_EQ(lines.back(), (Words{641, 663, 1000, 663}));
}

TEST_F(TitleBlockTest, WithoutTheTitleBlockOnlyTheBorder) {
  editing::Options().TitleBlock = false;
  editing::SelectWorksheetSize('A', false);
  // With the title block option off, selecting a size sets bit 0x80 of the size byte on top of
  // size A's 0.
  EXPECT_EQ(Header()[worksheet::kHeaderSizeByte], 0x80);
  Draw();
  // Only the four relative border lines remain.
  EXPECT_EQ(driver.Count(DriverFunction::kDrawLineRel), 4u);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(TitleBlockTest, TextSizeByScaleAndLettering) {
  struct Case {
    std::uint16_t scale;
    bool lettering;
    std::int16_t size;
  };
  const Case cases[] = {
      {1, false, 1}, {2, true, 1}, {2, false, 0}, {5, true, 0}, {20, true, 0},
  };
  for (const Case& c : cases) {
    view::View().Scale = c.scale;
    editing::Options().VisibleLettering[static_cast<std::size_t>(editing::Lettering::kTitleBlock)] =
        c.lettering;
    Draw();
    const std::vector<Placed> texts = Texts();
    ASSERT_FALSE(texts.empty());
    for (const Placed& p : texts) EXPECT_EQ(p.size, c.size) << c.scale << " " << p.text;
    EXPECT_EQ(Lines().size(), 9u) << c.scale;  // the lines at every scale
  }
}

TEST_F(TitleBlockTest, ADamagedLengthByteDrawsNoMoreThanTheSlot) {
  // The title's length byte claims 200 characters; no drawn text goes beyond 44 whatever that byte
  // says.
  Header()[worksheet::kHeaderTitle.offset] = 200;
  Draw();
  for (const Placed& p : Texts()) EXPECT_LE(p.text.size(), 44u);
}

// --- sizes and the date ------------------------------------------------------

TEST_F(TitleBlockTest, ANewWorksheet) {
  const worksheet::ObjectList& list = worksheet::List();
  // A new worksheet's list starts 341 bytes long and is marked changed but not modified.
  EXPECT_EQ(list.used, 341u);
  EXPECT_EQ(Header()[worksheet::kHeaderSizeByte], 0);
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), " December 13, 2026");
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  EXPECT_TRUE(worksheet::ListFlags().ListChanged);
  EXPECT_EQ(worksheet::CurrentSheet().MaxX, 1000);
  EXPECT_EQ(worksheet::CurrentSheet().MaxY, 750);
  EXPECT_EQ(worksheet::CurrentSheet().UnitLength(), 100);
}

TEST_F(TitleBlockTest, SelectingASize) {
  // Set before selecting, so that the test sees D's row of the size table copied into the current
  // sheet's dimensions.
  editing::Sizes().Dimensions[19][3] = 4;  // D's label factor
  host::SetFixedMoment(host::DosMoment{{14, 12, 2026}, {}});
  editing::SelectWorksheetSize('D', true);
  EXPECT_EQ(Header()[worksheet::kHeaderSizeByte], 3);
  EXPECT_EQ(worksheet::CurrentSheet().MaxX, 3300);
  EXPECT_EQ(worksheet::CurrentSheet().MaxY, 2100);
  EXPECT_EQ(worksheet::CurrentSheet().Dimensions[worksheet::kRowLabelFactor], 4);
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), " December 14, 2026");
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  // Selecting a size with the date rewrites it from the new moment, marks the worksheet modified
  // and redraws the whole screen once.
  EXPECT_EQ(driver.FullRedraws(), 1u);
  EXPECT_EQ(editing::CurrentSizeLetter(), 'D');
}

TEST_F(TitleBlockTest, SelectingWithoutTheDateLeavesItAndTheModifiedMark) {
  host::SetFixedMoment(host::DosMoment{{14, 12, 2026}, {}});
  editing::SelectWorksheetSize('B', false);
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), " December 13, 2026");
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
}

TEST_F(TitleBlockTest, AnyOtherLetterDoesNothing) {
  const std::vector<std::uint8_t> before(Header(), Header() + 335);
  // Lower-case letters are rejected as well; nothing is drawn and the first 335 header bytes stay
  // as they were.
  for (char letter : {'F', '@', 'a', 'e'}) editing::SelectWorksheetSize(letter, true);
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Header()));
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
}

TEST_F(TitleBlockTest, TheDateIsRewrittenOnlyWhenItChanged) {
  SetText(worksheet::kHeaderDate, "kept as it is     ");
  editing::RefreshDate();  // same day as the last write: the field stays
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), "kept as it is     ");
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  host::SetFixedMoment(host::DosMoment{{1, 1, 2027}, {}});
  // A different day makes RefreshDate rewrite the field.
  editing::RefreshDate();
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), "  January  1, 2027");
}

TEST_F(TitleBlockTest, ANewSizeSelectionRewritesTheDateEvenOnTheSameDay) {
  SetText(worksheet::kHeaderDate, "kept as it is     ");
  // Selecting a size writes the date without comparing it with the last write.
  editing::SelectWorksheetSize('A', true);
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), " December 13, 2026");
}

TEST_F(TitleBlockTest, TheStartUpWorksheet) {
  // OpenWorksheet returns 0 here and draws the worksheet, title block included, under the prompt
  // for an unnamed worksheet.
  ASSERT_EQ(sheets::OpenWorksheet(), 0);
  EXPECT_EQ(worksheet::List().used, 341u);
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<<<Unnamed Worksheet>>>"), texts.end());
  // The title block is part of the first drawing.
  bool date_drawn = false;
  for (const Placed& p : Texts()) date_drawn |= p.text == " December 13, 2026";
  EXPECT_TRUE(date_drawn);
  EXPECT_TRUE(ui::Ui().ScreenRedrawn);
}

TEST_F(TitleBlockTest, DrawAllObjectsEndsWithTheCursor) {
  view::View().CursorShown = false;
  driver.Clear();
  editing::DrawAllObjects();
  ASSERT_FALSE(driver.calls.empty());
  // Drawing ends by showing the cursor even though CursorShown was false beforehand.
  EXPECT_EQ(driver.calls.back().function, DriverFunction::kShowCursor);
  EXPECT_EQ(driver.calls.back().words, (Words{0, 300, 140}));
}

// --- the editor --------------------------------------------------------------

class TitleBlockEditorTest : public TitleBlockTest {
 protected:
  // Script queues the keys; KeysLeft being 0 afterwards shows that the editor read exactly the
  // script. The return value is the editor's own answer on whether anything changed.
  bool Edit(std::string_view keys) {
    Script(keys);
    const bool changed = editing::EditTitleBlock();
    EXPECT_EQ(KeysLeft(), 0u);
    return changed;
  }
};

TEST_F(TitleBlockEditorTest, TextsAreEditedAndCutToTheirCapacity) {
  // T picks the title and R the revision code; of the five letters typed for R, three are kept,
  // the revision slot's capacity. One full redraw follows the edit.
  EXPECT_TRUE(Edit("TAMPLIFIER{ENTER}RABCDE{ENTER}{ESC}"));
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderTitle), "AMPLIFIER");
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderRevisionCode), "ABC");
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  EXPECT_EQ(driver.FullRedraws(), 1u);
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Title of sheet?"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Edit title block"), texts.end());
}

TEST_F(TitleBlockEditorTest, TheCurrentTextIsOfferedForEditing) {
  SetText(worksheet::HeaderAddress(1), "ROOM 1");
  Edit("2{RUBOUT}2{ENTER}{ESC}");
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::HeaderAddress(1)), "ROOM 2");
}

TEST_F(TitleBlockEditorTest, EscapeOnAnItemEmptiesTheField) {
  SetText(worksheet::kHeaderOrganization, "ACME");
  bytes::WriteSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetNumber, 4);
  // Escape inside an item clears that field (the organization, then the sheet number to 0) and
  // still counts as a change; the final escape leaves the editor.
  EXPECT_TRUE(Edit("OXYZ{ESC}S9{ESC}{ESC}"));
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderOrganization), "");
  EXPECT_EQ(bytes::ReadSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetNumber), 0);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  EXPECT_EQ(driver.FullRedraws(), 1u);
}

TEST_F(TitleBlockEditorTest, SheetNumbersAreAskedAfresh) {
  bytes::WriteSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetCount, 9);
  // "1 2" is read as 12, as ParseSheetNumber does; N with an empty answer sets the count to 0
  // rather than keeping 9.
  EXPECT_TRUE(Edit("S1 2{ENTER}N{ENTER}{ESC}"));
  EXPECT_EQ(bytes::ReadSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetNumber), 12);
  EXPECT_EQ(bytes::ReadSignedWord(worksheet::HeaderData(), worksheet::kHeaderSheetCount),
            0);  // empty: 0
}

TEST_F(TitleBlockEditorTest, EscapeAtOnceChangesNothing) {
  // Leaving at once reports no change, leaves the modified mark off and does not redraw.
  EXPECT_FALSE(Edit("{ESC}"));
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  EXPECT_EQ(driver.FullRedraws(), 0u);
}

TEST_F(TitleBlockEditorTest, AfterAnEditTheDateIsRefreshed) {
  SetText(worksheet::kHeaderDate, "old date          ");
  // Forgetting the cached date makes the refresh after the edit rewrite the date field even on the
  // same day.
  editing::ForgetDateCache();
  Edit("D4711{ENTER}{ESC}");
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDocumentNumber), "4711");
  EXPECT_EQ(worksheet::HeaderTextOf(Header(), worksheet::kHeaderDate), " December 13, 2026");
}

}  // namespace
}  // namespace worksheet_test
