// The part exchange text: the layout Export writes, the parts Import reads
// back, and every refusal with its message and place.
#include "partlib/exchange_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "partlib/library_format.h"

namespace partlib {
namespace {

// Views the string's characters as unsigned bytes without copying, so the span is only valid while
// the string lives; a temporary string passed to Read lasts until the end of the full expression,
// which covers the whole ReadExchangeText call.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ExchangeReadResult Read(const std::string& text, CurrentPart& part) {
  return ReadExchangeText(Bytes(text), part);
}

// Packs a pin word with offset in bits 0-6, side in bits 7-9, shape in bits 10-12 and type in bits
// 13-15, with no masking, so out-of-range values spill into the next field; for example Pin(3,
// 127, 0, 2) is (2 << 13) | (3 << 7) | 127 = 16895.
constexpr std::uint16_t Pin(unsigned side, unsigned offset, unsigned shape, unsigned type) {
  return static_cast<std::uint16_t>((type << 13) | (shape << 10) | (side << 7) | offset);
}

// Builds a part name entry that, by default, has no sheet path and a zero prefix mask.
PartName Named(std::string name, std::optional<std::string> path = std::nullopt,
                std::uint16_t mask = 0) {
  PartName entry;
  entry.name = std::move(name);
  entry.sheet_path = std::move(path);
  entry.prefix_mask = mask;
  return entry;
}

// Copies the given pin numbers into the first slots of pin.numbers in order; slots past the list
// keep whatever PinImage starts with.
PinImage MakePin(std::uint16_t word, std::string name, std::vector<std::uint8_t> numbers) {
  PinImage pin;
  pin.pin_word = word;
  pin.name = std::move(name);
  for (std::size_t i = 0; i < numbers.size(); ++i) pin.numbers[i] = numbers[i];
  return pin;
}

// A text of the layout written out by hand: one name with a sheet path, a
// reference, a 1 x 1 graphic body with a line along its top edge, a plain
// pin and a short power pin whose name is an overbarred quote.
TEST(ExchangeTextTest, ExportWritesTheDocumentedLayout) {
  // Extents are in tenths of a grid step, so 10 prints as size 1 and the picture below has 11
  // columns and 11 rows, labelled 0.0 to 1.0.
  CurrentPart part;
  part.loaded = true;
  part.graphic = true;
  part.x_extent = 10;
  part.y_extent = 10;
  part.parts_per_package = 1;
  part.reference_prefix = "R";
  part.names.push_back(Named("R1X", "SUB.SCH", 0x8000));
  part.Pins(Body::kNormal).push_back(MakePin(Pin(0, 0, 0, 4), "A", {5}));
  part.Pins(Body::kNormal).push_back(MakePin(Pin(2, 1, 4, 7), std::string(1, static_cast<char>(0xA7)), {6}));
  // This line runs along row 0 from column 0 to 10, which is why the top picture row is all '#'.
  part.Vectors(Body::kNormal).lines.push_back({0, 0, 10, 0});

  // The second pin's name byte is a quote with bit 7 set: it is written doubled inside the quotes
  // and followed by a backslash for the overbar.
  std::string expected =
      "'R1X'\r\n"
      "SheetPath 'SUB.SCH'\r\n"
      "Reference 'R'\r\n"
      "{X Size =}   1      {Y Size =}   1      {Parts per Package =}   1\r\n"
      "L0       5         PAS 'A'\r\n"
      "R1       6 SHORT   PWR '''\\'\r\n"
      "      {00000000001}\r\n"
      "      {...........}\r\n"
      "      {01234567890}\r\n"
      "{  0.0}###########\r\n";
  // Rows 1 to 9 are labelled 0.1 to 0.9 and row 10 is 1.0; none carries a drawn pixel.
  for (int r = 1; r <= 10; ++r) {
    expected += std::string("{  ") + (r == 10 ? "1.0" : "0." + std::to_string(r)) + "}" +
                "...........\r\n";
  }
  // Vector coordinates in tenths are written as grid steps with a sign and one decimal, so 10
  // becomes +1.0.
  expected += "VECTOR\r\nLINE    +0.0 +0.0 +1.0 +0.0\r\nEND\r\n\r\n";
  EXPECT_EQ(ExchangeText(part), expected);
}

// A grid-array block part of size x size grid steps without pins.
CurrentPart GridArrayPart(std::uint16_t size, std::string name) {
  // Ten tenths per grid step, so size 3 gives extents of 30.
  CurrentPart part;
  part.loaded = true;
  part.x_extent = static_cast<std::uint16_t>(10 * size);
  part.y_extent = static_cast<std::uint16_t>(10 * size);
  part.grid_array = true;
  part.parts_per_package = 1;
  part.names.push_back(Named(std::move(name)));
  return part;
}

TEST(ExchangeTextTest, ShapesGridArraysAndWideBodiesAreWrittenInTheirFields) {
  // A grid-array part writes "{Part is a} GRIDARRAY" where other parts write their parts per
  // package.
  CurrentPart part = GridArrayPart(2, "PGA");
  PinImage pin;
  pin.pin_word = Pin(3, 2, 3, 5);  // top, dot clock, hiZ
  pin.grid_number = "A12";
  pin.name = "Q";
  part.Pins(Body::kNormal).push_back(pin);
  // The same PinImage is reused, so the second pin keeps grid number "A12" from the first and only
  // its word and name change.
  pin.pin_word = Pin(1, 12, 1, 3);  // bottom 12, clock, OC
  pin.name = "CK";
  part.Pins(Body::kNormal).push_back(pin);
  EXPECT_EQ(ExchangeText(part),
            "'PGA'\r\n"
            "{X Size =}   2      {Y Size =}   2      {Part is a} GRIDARRAY\r\n"
            "T2   'A12' DOT CLK hiZ 'Q'\r\n"
            "B12  'A12'     CLK OC  'CK'\r\n"
            "\r\n");

  // A body wider than 99 units gets the hundreds line; decimals carry their
  // sign and one digit after the point.
  CurrentPart wide;
  wide.loaded = true;
  wide.graphic = true;
  wide.x_extent = 100;
  wide.y_extent = 10;
  wide.names.push_back(Named("W"));
  // The radius of 0 and negative x check the sign and decimal formatting, not drawing.
  wide.Vectors(Body::kNormal).circles.push_back({-25, 7, 0});
  const std::string text = ExchangeText(wide);
  // A 100-tenth width gives 101 picture columns, and only column 100 has a nonzero hundreds digit,
  // so the hundreds line is 100 blanks and a 1.
  EXPECT_NE(text.find("      {" + std::string(100, ' ') + "1}\r\n"), std::string::npos);
  EXPECT_NE(text.find("CIRCLE  -2.5 +0.7 +0.0\r\n"), std::string::npos);
}

// Compares two bodies record by record through tuples of their fields, so element order counts and
// the record types need no equality operator of their own.
bool SameVectors(const BodyVectors& a, const BodyVectors& b) {
  const auto lines = [](const BodyVectors& v) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const BodyLine& l : v.lines) out.emplace_back(l.x1, l.y1, l.x2, l.y2);
    return out;
  };
  const auto circles = [](const BodyVectors& v) {
    std::vector<std::tuple<int, int, int>> out;
    for (const BodyCircle& c : v.circles) out.emplace_back(c.x, c.y, c.r);
    return out;
  };
  const auto texts = [](const BodyVectors& v) {
    std::vector<std::tuple<int, int, int, std::string>> out;
    for (const BodyText& t : v.texts) out.emplace_back(t.x, t.y, t.size, t.text);
    return out;
  };
  const auto arcs = [](const BodyVectors& v) {
    std::vector<std::tuple<int, int, int, int, int, int, int>> out;
    for (const BodyArc& a : v.arcs) {
      out.emplace_back(a.cx, a.cy, a.start_dx, a.start_dy, a.end_dx, a.end_dy, a.r);
    }
    return out;
  };
  const auto fills = [](const BodyVectors& v) {
    std::vector<std::tuple<int, int>> out;
    for (const BodyFill& f : v.fills) out.emplace_back(f.x, f.y);
    return out;
  };
  return lines(a) == lines(b) && circles(a) == circles(b) && texts(a) == texts(b) &&
         arcs(a) == arcs(b) && fills(a) == fills(b);
}

// The ASSERT returns from this helper only; the calling test goes on with its remaining checks.
void ExpectSamePins(const std::vector<PinImage>& a, const std::vector<PinImage>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].pin_word, b[i].pin_word) << i;
    EXPECT_EQ(a[i].name, b[i].name) << i;
    EXPECT_EQ(a[i].numbers, b[i].numbers) << i;
    EXPECT_EQ(a[i].grid_number, b[i].grid_number) << i;
  }
}

TEST(ExchangeTextTest, ExportThenImportGivesTheSamePart) {
  CurrentPart part;
  part.loaded = true;
  part.graphic = true;
  part.convert = true;
  part.x_extent = 60;
  part.y_extent = 40;
  part.parts_per_package = 4;
  // The quote in the reference checks that quotes inside strings survive the round trip.
  part.reference_prefix = "IC'X";
  part.names.push_back(Named("7400", std::nullopt, 0xC000));
  part.names.push_back(Named("NAND'2", "GATE.SCH", 0x4000));
  const std::string overbarred_c = std::string(1, static_cast<char>('C' | 0x80)) + "LR";
  for (const Body body : {Body::kNormal, Body::kConvert}) {
    auto& pins = part.Pins(body);
    pins.push_back(MakePin(Pin(0, 1, 0, 0), "A", {1, 4, 9, 12}));
    pins.push_back(MakePin(Pin(0, 3, 1, 1), overbarred_c, {2, 5, 10, 13}));
    pins.push_back(MakePin(Pin(2, 2, 2, 2), "Y", {3, 6, 8, 11}));
    pins.push_back(MakePin(Pin(3, 6, 3, 6), "OE", {0, 0, 0, 0}));
    pins.push_back(MakePin(Pin(1, 0, 4, 7), "GND", {7, 7, 7, 7}));
    BodyVectors& v = part.Vectors(body);
    // 600 tenths is 60 grid steps against a body 6 steps wide, so export and import must not clip
    // vectors to the body.
    v.lines.push_back({0, 0, 600, 0});  // 60.0 grid steps: wider than the body on purpose
    v.lines.push_back({-5, -15, 35, 400});
    v.arcs.push_back({30, 20, 10, 0, 0, 10, 10});
    v.circles.push_back({53, 20, 3});
    v.texts.push_back({.x = 10, .y = 15, .size = 2, .text = "&"});
    v.texts.push_back({.x = 12, .y = 25, .size = 1, .text = std::string(1, '\x12')});  // HYSTERESIS
    // Size 99 and a ten-character text hit the largest values the other tests accept for text
    // records.
    v.texts.push_back({.x = 0, .y = 0, .size = 99, .text = "IT'S TEN.."});
    v.fills.push_back({30, 20});
  }
  // The convert body gets one extra line so that a reader which copied the normal body into the
  // convert body would fail the comparison.
  part.Vectors(Body::kConvert).lines.push_back({1, 2, 3, 4});
  // Clearing side_flags before export means the value checked after import must be recomputed by
  // the reader from the pins.
  part.side_flags = 0;

  CurrentPart read;
  // Set beforehand so the check after reading shows Import leaves the flag as it found it.
  read.changed = true;
  const ExchangeReadResult result = Read(ExchangeText(part), read);
  ASSERT_TRUE(result.ok) << ExchangeErrorText(result);
  EXPECT_TRUE(read.loaded);
  EXPECT_TRUE(read.changed);  // Import leaves the changed mark alone
  ASSERT_EQ(read.names.size(), 2u);
  EXPECT_EQ(read.names[0].name, "7400");
  EXPECT_FALSE(read.names[0].sheet_path.has_value());
  EXPECT_EQ(read.names[1].name, "NAND'2");
  EXPECT_EQ(read.names[1].sheet_path, "GATE.SCH");
  EXPECT_EQ(read.names[0].prefix_mask, 0);  // prefix masks are not carried
  EXPECT_EQ(read.names[1].prefix_mask, 0);
  EXPECT_EQ(read.reference_prefix, "IC'X");
  EXPECT_EQ(read.x_extent, 60);
  EXPECT_EQ(read.y_extent, 40);
  EXPECT_EQ(read.parts_per_package, 4);
  EXPECT_FALSE(read.grid_array);
  EXPECT_TRUE(read.graphic);
  EXPECT_TRUE(read.convert);
  for (const Body body : {Body::kNormal, Body::kConvert}) {
    ExpectSamePins(read.Pins(body), part.Pins(body));
    EXPECT_TRUE(SameVectors(read.Vectors(body), part.Vectors(body)));
  }
  // Left, bottom (the power pin on the bottom does not count), right, top.
  EXPECT_EQ(read.side_flags, 0b1101'1101);

  CurrentPart grid = GridArrayPart(3, "BGA");
  // No pin numbers are given because a grid-array pin carries its grid number instead.
  PinImage pin = MakePin(Pin(0, 1, 0, 1), "D0", {});
  pin.grid_number = "AA15";
  grid.Pins(Body::kNormal).push_back(pin);
  CurrentPart grid_read;
  ASSERT_TRUE(Read(ExchangeText(grid), grid_read).ok);
  EXPECT_TRUE(grid_read.grid_array);
  EXPECT_FALSE(grid_read.graphic);
  EXPECT_EQ(grid_read.parts_per_package, 1);
  ExpectSamePins(grid_read.Pins(Body::kNormal), grid.Pins(Body::kNormal));
}

// Lower case is read as capitals, tabs and bare newlines separate tokens, braces enclose a comment
// that may cross lines, and a backslash in a string overbars the character before it.
TEST(ExchangeTextTest, TokensAreReadAsCapitalsWithBitSevenClearedUpToTheEndMark) {
  const std::string text =
      "'abc'sheetpath 'x.sch'\treference\n'u'{ a comment\nacross lines } 1 1 1\r\n"
      "l1 1 dot clk in 'c\\lr'\n"
      "#..#\nvector text +1. -0.75 2 'hi' text +0.0 +0.0 1 'TWELVE CHARS' "
      "text +0.0 +0.0 1 open_o end\x1A garbage";
  CurrentPart part;
  const ExchangeReadResult result = Read(text, part);
  ASSERT_TRUE(result.ok) << ExchangeErrorText(result);
  ASSERT_EQ(part.names.size(), 1u);
  EXPECT_EQ(part.names[0].name, "ABC");
  EXPECT_EQ(part.names[0].sheet_path, "X.SCH");
  EXPECT_EQ(part.reference_prefix, "U");
  ASSERT_EQ(part.Pins(Body::kNormal).size(), 1u);
  const PinImage& pin = part.Pins(Body::kNormal)[0];
  EXPECT_EQ(pin.pin_word, Pin(0, 1, 3, 0));  // DOT CLK: shape 3
  EXPECT_EQ(pin.name, std::string(1, static_cast<char>('C' | 0x80)) + "LR");
  ASSERT_EQ(part.Vectors(Body::kNormal).texts.size(), 3u);
  const BodyText& hi = part.Vectors(Body::kNormal).texts[0];
  EXPECT_EQ(hi.x, 10);  // +1. reads as 10 tenths
  // Decimals keep only their first digit after the point, dropping the rest toward zero: -0.75
  // gives -7.
  EXPECT_EQ(hi.y, -7);  // -0.75 as -7
  EXPECT_EQ(hi.text, "HI");
  // Text longer than ten characters is cut to its first ten.
  EXPECT_EQ(part.Vectors(Body::kNormal).texts[1].text, "TWELVE CHA");
  // A glyph word outside quotes stands for a single character.
  EXPECT_EQ(part.Vectors(Body::kNormal).texts[2].text, std::string(1, '\x0E'));

  // Bit 7 of every byte is cleared before reading: 0xA7 is a quote.
  CurrentPart high;
  // With bit 7 cleared from each byte the input reads as 'Z' 1 1 1.
  ASSERT_TRUE(Read("\xA7Z\xA7 1 1 1", high).ok);
  EXPECT_EQ(high.names[0].name, "Z");
}

TEST(ExchangeTextTest, EdgeCasesThatAreAccepted) {
  CurrentPart part;
  // X size 127; a pin offset equal to the size (the far corner).
  ASSERT_TRUE(Read("'A' 127 1 1 L1 1 IN 'X' T127 2 OUT 'Y'", part).ok);
  // X size 127 grid steps is stored as 1270 tenths.
  EXPECT_EQ(part.x_extent, 1270);
  // T127 is side 3 at offset 127, the far corner, with shape 0 and type 2.
  EXPECT_EQ(part.Pins(Body::kNormal)[1].pin_word, Pin(3, 127, 0, 2));

  // Parts per package 0: pin lines without numbers.
  ASSERT_TRUE(Read("'A' 2 2 0 L1 PAS 'X'", part).ok);
  EXPECT_EQ(part.parts_per_package, 0);
  EXPECT_EQ(part.Pins(Body::kNormal)[0].pin_word, Pin(0, 1, 0, 4));

  // One corner as a left and as a top position: two pins.
  ASSERT_TRUE(Read("'A' 2 2 1 L0 1 IN 'X' T0 2 IN 'Y'", part).ok);
  // The same part object is reused across reads; two pins here, after earlier reads, shows each
  // successful read replaces what the previous one left.
  EXPECT_EQ(part.Pins(Body::kNormal).size(), 2u);

  // A picture without drawing records makes a graphic body; none, a block.
  ASSERT_TRUE(Read("'A' 1 1 1 L1 1 IN 'X' ###\n...", part).ok);
  EXPECT_TRUE(part.graphic);
  // The bare picture lines mark the part as graphic while leaving its vector records empty.
  EXPECT_TRUE(part.Vectors(Body::kNormal).Empty());
  ASSERT_TRUE(Read("'A' 1 1 1 L1 1 IN 'X'", part).ok);
  EXPECT_FALSE(part.graphic);

  // A second CONVERT and whatever follows the last section are not read.
  ASSERT_TRUE(Read("'A' 1 1 1 L1 1 IN 'X' # CONVERT L1 1 OUT 'Z' # CONVERT L1 9 PWR 'Q' ?!", part)
                  .ok);
  EXPECT_TRUE(part.convert);
  ASSERT_EQ(part.Pins(Body::kConvert).size(), 1u);
  EXPECT_EQ(part.Pins(Body::kConvert)[0].name, "Z");
}

// One input that must be refused, with the expected message and the 1-based line and column of the
// token blamed; the label tags failures.
struct Refusal {
  const char* label;
  std::string text;
  std::string_view message;
  std::uint32_t line;
  std::uint32_t column;
};

TEST(ExchangeTextTest, RefusalsNameTheMessageAndTheToken) {
  // Repeats one record line count times, to push a body one record past its limit.
  const auto many = [](const char* record, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += record;
    return out;
  };
  const std::vector<Refusal> cases = {
      {"size line first", "{X Size =}   1  1 1", kUnknownObject, 1, 14},
      {"x size 0", "'A'\r\n0 1 1", kXSizeZero, 2, 1},
      {"x size 128", "'A' 128 1 1", kXSizeLimit, 1, 5},
      {"y size 0", "'A' 127 0 1", kYSizeZero, 1, 9},
      {"y size 128", "'A' 1 128 1", kYSizeLimit, 1, 7},
      {"17 parts", "'A' 1 1 17", kPackageLimit, 1, 9},
      {"left beyond y", "'A' 3 1 1 L2 1 IN 'X'", kBeyondY, 1, 11},
      {"top beyond x", "'A' 1 3 1 T2 1 IN 'X'", kBeyondX, 1, 11},
      {"duplicate", "'A' 2 2 1 L1 1 IN 'X'\nL1 2 IN 'Y'", kDuplicatePosition, 2, 1},
      {"short clk", "'A' 1 1 1 L1 1 SHORT CLK IN 'X'", kUnknownObject, 1, 22},
      {"clk dot", "'A' 1 1 1 L1 1 CLK DOT IN 'X'", kUnknownObject, 1, 20},
      {"no type word", "'A' 1 1 1 L1 1 XYZ 'X'", kUnknownObject, 1, 16},
      {"grid number", "'A' 1 1 GRIDARRAY L1 '1234567890123456' IN 'X'", kGridNumberTooLong, 1, 22},
      {"end in pins", "'A' 1 1 1 L1 1 IN", kUnexpectedEnd, 1, 18},
      {"end in vectors", "'A' 1 1 1 VECTOR\nLINE +0.0 +0.0 +1.0 +0.0\n", kUnexpectedEnd, 3, 1},
      {"no END", "'A' 1 1 1 VECTOR LINE +0.0 +0.0 +1.0 +0.0 CONVERT", kExpectedEnd, 1, 43},
      {"keyword prefix", "'A' 1 1 1 VECTOR LIN +0.0", kUnknownObject, 1, 18},
      {"decimal without point", "'A' 1 1 1 VECTOR CIRCLE +1 +0.0 +0.0 END", kUnknownObject, 1, 25},
      {"string across lines", "'A\nB' 1 1 1", kUnknownObject, 1, 1},
      {"lines normal", "'A' 1 1 1 VECTOR\n" + many("LINE +0.0 +0.0 +0.0 +0.0\n", 129) + "END",
       "<<<Line limit - Normal Body>>>", 130, 1},
      {"fills convert", "'A' 1 1 1 # CONVERT VECTOR\n" + many("FILL +0.0 +0.0\n", 33) + "END",
       "<<<Fill limit - Convert Body>>>", 34, 1},
      {"arcs normal",
       "'A' 1 1 1 VECTOR\n" + many("ARC +0.0 +0.0 +0.0 +0.0 +0.0 +0.0 +0.0\n", 65) + "END",
       "<<<Arc limit - Normal Body>>>", 66, 1},
      {"reference too long", "'A' REFERENCE '" + std::string(126, 'R') + "' 1 1 1", kReferenceTooLong,
       1, 15},
      {"token over 255", "'" + std::string(255, 'N') + "' 1 1 1", kUnknownObject, 1, 1},
  };
  for (const Refusal& refusal : cases) {
    CurrentPart part;
    // Starting from a loaded part shows that a refused read also clears a part that was there
    // before.
    part.loaded = true;
    part.names.push_back(Named("OLD"));
    const ExchangeReadResult result = Read(refusal.text, part);
    EXPECT_FALSE(result.ok) << refusal.label;
    EXPECT_EQ(result.message, refusal.message) << refusal.label;
    EXPECT_EQ(result.line, refusal.line) << refusal.label;
    EXPECT_EQ(result.column, refusal.column) << refusal.label;
    EXPECT_FALSE(part.loaded) << refusal.label;  // no part afterwards
    EXPECT_TRUE(part.names.empty()) << refusal.label;
  }
}

TEST(ExchangeTextTest, ErrorTextCarriesLineAndColumnInTheirFields) {
  ExchangeReadResult result;
  result.message = kUnknownObject;
  result.line = 12;
  result.column = 7;
  // The line number is padded on the left to five characters after "Line:" and the column to three
  // after "Column:".
  EXPECT_EQ(ExchangeErrorText(result), "<<<Unknown object>>> Line:   12 Column:  7");
}

}  // namespace
}  // namespace partlib
