// The StrokeFont's glyphs and their compilation into stroke words.
//
// Two notations, both compiled when the driver is built:
// - strokes, as the symbol glyphs are defined: "D8,0" draws by (8, 0),
//   "M-3,0" moves by (-3, 0);
// - outlines, for the letters we drew: polylines of points relative to the
//   character's baseline start, "0,0 0,-7 4,-7", separated by "|" where the
//   pen lifts; the glyph then moves on to (8, 0).
// Letters sit in a box 4 units wide and 7 high with chamfered corners;
// lower case is 4 high with descenders to 2 below the baseline.
#include "drivers/common/stroke_font.h"

#include <array>
#include <string_view>

namespace drivers {
namespace {

// Which of the two notations a glyph's text is written in; Compile picks the parser by it.
enum class Notation { kStrokes, kOutline };

struct GlyphSource {
  Notation notation;
  std::string_view text;
};

constexpr GlyphSource Strokes(std::string_view text) { return {Notation::kStrokes, text}; }
constexpr GlyphSource Outline(std::string_view text) { return {Notation::kOutline, text}; }

// A glyph that draws nothing and only moves on one cell of 8 units.
constexpr GlyphSource kBlank = Strokes("M8,0");

// Indexed by character code from 0 to 127. A list shorter than 128 would leave trailing entries
// with empty text, which Compile rejects, so a missing glyph stops the build.
constexpr std::array<GlyphSource, 128> kGlyphSources = {
    // 00h-15h: the symbols of part bodies.
    Strokes("D8,0 D-8,-3 D0,3"),                                      // 00h
    Strokes("D8,0 D0,-3 D-8,3"),                                      // 01h
    Strokes("D8,-3 D-8,-3 M0,3 D8,0"),                                // 02h
    Strokes("M8,0 D-8,-3 D8,-3 M0,3 D-8,0"),                          // 03h
    Strokes("M8,0 D-8,-3 D8,-3 M2,0 D8,3 D-8,3 M8,-3 D-18,0"),        // 04h
    Strokes("D8,-3 D-8,-3"),                                          // 05h
    Strokes("M8,0 D-8,-3 D8,-3"),                                     // 06h
    Strokes("D6,-6 M-6,0 D6,6"),                                      // 07h
    Strokes("D0,-5 D1,-1 D2,0 D1,1 D0,5"),                            // 08h
    Strokes("M0,-6 D6,0 D-3,6 D-3,-6"),                               // 09h
    Strokes("D0,-6 D6,3 D-6,3"),                                      // 0Ah
    Strokes("M0,-3 D6,-3 D0,6 D-6,-3"),                               // 0Bh
    Strokes("D6,0 M-3,0 D-3,-3 D3,-3 D3,3 D-3,3 M-3,-3 D6,0"),        // 0Ch
    Strokes("M0,-6 D6,0 M-3,6 D-3,-3 D3,-3 D3,3 D-3,3 M-3,-3 D6,0"),  // 0Dh
    Strokes("M3,0 D-3,-3 D3,-3 D3,3 D-3,3"),                          // 0Eh
    Strokes("M0,-6 D6,0 M-3,6 D-3,-3 D3,-3 D3,3 D-3,3"),              // 0Fh
    Strokes("D6,0 M-3,0 D-3,-3 D3,-3 D3,3 D-3,3"),                    // 10h
    Strokes("M0,-6 D6,0 D0,6"),                                       // 11h
    Strokes("D8,0 D0,-6 M-6,6 D0,-6 D8,0"),                           // 12h
    Strokes("D6,0 D0,-6 D6,0 D0,6 D6,0"),                             // 13h
    Strokes("D10,0 D-4,-2 D0,4 D4,-2"),                               // 14h
    Strokes("M10,0 D-10,0 D4,-2 D0,4 D-4,-2"),                        // 15h
    // 16h-20h: blank.
    kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank,
    // 21h-2Fh
    Outline("2,-7 2,-2 | 2,-1 2,0"),                                          // !
    Outline("1,-7 1,-5 | 3,-7 3,-5"),                                         // "
    Outline("1,-7 1,0 | 3,-7 3,0 | 0,-5 4,-5 | 0,-2 4,-2"),                   // #
    Outline("4,-6 1,-6 0,-5 1,-4 3,-4 4,-3 3,-1 0,-1 | 2,-7 2,0"),            // $
    Outline("0,0 4,-7 | 0,-7 1,-7 1,-6 0,-6 0,-7 | 3,-1 4,-1 4,0 3,0 3,-1"),  // %
    Outline("4,0 1,-5 1,-6 2,-7 3,-6 3,-5 0,-2 0,-1 1,0 2,0 4,-2"),           // &
    Outline("2,-7 2,-5"),                                                     // '
    Outline("3,-7 2,-6 1,-4 1,-3 2,-1 3,0"),                                  // (
    Outline("1,-7 2,-6 3,-4 3,-3 2,-1 1,0"),                                  // )
    Outline("2,-6 2,-2 | 0,-5 4,-3 | 0,-3 4,-5"),                             // *
    Outline("2,-6 2,-2 | 0,-4 4,-4"),                                         // +
    Outline("2,-1 2,0 1,1"),                                                  // ,
    Outline("0,-4 4,-4"),                                                     // -
    Outline("2,-1 2,0"),                                                      // .
    Outline("0,0 4,-7"),                                                      // /
    // 30h-39h: digits, the 1 as it is defined.
    Outline("1,-7 3,-7 4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7 | 0,-1 4,-6"),                         // 0
    Strokes("M1,0 D2,0 M-1,0 D0,-7 D-1,1 M7,6"),                                               // 1
    Outline("0,-6 1,-7 3,-7 4,-6 4,-4 0,0 4,0"),                                               // 2
    Outline("0,-6 1,-7 3,-7 4,-6 4,-5 3,-4 1,-4 | 3,-4 4,-3 4,-1 3,0 1,0 0,-1"),               // 3
    Outline("3,0 3,-7 0,-2 4,-2"),                                                             // 4
    Outline("4,-7 0,-7 0,-4 3,-4 4,-3 4,-1 3,0 1,0 0,-1"),                                     // 5
    Outline("4,-6 3,-7 1,-7 0,-6 0,-1 1,0 3,0 4,-1 4,-3 3,-4 0,-4"),                           // 6
    Outline("0,-7 4,-7 4,-6 1,0"),                                                             // 7
    Outline("1,-4 0,-5 0,-6 1,-7 3,-7 4,-6 4,-5 3,-4 1,-4 0,-3 0,-1 1,0 3,0 4,-1 4,-3 3,-4"),  // 8
    Outline("4,-4 1,-4 0,-5 0,-6 1,-7 3,-7 4,-6 4,-1 3,0 1,0 0,-1"),                           // 9
    // 3Ah-40h
    Outline("2,-5 2,-4 | 2,-1 2,0"),                                                 // :
    Outline("2,-5 2,-4 | 2,-1 2,0 1,1"),                                             // ;
    Outline("4,-6 0,-3 4,0"),                                                        // <
    Outline("0,-5 4,-5 | 0,-2 4,-2"),                                                // =
    Outline("0,-6 4,-3 0,0"),                                                        // >
    Outline("0,-6 1,-7 3,-7 4,-6 4,-5 2,-3 2,-2 | 2,-1 2,0"),                        // ?
    Outline("4,-1 3,0 1,0 0,-1 0,-6 1,-7 3,-7 4,-6 4,-2 3,-2 3,-5 1,-5 1,-3 3,-3"),  // @
    // 41h-5Ah: capitals, the A as it is defined.
    Strokes("D0,-6 D1,-1 D2,0 D1,1 D0,6 M0,-3 D-4,0 M8,3"),                 // A
    Outline("0,0 0,-7 3,-7 4,-6 4,-5 3,-4 0,-4 | 3,-4 4,-3 4,-1 3,0 0,0"),  // B
    Outline("4,-6 3,-7 1,-7 0,-6 0,-1 1,0 3,0 4,-1"),                       // C
    Outline("0,0 0,-7 2,-7 4,-5 4,-2 2,0 0,0"),                             // D
    Outline("4,-7 0,-7 0,0 4,0 | 0,-4 3,-4"),                               // E
    Outline("4,-7 0,-7 0,0 | 0,-4 3,-4"),                                   // F
    Outline("4,-6 3,-7 1,-7 0,-6 0,-1 1,0 3,0 4,-1 4,-3 2,-3"),             // G
    Outline("0,-7 0,0 | 0,-4 4,-4 | 4,-7 4,0"),                             // H
    Outline("1,-7 3,-7 | 2,-7 2,0 | 1,0 3,0"),                              // I
    Outline("1,-7 4,-7 | 3,-7 3,-1 2,0 1,0 0,-1"),                          // J
    Outline("0,-7 0,0 | 4,-7 0,-3 | 1,-4 4,0"),                             // K
    Outline("0,-7 0,0 4,0"),                                                // L
    Outline("0,0 0,-7 2,-4 4,-7 4,0"),                                      // M
    Outline("0,0 0,-7 4,0 4,-7"),                                           // N
    Outline("1,-7 3,-7 4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7"),                  // O
    Outline("0,0 0,-7 3,-7 4,-6 4,-4 3,-3 0,-3"),                           // P
    Outline("1,-7 3,-7 4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7 | 2,-2 4,0"),       // Q
    Outline("0,0 0,-7 3,-7 4,-6 4,-4 3,-3 0,-3 | 2,-3 4,0"),                // R
    Outline("4,-6 3,-7 1,-7 0,-6 0,-5 1,-4 3,-4 4,-3 4,-1 3,0 1,0 0,-1"),   // S
    Outline("0,-7 4,-7 | 2,-7 2,0"),                                        // T
    Outline("0,-7 0,-1 1,0 3,0 4,-1 4,-7"),                                 // U
    Outline("0,-7 2,0 4,-7"),                                               // V
    Outline("0,-7 1,0 2,-4 3,0 4,-7"),                                      // W
    Outline("0,-7 4,0 | 0,0 4,-7"),                                         // X
    Outline("0,-7 2,-4 4,-7 | 2,-4 2,0"),                                   // Y
    Outline("0,-7 4,-7 0,0 4,0"),                                           // Z
    // 5Bh-60h
    Outline("3,-7 1,-7 1,0 3,0"),  // [
    Outline("0,-7 4,0"),           // backslash
    Outline("1,-7 3,-7 3,0 1,0"),  // ]
    Outline("0,-5 2,-7 4,-5"),     // ^
    Outline("0,1 8,1"),            // _
    Outline("1,-7 2,-6"),          // `
    // 61h-7Ah: lower case.
    Outline("4,-4 4,0 | 4,-1 3,0 1,0 0,-1 0,-3 1,-4 3,-4 4,-3"),    // a
    Outline("0,-7 0,0 3,0 4,-1 4,-3 3,-4 0,-4"),                    // b
    Outline("4,-4 1,-4 0,-3 0,-1 1,0 4,0"),                         // c
    Outline("4,-7 4,0 1,0 0,-1 0,-3 1,-4 4,-4"),                    // d
    Outline("0,-2 4,-2 4,-3 3,-4 1,-4 0,-3 0,-1 1,0 4,0"),          // e
    Outline("4,-7 3,-7 2,-6 2,0 | 0,-4 4,-4"),                      // f
    Outline("0,2 3,2 4,1 4,-4 1,-4 0,-3 0,-1 1,0 4,0"),             // g
    Outline("0,-7 0,0 | 0,-4 3,-4 4,-3 4,0"),                       // h
    Outline("2,-4 2,0 | 2,-6 2,-5"),                                // i
    Outline("3,-4 3,1 2,2 0,2 | 3,-6 3,-5"),                        // j
    Outline("0,-7 0,0 | 4,-4 0,-2 4,0"),                            // k
    Outline("1,-7 2,-7 2,-1 3,0"),                                  // l
    Outline("0,0 0,-4 | 0,-3 1,-4 2,-3 2,0 | 2,-3 3,-4 4,-3 4,0"),  // m
    Outline("0,0 0,-4 | 0,-3 1,-4 3,-4 4,-3 4,0"),                  // n
    Outline("1,-4 3,-4 4,-3 4,-1 3,0 1,0 0,-1 0,-3 1,-4"),          // o
    Outline("0,2 0,-4 3,-4 4,-3 4,-1 3,0 0,0"),                     // p
    Outline("4,2 4,-4 1,-4 0,-3 0,-1 1,0 4,0"),                     // q
    Outline("0,0 0,-4 | 0,-2 2,-4 4,-4"),                           // r
    Outline("4,-4 1,-4 0,-3 1,-2 3,-2 4,-1 3,0 0,0"),               // s
    Outline("2,-6 2,-1 3,0 4,0 | 0,-4 4,-4"),                       // t
    Outline("0,-4 0,-1 1,0 3,0 4,-1 | 4,-4 4,0"),                   // u
    Outline("0,-4 2,0 4,-4"),                                       // v
    Outline("0,-4 1,0 2,-3 3,0 4,-4"),                              // w
    Outline("0,-4 4,0 | 0,0 4,-4"),                                 // x
    Outline("0,-4 2,0 | 4,-4 1,2"),                                 // y
    Outline("0,-4 4,-4 0,0 4,0"),                                   // z
    // 7Bh-7Fh
    Outline("3,-7 2,-6 2,-4 1,-3 2,-2 2,-1 3,0"),                // {
    Outline("2,-7 2,1"),                                         // |
    Outline("1,-7 2,-6 2,-4 3,-3 2,-2 2,-1 1,0"),                // }
    Outline("0,-3 1,-4 3,-3 4,-4"),                              // ~
    Outline("0,0 6,0 6,-7 0,-7 0,-2 4,-2 4,-5 2,-5 2,-4 3,-4"),  // 7Fh, the square spiral
};

// Room for every glyph's words together, terminators included; Compile stops the build when it
// would be exceeded.
constexpr std::size_t kMaxStrokeWords = 2048;

// words holds every glyph back to back, each followed by a 0 word; start[code] is the index of
// that code's first word.
struct CompiledFont {
  std::array<std::uint16_t, kMaxStrokeWords> words{};
  std::array<std::uint16_t, 128> start{};
};

// A small reader over one glyph's text.
struct Reader {
  std::string_view text;
  // Index of the next unread character; each parse step advances it.
  std::size_t at = 0;

  constexpr void SkipBlanks() {
    while (at < text.size() && text[at] == ' ') ++at;
  }
  // Blanks are skipped first, so trailing blanks end a glyph cleanly. Peek does not check bounds
  // and is only called after AtEnd has returned false.
  constexpr bool AtEnd() {
    SkipBlanks();
    return at >= text.size();
  }
  constexpr char Peek() { return text[at]; }
  // An optional minus, then one or more digits with nothing between; no plus sign is read, so "-3"
  // gives -3 and "- 3" throws.
  constexpr int Number() {
    bool negative = false;
    if (text[at] == '-') {
      negative = true;
      ++at;
    }
    if (at >= text.size() || text[at] < '0' || text[at] > '9') throw "a number was expected";
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      value = value * 10 + (text[at++] - '0');
    return negative ? -value : value;
  }
  // Blanks are not skipped here or in Number, so a pair must be written without blanks around its
  // comma, as in "8,-3".
  constexpr void Expect(char c) {
    if (at >= text.size() || text[at] != c) throw "unexpected character in a glyph";
    ++at;
  }
};

// Holds references to the one font and running count, so each glyph's words are appended right
// after the previous glyph's.
struct Emitter {
  CompiledFont& font;
  std::size_t& count;

  constexpr void Emit(bool draw, int dx, int dy) {
    // Each delta must fit these ranges before StrokeWord packs it: dx from -128 to 127, dy from
    // -64 to 63.
    if (dx < -128 || dx > 127 || dy < -64 || dy > 63) throw "a stroke is out of range";
    if (!draw && dx == 0 && dy == 0) return;  // a zero move would end the glyph
    if (count >= kMaxStrokeWords) throw "too many stroke words";
    font.words[count++] = StrokeWord(draw, dx, dy);
  }
};

// Each item is D or M followed at once by a dx,dy pair relative to the pen: "M-3,0 D6,0" emits a
// move by (-3, 0) and then a draw by (6, 0).
constexpr void CompileStrokes(Reader reader, Emitter emit) {
  while (!reader.AtEnd()) {
    const char kind = reader.Peek();
    if (kind != 'D' && kind != 'M') throw "a stroke begins with D or M";
    ++reader.at;
    const int dx = reader.Number();
    reader.Expect(',');
    const int dy = reader.Number();
    emit.Emit(kind == 'D', dx, dy);
  }
}

// Points are absolute within the cell; each becomes the delta from the previous point, a move when
// it starts a polyline and a draw otherwise.
constexpr void CompileOutline(Reader reader, Emitter emit) {
  int pen_x = 0;
  int pen_y = 0;
  // lifted starts true, so the first point is reached by a move; a first point of 0,0 gives a zero
  // move, which Emit drops.
  bool lifted = true;
  while (!reader.AtEnd()) {
    if (reader.Peek() == '|') {
      ++reader.at;
      lifted = true;
      continue;
    }
    const int x = reader.Number();
    reader.Expect(',');
    const int y = reader.Number();
    emit.Emit(!lifted, x - pen_x, y - pen_y);
    lifted = false;
    pen_x = x;
    pen_y = y;
  }
  // Ends with a move to (8, 0), the next character's origin. For the apostrophe, "2,-7 2,-5" gives
  // a move by (2, -7), a draw by (0, 2) and a move by (6, 5).
  emit.Emit(false, 8 - pen_x, 0 - pen_y);
}

// Runs during constant evaluation, because kStrokeFont is constinit.
constexpr CompiledFont Compile() {
  CompiledFont font{};
  std::size_t count = 0;
  for (std::size_t code = 0; code < kGlyphSources.size(); ++code) {
    // Set before the glyph's words, so it points at the glyph's first word, or at its terminator
    // if the glyph emits none.
    font.start[code] = static_cast<std::uint16_t>(count);
    if (kGlyphSources[code].text.empty()) throw "every code needs its glyph";
    const Reader reader{kGlyphSources[code].text};
    const Emitter emitter{font, count};
    if (kGlyphSources[code].notation == Notation::kStrokes) {
      CompileStrokes(reader, emitter);
    } else {
      CompileOutline(reader, emitter);
    }
    // The check before the terminator keeps the 0 word inside words too.
    if (count >= kMaxStrokeWords) throw "too many stroke words";
    // A 0 word ends each glyph, which is why Emit drops zero moves.
    font.words[count++] = 0;
  }
  return font;
}

// constinit requires constant initialization, and a throw reached while Compile is evaluated is
// not a constant expression, so any malformed, overlong or out-of-range glyph becomes a compile
// error rather than a run-time exception.
constinit const CompiledFont kStrokeFont = Compile();

}  // namespace

// Masking with 0x7F folds codes 128 to 255 onto 0 to 127, so 0xC1 gives the glyph of 0x41. The
// caller reads the returned words until the 0 word.
const std::uint16_t* StrokeGlyph(std::uint8_t code) {
  return &kStrokeFont.words[kStrokeFont.start[code & 0x7F]];
}

}  // namespace drivers
