/*
 * Builds the small fixed pictures the editor stamps onto the sheet from ASCII art, once, and draws
 * them as bitmaps: junctions, wire and bus entries, power heads, port points, sheet net shapes and
 * pin ends. Each picture becomes a list of pixel offsets from an anchor; the list is turned or
 * mirrored as a whole and then packed into the smallest one-bit-per-pixel SymbolImage, whose left
 * and top give its corner relative to the pen. The lookups mask their style, side and type
 * arguments and clamp the scale index, so every argument picks an existing image.
 */
#include "editing/symbol_bitmaps.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "ui/painter.h"

namespace editing {
namespace {

// A pixel offset from the pen.
struct Dot {
  int x;
  int y;
};
using Dots = std::vector<Dot>;
using Art = std::span<const std::string_view>;

// The set pixels of a picture, as offsets from its anchor pixel.
Dots FromArt(Art art, int anchor_x, int anchor_y) {
  Dots dots;
  int row = 0;
  for (const std::string_view line : art) {
    for (int column = 0; column < static_cast<int>(line.size()); ++column) {
      if (line[static_cast<std::size_t>(column)] == '#') {
        // '#' marks a set pixel and any other character is blank. With anchor (0, 0), the first
        // row of kJunction2 gives (0, 0), (1, 0) and (2, 0).
        dots.push_back({column - anchor_x, row - anchor_y});
      }
    }
    ++row;
  }
  return dots;
}

// Turns and mirrors, applied to every offset.
Dots Map(const Dots& dots, int xx, int xy, int yx, int yy) {
  Dots mapped;
  mapped.reserve(dots.size());
  // Each offset is multiplied by the matrix [xx xy; yx yy]; for example, Transpose maps (3, -1) to
  // (-1, 3).
  for (const Dot d : dots) mapped.push_back({xx * d.x + xy * d.y, yx * d.x + yy * d.y});
  return mapped;
}
// Flips left and right about the anchor column; MirrorY flips up and down about the anchor row.
Dots MirrorX(const Dots& dots) { return Map(dots, -1, 0, 0, 1); }
Dots MirrorY(const Dots& dots) { return Map(dots, 1, 0, 0, -1); }
Dots Transpose(const Dots& dots) { return Map(dots, 0, 1, 1, 0); }

// The smallest bitmap holding every pixel, placed from the pen.
SymbolImage ImageOf(const Dots& dots) {
  SymbolImage image;
  if (dots.empty()) return image;
  // The bounds start from the first dot rather than from zero, so a picture lying wholly on one
  // side of its anchor still gets a tight box.
  int min_x = dots[0].x, max_x = dots[0].x, min_y = dots[0].y, max_y = dots[0].y;
  for (const Dot d : dots) {
    min_x = std::min(min_x, d.x);
    max_x = std::max(max_x, d.x);
    min_y = std::min(min_y, d.y);
    max_y = std::max(max_y, d.y);
  }
  image.width = static_cast<std::uint16_t>(max_x - min_x + 1);
  image.rows = static_cast<std::uint16_t>(max_y - min_y + 1);
  // Rows are padded to whole bytes: a width of 11 needs 2 bytes per row, and its 5 padding bits
  // stay zero.
  image.bytes_per_row = static_cast<std::uint16_t>((image.width + 7) / 8);
  // left and top hold the box corner's offset from the anchor. For example, the scale-1 power head
  // anchored at (3, 10) gets left -3 and top -10.
  image.left = static_cast<std::int16_t>(min_x);
  image.top = static_cast<std::int16_t>(min_y);
  image.bits.assign(std::size_t{image.rows} * image.bytes_per_row, 0);
  for (const Dot d : dots) {
    const int x = d.x - min_x;
    const int y = d.y - min_y;
    // Bit 7 of each byte is the leftmost pixel, so column 9 sets 0x40 in byte 1 of its row.
    image.bits[static_cast<std::size_t>(y * image.bytes_per_row + x / 8)] |=
        static_cast<std::uint8_t>(0x80u >> (x % 8));
  }
  return image;
}

// Anchored at the art's first row and column.
SymbolImage ImageOfArt(Art art) { return ImageOf(FromArt(art, 0, 0)); }

// --- the pictures ----------------------------------------------------------

// Power heads seen from the top side: the stem ends at the anchor, the
// connection point. Scale 1: 7 x 11 pixels, anchor (3, 10).
constexpr std::string_view kPowerTop1Circle[] = {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###..", "...#...",
     "...#...", "...#...", "...#..."};
constexpr std::string_view kPowerTop1Arrow[] = {"...#...", "..#.#..", ".#...#.", "#.....#", "#######", "...#...", "...#...", "...#...",
     "...#...", "...#...", "...#..."};
constexpr std::string_view kPowerTop1Bar[] = {"#######", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...",
     "...#...", "...#...", "...#..."};
constexpr std::string_view kPowerTop1Wave[] = {".##....", "#..#...", "#..#...", "...#...", "...#...", "...#...", "...#...", "...#...",
     "...#...", "...#...", "...#..."};
// Indexed by power type, as the power table is.
constexpr std::array<Art, 4> kPowerTop1 = {kPowerTop1Circle, kPowerTop1Arrow, kPowerTop1Bar, kPowerTop1Wave};
// Scale 2: 5 x 6 pixels, anchor (2, 5).
constexpr std::string_view kPowerTop2Circle[] = {".###.", "#...#", "#...#", ".###.", "..#..", "..#.."};
constexpr std::string_view kPowerTop2Arrow[] = {"..#..", ".#.#.", "#...#", "#####", "..#..", "..#.."};
constexpr std::string_view kPowerTop2Bar[] = {"#####", "..#..", "..#..", "..#..", "..#..", "..#.."};
constexpr std::string_view kPowerTop2Wave[] = {".#...", "#.#..", "..#..", "..#..", "..#..", "..#.."};
constexpr std::array<Art, 4> kPowerTop2 = {kPowerTop2Circle, kPowerTop2Arrow, kPowerTop2Bar, kPowerTop2Wave};

constexpr std::string_view kJunction1[] = {"#####", "#####", "#####", "#####", "#####"};
constexpr std::string_view kJunction2[] = {"###", "###", "###"};

// "/" entries; "\" is the same picture upside down.
constexpr std::string_view kWireEntry1[] = {"..........#", ".........#.", "........#..", ".......#...",
                             "......#....", ".....#.....", "....#......", "...#.......",
                             "..#........", ".#.........", "#.........."};
constexpr std::string_view kBusEntry1[] = {".........##", "........###", ".......###.", "......###..",
                            ".....###...", "....###....", "...###.....", "..###......",
                            ".###.......", "###........", "##........."};
constexpr std::string_view kWireEntry2[] = {".....#", "....#.", "...#..", "..#...", ".#....", "#....."};
constexpr std::string_view kBusEntry2[] = {"....##", "...###", "..###.", ".###..", "###...", "##...."};
constexpr std::string_view kWireEntry5[] = {"..#", ".#.", "#.."};
constexpr std::string_view kBusEntry5[] = {".##", "###", "##."};

// "<" port points, the tip at the middle of the left edge.
constexpr std::string_view kPortPoint1[] = {".........#", ".......##.", ".....##...", "...##.....",
                             ".##.......", "#.........", ".##.......", "...##.....",
                             ".....##...", ".......##.", ".........#"};
constexpr std::string_view kPortPoint2[] = {"....##", "..##..", "##....", "##....", "..##..", "....##"};

// Sheet net shapes; the triangle points right.
constexpr std::string_view kNetSquare1[] = {"#########", "#########", "#########", "#########", "#########",
                             "#########", "#########", "#########", "#########"};
constexpr std::string_view kNetDiamond1[] = {"....#....", "...###...", "..#####..", ".#######.", "#########",
                              ".#######.", "..#####..", "...###...", "....#...."};
constexpr std::string_view kNetTriangle1[] = {"#........", "###......", "#####....", "#######..", "#########",
                               "#######..", "#####....", "###......", "#........"};
constexpr std::string_view kNetSquare2[] = {"#####", "#####", "#####", "#####", "#####"};
constexpr std::string_view kNetDiamond2[] = {"..#..", ".###.", "#####", ".###.", "..#.."};
constexpr std::string_view kNetTriangle2[] = {"#....", "###..", "#####", "###..", "#...."};

// Pin ends on a left body edge: the clock wedge lies inside the body with
// its arms on the edge, anchor at the middle of its open side; the dot lies
// outside, touching the edge, anchor at its right end.
constexpr std::string_view kClock1[] = {"#....", ".##..", "...#.", "....#", "...#.", ".##..", "#...."};
constexpr std::string_view kDot1[] = {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."};
constexpr std::string_view kClock2[] = {"#..", ".#.", "..#", ".#.", "#.."};
constexpr std::string_view kDot2[] = {".###.", "#...#", "#...#", "#...#", ".###."};

// --- the images, made once ---------------------------------------------------

struct Images {
  std::array<SymbolImage, 2> junction;
  std::array<std::array<SymbolImage, 3>, 4> entry;               // [style][scale]
  std::array<std::array<std::array<SymbolImage, 2>, 4>, 4> power;  // [type][side][scale]
  std::array<std::array<SymbolImage, 2>, 2> port;                // [right][scale]
  std::array<std::array<std::array<SymbolImage, 2>, 2>, 4> net;    // [type][right][scale]
  std::array<std::array<std::array<SymbolImage, 2>, 4>, 4> pin;    // [side][shape][scale]
};

// A pin on a left edge at one scale: the line outwards from the anchor,
// the wedge, the dot; then turned to the drawn side.
Dots LeftPin(std::uint8_t shape, int scale_index) {
  // A pin is 30 pixels long at the first scale and 15 at the second. x = 0 is the body edge and
  // negative x lies outside the body.
  const int length = scale_index == 0 ? 30 : 15;
  const bool clock = (shape & 1) != 0;
  const bool dot = (shape & 2) != 0;
  Dots dots;
  int line_start = 0;
  // The ring's right end touches the edge, and the line starts one pixel beyond its far side: the
  // scale-0 ring spans x -6 to 0, so the line runs from -7 to -30.
  if (dot) {
    const Dots ring = scale_index == 0 ? FromArt(kDot1, 6, 3) : FromArt(kDot2, 4, 2);
    dots.insert(dots.end(), ring.begin(), ring.end());
    line_start = scale_index == 0 ? 7 : 5;
  }
  for (int x = line_start; x <= length; ++x) dots.push_back({-x, 0});
  if (clock) {
    // The wedge reaches into the body, to x = 4 at the first scale and x = 2 at the second.
    const Dots wedge = scale_index == 0 ? FromArt(kClock1, 0, 3) : FromArt(kClock2, 0, 2);
    for (const Dot d : wedge) {
      if (d.x != 0 || d.y != 0 || !dot) dots.push_back(d);
    }
  }
  // Sorted by row, then column, so that unique can drop repeated pixels and each pixel appears
  // once.
  std::sort(dots.begin(), dots.end(),
            [](Dot a, Dot b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
  dots.erase(std::unique(dots.begin(), dots.end(),
                         [](Dot a, Dot b) { return a.x == b.x && a.y == b.y; }),
             dots.end());
  return dots;
}

// From the left edge to drawn side 0 left, 1 bottom, 2 right, 3 top.
Dots ToSide(const Dots& left, std::uint8_t side) {
  switch (side) {
    case 1:
      return Map(left, 0, -1, -1, 0);  // outwards (-1, 0) becomes (0, 1)
    case 2:
      // Mirroring sends the line out to positive x.
      return MirrorX(left);
    case 3:
      return Map(left, 0, 1, 1, 0);  // outwards becomes (0, -1)
    default:
      return left;
  }
}

Images MakeImages() {
  Images images;
  images.junction[0] = ImageOfArt(kJunction1);
  images.junction[1] = ImageOfArt(kJunction2);

  const std::array<Art, 3> wire = {kWireEntry1, kWireEntry2, kWireEntry5};
  const std::array<Art, 3> bus = {kBusEntry1, kBusEntry2, kBusEntry5};
  for (std::size_t s = 0; s < 3; ++s) {
    const Dots w = FromArt(wire[s], 0, 0);
    const Dots b = FromArt(bus[s], 0, 0);
    // Styles 0 and 2 are the '/' wire and bus entries; styles 1 and 3 are the same pictures
    // flipped into backslashes.
    images.entry[0][s] = ImageOf(w);
    images.entry[1][s] = ImageOf(MirrorY(w));
    images.entry[2][s] = ImageOf(b);
    images.entry[3][s] = ImageOf(MirrorY(b));
    for (std::size_t style = 0; style < 4; ++style) {  // the top-left at the pen
      // Flipping leaves top negative; resetting both offsets puts every entry's top-left corner at
      // the pen, as with the unflipped pictures.
      images.entry[style][s].left = 0;
      images.entry[style][s].top = 0;
    }
  }

  for (std::size_t type = 0; type < 4; ++type) {
    for (std::size_t s = 0; s < 2; ++s) {
      // Anchored at the stem's end, so the connection point stays at the pen after each of the
      // four turns.
      const Dots top = s == 0 ? FromArt(kPowerTop1[type], 3, 10) : FromArt(kPowerTop2[type], 2, 5);
      images.power[type][0][s] = ImageOf(top);
      // Index 1 has the head below the stem. Index 2 is transposed, putting the head left of the
      // stem, and index 3 mirrors that to the right.
      images.power[type][1][s] = ImageOf(MirrorY(top));
      images.power[type][2][s] = ImageOf(Transpose(top));
      images.power[type][3][s] = ImageOf(MirrorX(Transpose(top)));
    }
  }

  for (std::size_t s = 0; s < 2; ++s) {
    const Dots point = FromArt(s == 0 ? Art(kPortPoint1) : Art(kPortPoint2), 0, 0);
    images.port[0][s] = ImageOf(point);
    // The right-facing point is the left one mirrored within its own width; at the first scale
    // (width 10), the tip in column 0 moves to column 9.
    const int width = s == 0 ? 10 : 6;
    Dots right;
    for (const Dot d : point) right.push_back({width - 1 - d.x, d.y});
    images.port[1][s] = ImageOf(right);
  }

  for (std::size_t s = 0; s < 2; ++s) {
    const int width = s == 0 ? 9 : 5;
    const Dots square = FromArt(s == 0 ? Art(kNetSquare1) : Art(kNetSquare2), 0, 0);
    const Dots diamond = FromArt(s == 0 ? Art(kNetDiamond1) : Art(kNetDiamond2), 0, 0);
    const Dots pointing_right = FromArt(s == 0 ? Art(kNetTriangle1) : Art(kNetTriangle2), 0, 0);
    Dots pointing_left;
    // Mirrored within the width in the same way: at the first scale (width 9), column 0 becomes
    // column 8.
    for (const Dot d : pointing_right) pointing_left.push_back({width - 1 - d.x, d.y});
    for (std::size_t right = 0; right < 2; ++right) {
      images.net[0][right][s] = ImageOf(square);
      // Squares and diamonds look the same on either edge; only the two triangle types swap
      // direction between edges.
      images.net[3][right][s] = ImageOf(diamond);
      // An input points into the sheet, an output out of it.
      images.net[2][right][s] = ImageOf(right == 0 ? pointing_right : pointing_left);
      images.net[1][right][s] = ImageOf(right == 0 ? pointing_left : pointing_right);
    }
  }

  for (std::uint8_t side = 0; side < 4; ++side) {
    for (std::uint8_t shape = 0; shape < 4; ++shape) {
      for (int s = 0; s < 2; ++s) {
        images.pin[side][shape][static_cast<std::size_t>(s)] = ImageOf(ToSide(LeftPin(shape, s), side));
      }
    }
  }
  return images;
}

const Images& AllImages() {
  // Built on the first call and kept for the rest of the program; every later call returns the
  // same table.
  static const Images images = MakeImages();
  return images;
}

// An out-of-range index falls to the nearest one present: -1 gives 0, and 2 with a limit of 2
// gives 1.
std::size_t Clamp(int index, std::size_t limit) {
  return std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), limit - 1);
}

}  // namespace

bool SymbolImage::At(int x, int y) const {
  // Columns up to the padded byte width count as inside; the padding bits are zero, so they read
  // as unset.
  if (x < 0 || y < 0 || x >= bytes_per_row * 8 || y >= rows) return false;
  return (bits[static_cast<std::size_t>(y * bytes_per_row + x / 8)] & (0x80u >> (x % 8))) != 0;
}

void DrawSymbolImage(const SymbolImage& image, std::uint16_t scale) {
  // An image with no set pixel has no rows and draws nothing.
  if (image.rows == 0) return;
  const int s = scale;
  // The corner offset grows with the scale: left -3 at scale 2 places the corner 6 units left of
  // the pen. The sizes passed are the last padded column and last row, for example 15 and 10 for
  // an image 11 pixels wide and 11 rows high.
  ui::CurrentPainter().DrawBitmap(image.bits.data(), image.rows, image.bytes_per_row,
                                  ui::Wrap16(image.left * s), ui::Wrap16(image.top * s),
                                  static_cast<std::uint16_t>(image.bytes_per_row * 8 - 1),
                                  static_cast<std::uint16_t>(image.rows - 1), 0);
  // DrawBitmap moved the pen to the image's corner; put it back.
  ui::CurrentPainter().MoveRel(ui::Wrap16(-image.left * s), ui::Wrap16(-image.top * s));
}

// Only scales 1, 2 and 5 have pictures; any other scale gives -1, which every lookup clamps to
// index 0.
int SymbolScaleIndex(std::uint16_t scale) {
  switch (scale) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 5:
      return 2;
    default:
      return -1;
  }
}

// Junctions, power heads, port points, net shapes and pins have two scales, so scale 5 (index 2)
// draws their second picture; only entries have a third.
const SymbolImage& JunctionImage(int scale_index) {
  return AllImages().junction[Clamp(scale_index, 2)];
}

const SymbolImage& EntryImage(std::uint8_t style, int scale_index) {
  // The style is masked to 0-3, so style 5 picks style 1, the flipped wire entry.
  return AllImages().entry[style & 3][Clamp(scale_index, 3)];
}

const SymbolImage& PowerImage(std::uint8_t type, std::uint8_t side, int scale_index) {
  return AllImages().power[type & 3][side & 3][Clamp(scale_index, 2)];
}

const SymbolImage& PortPointImage(bool right, int scale_index) {
  return AllImages().port[right ? 1 : 0][Clamp(scale_index, 2)];
}

const SymbolImage& NetShapeImage(std::uint8_t net_type, bool right_edge, int scale_index) {
  return AllImages().net[net_type & 3][right_edge ? 1 : 0][Clamp(scale_index, 2)];
}

const SymbolImage& PinImage(std::uint8_t drawn_side, std::uint8_t shape, int scale_index) {
  // Indexed by the drawn sides of part_geometry, from 0 (left) to 3 (top).
  return AllImages().pin[drawn_side & 3][shape & 3][Clamp(scale_index, 2)];
}

}  // namespace editing
