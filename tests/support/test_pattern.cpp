/*
 * Draws one fixed picture through a bare driver dispatcher, using every drawing function, so a
 * driver's output can be compared with it. Painter wraps the dispatcher and builds each call's
 * argument array: plain integers become words, and texts become length-prefixed byte buffers
 * passed by pointer. DrawTestPattern draws section by section and sets a colour before each group.
 * The panel section narrows the window and origin, then restores the whole screen, because the
 * sections after it assume the whole screen.
 */
#include "tests/support/test_pattern.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/driver_fixture.h"

namespace driver_testing {
namespace {

using drivers::DriverFunction;

class Painter {
 public:
  explicit Painter(drivers::DriverDispatcher dispatcher) : dispatcher_(dispatcher) {}

  // The argument vector lives until the dispatcher returns, so args.data() stays valid; with no
  // words the count is 0.
  void operator()(DriverFunction function, std::initializer_list<int> words = {}) const {
    std::vector<DriverArg> args;
    for (const int word : words) args.push_back(Word(word));
    dispatcher_(static_cast<std::uint16_t>(function), args.data(), args.size());
  }
  // The pointer refers to this local counted buffer, so it is valid only for the duration of the
  // dispatch.
  void Text(std::string_view text, int x, int y) const {
    const std::vector<std::uint8_t> counted = Counted(text);
    const DriverArg args[] = {Pointer(counted.data()), Word(x), Word(y)};
    dispatcher_(static_cast<std::uint16_t>(DriverFunction::kDrawText), args, 3);
  }
  // Like Text, with a fourth word for the size; the pattern passes 2, 3 and -1.
  void Strokes(std::string_view text, int x, int y, int size) const {
    const std::vector<std::uint8_t> counted = Counted(text);
    const DriverArg args[] = {Pointer(counted.data()), Word(x), Word(y), Word(size)};
    dispatcher_(static_cast<std::uint16_t>(DriverFunction::kDrawStrokeText), args, 4);
  }
  // Moves to x, y first, then passes the bits with their row count, bytes per row, two zero words,
  // the last column, the last row and the orientation.
  void Bitmap(const std::uint8_t* bits, int rows, int bytes, int x, int y, int last_column,
              int last_row, int orientation) const {
    (*this)(DriverFunction::kMoveTo, {x, y});
    const DriverArg args[] = {Pointer(bits), Word(rows),        Word(bytes),    Word(0),
                              Word(0),       Word(last_column), Word(last_row), Word(orientation)};
    dispatcher_(static_cast<std::uint16_t>(DriverFunction::kDrawBitmap), args, 8);
  }
  void Color(int color) const { (*this)(DriverFunction::kSetColor, {color}); }

 private:
  drivers::DriverDispatcher dispatcher_;
};

// A 16 x 16 arrow pointing right with a notch, for the orientations.
constexpr std::uint8_t kArrow[32] = {
    0x00, 0x00, 0x00, 0x80, 0x00, 0xC0, 0x00, 0xE0, 0x00, 0xF0, 0x7F, 0xF8, 0x7F, 0xFC, 0x7F, 0xFE,
    0x7F, 0xFE, 0x7F, 0xFC, 0x7F, 0xF8, 0x00, 0xF0, 0x00, 0xE0, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x00};

}  // namespace

void DrawTestPattern(drivers::DriverDispatcher dispatcher) {
  const Painter paint(dispatcher);
  using F = DriverFunction;

  // Title band.
  paint.Color(1);
  paint(F::kFillRect, {0, 0, 639, 12});
  paint.Color(15);
  paint.Text("Display driver test pattern   EGA 640 x 350, 16 colours", 8, 9);

  // Colour swatches 0-15 with their numbers, and an inverted strip across
  // them: each colour c becomes 15 - c.
  for (int color = 0; color < 16; ++color) {
    // Swatches are 17 pixels wide (x to x + 16) and start 19 apart, leaving 2 blank columns
    // between them: swatch 15 spans x 293 to 309. Single-digit labels shift 4 pixels right.
    const int x = 8 + color * 19;
    paint.Color(color);
    paint(F::kFillRect, {x, 18, x + 16, 50});
    paint.Color(8);
    paint.Text(std::to_string(color), x + (color < 10 ? 4 : 0), 60);
  }
  // From 8,18 the four relative steps visit 24,18, then 24,50, then 8,50 and back, outlining
  // swatch 0 exactly.
  paint(F::kMoveTo, {8, 18});  // a frame shows where black is
  paint(F::kDrawLineRel, {16, 0});
  paint(F::kDrawLineRel, {0, 32});
  paint(F::kDrawLineRel, {-16, 0});
  paint(F::kDrawLineRel, {0, -32});
  // The strip runs from x 8 to 310, so it crosses all sixteen swatches, the last of which ends at
  // 309.
  paint(F::kInvertRect, {8, 38, 310, 44});

  // The whole BitmapFont, and overbarred signal names.
  paint.Color(10);
  // The codes 0x20 to 0x7F are 96 characters, drawn as three lines of 32, 11 rows apart.
  std::string characters;
  for (int c = 0x20; c < 0x80; ++c) characters += static_cast<char>(c);
  for (int line = 0; line < 3; ++line)
    paint.Text(characters.substr(32 * line, 32), 8, 76 + 11 * line);
  paint.Color(11);
  paint.Text("\xD2\xC5\xD3\xC5\xD4", 272, 87);
  paint.Text("\xC3\xCC\xCB", 272, 98);

  // A fan of lines, concentric circles and a filled ellipse.
  for (int i = 0; i <= 10; ++i) {
    paint.Color(9 + i % 6);
    // Eleven lines fan out from 330,102 to row 18 at x 330 to 470 in steps of 14; the colours
    // cycle through 9 to 14.
    paint(F::kDrawLine, {330, 102, 330 + i * 14, 18});
  }
  paint.Color(14);
  // Radii run from 6 to 42 in steps of 6: seven circles around 530,60, the largest reaching rows
  // 18 to 102.
  for (int r = 6; r <= 42; r += 6) paint(F::kDrawEllipse, {530, 60, r, r, 0});
  paint.Color(12);
  paint(F::kDrawEllipse, {602, 60, 22, 42, 1});

  // Stroke text at size 2 and 3, and reading downwards.
  paint.Color(15);
  paint.Strokes("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", 8, 124, 2);
  paint.Color(14);
  paint.Strokes("abcdefghijklmnopqrstuvwxyz !\"#$%&'()", 8, 146, 2);
  paint.Color(3);
  paint.Strokes("*+,-./:;<=>?@[\\]^_`{|}~\x7F", 8, 168, 2);
  paint.Color(15);
  paint.Strokes("Tresk", 8, 200, 3);
  paint.Color(6);
  paint.Strokes("\xD2\xC5\xD3\xC5\xD4", 122, 200, 3);

  // The part-body symbols 00h-15h, one stroke text each.
  paint.Color(11);
  for (int code = 0; code < 0x16; ++code) {
    // Eleven symbols fit on a row, 36 apart: code 13 goes to 246 + 2 * 36 = 318, 182 + 20 = 202.
    paint.Strokes(std::string(1, static_cast<char>(code)), 246 + (code % 11) * 36,
                  182 + (code / 11) * 20, 2);
  }

  // A panel with grid dots, buses, dashed and plain lines.
  paint.Color(8);
  paint(F::kFillRect, {8, 212, 200, 342});
  // Clearing inside the fill leaves a 3-pixel frame in colour 8: the fill spans 8 to 200 and the
  // clear spans 11 to 197.
  paint(F::kClearRect, {11, 215, 197, 339});
  paint.Color(7);
  // The window and origin match the panel's inner area so the grid stays inside it. They are reset
  // afterwards, because the later sections draw in whole-screen coordinates.
  paint(F::kSetWindow, {11, 215, 197, 339});
  paint(F::kSetViewportOrigin, {11, 215});
  paint(F::kDrawGrid, {10});
  paint(F::kSetWindow, {0, 0, 639, 349});
  paint(F::kSetViewportOrigin, {0, 0});
  paint.Color(9);
  paint(F::kDrawBus, {31, 235, 181, 235});
  paint(F::kDrawBus, {31, 235, 31, 325});
  paint(F::kDrawBusRel, {20, 20});
  paint(F::kDrawBusRel, {40, -20});
  paint.Color(10);
  paint(F::kDrawDashedLine, {61, 265, 181, 265});
  paint(F::kDrawDashedLine, {61, 275, 181, 325});
  paint(F::kMoveTo, {191, 225});
  paint(F::kDrawDashedLineRel, {0, 100});
  paint.Color(12);
  paint(F::kMoveTo, {61, 305});
  paint(F::kDrawLineRel, {30, 20});
  paint(F::kDrawLineRel, {30, -20});
  paint(F::kDrawLineRel, {30, 20});

  // Wide lines: outlined, filled, with round ends; and a filled ellipse.
  paint.Color(13);
  paint(F::kDrawWideLine, {222, 222, 318, 222, 9, 0});
  paint(F::kDrawWideLine, {222, 244, 318, 244, 9, 1});
  paint(F::kDrawWideLine, {222, 266, 318, 266, 9, 2});
  paint.Color(4);
  paint(F::kMoveTo, {226, 292});
  paint(F::kDrawWideLineRel, {88, 0, 15, 2});
  paint.Color(5);
  paint(F::kDrawEllipse, {270, 326, 44, 12, 1});
  paint.Color(2);
  paint(F::kDrawWideLine, {342, 222, 342, 330, 7, 2});
  paint(F::kDrawWideLine, {362, 230, 440, 308, 8, 1});
  paint(F::kDrawWideLine, {362, 330, 440, 252, 8, 0});

  // The arrow bitmap in its eight orientations, then the cursor over a box.
  for (int orientation = 0; orientation < 8; ++orientation) {
    // Orientations 0 to 5 take colours 9 to 14; orientations 6 and 7 take 3 and 4.
    paint.Color(orientation < 6 ? orientation + 9 : orientation - 3);
    // Four arrows per row, 44 apart, in two rows 30 apart: orientation 5 goes to 512,252.
    paint.Bitmap(kArrow, 16, 2, 468 + (orientation % 4) * 44, 222 + (orientation / 4) * 30, 15, 15,
                 orientation);
  }
  paint.Color(1);
  paint(F::kFillRect, {462, 286, 631, 342});
  paint.Color(14);
  paint.Text("the cursor", 474, 320);
  paint.Strokes("DOWN", 614, 298, -1);
  // The cursor is shown last, so it lies over the box and the text already drawn there.
  paint(F::kShowCursor, {1, 580, 300});
}

}  // namespace driver_testing
