/*
 * Converts a CurrentPart to and from an editable exchange text. ExchangeText writes the names,
 * with optional sheet paths, then the reference, the sizes and the pin list. For graphic parts it
 * then writes, for each body, a picture and a VECTOR section. ReadExchangeText feeds the bytes
 * through a Scanner, which masks them to 7 bits, upper-cases them and cuts them into tokens. A
 * Parser with one token of lookahead then fills the part in a fixed order: names, header, normal
 * section and optional CONVERT section. Only the first error is kept, and after it every token
 * reads as kFailed, so each loop stops.
 */
#include "partlib/exchange_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "partlib/body_rasterizer.h"
#include "partlib/library_format.h"

namespace partlib {
namespace {

constexpr std::string_view kEol = "\r\n";
// Indexed by PinSide: 0 is L, 1 is B, 2 is R and 3 is T, matching the side numbers that ReadPin
// assigns.
constexpr char kSideLetters[4] = {'L', 'B', 'R', 'T'};
// Each word is padded to three characters so the columns line up. After upper-casing and blank
// skipping, they match the reader's kTypes ("hiZ" is read back as HIZ).
constexpr std::array<std::string_view, 8> kTypeWords = {"IN ", "I/O", "OUT", "OC ",
                                                        "PAS", "hiZ", "OE ", "PWR"};
// The index of a word is the byte stored as a one-character body text. Both writer and reader use
// this array, so its order defines the mapping.
constexpr std::array<std::string_view, 22> kIeeeWords = {
    "ACTIVE_LOW_L", "ACTIVE_LOW_R", "ARROW_L",   "ARROW_R",     "BIDIRECTIONAL", "DYNAMIC_L",
    "DYNAMIC_R",    "NON_LOGIC",    "ANALOG",    "THREE_STATE", "AMP_L",         "AMP_R",
    "PULL_UP",      "PULL_DOWN",    "OPEN_O",    "OPEN_H",      "OPEN_L",        "POSTPONED",
    "HYSTERESIS",   "GENERATOR",    "SHIFT_L",   "SHIFT_R"};
// The pin shape sits in bits 10 to 12 of the pin word: 1 is CLK, 2 is DOT, 3 is DOT with CLK, and
// 4 is SHORT.
constexpr std::uint16_t kShapeShift = 10;
constexpr std::uint16_t kShapeMask = 0x1C00;

// ---- Writing ----

std::string Quoted(std::string_view text) {
  // Each character is written without its high bit, a quote is doubled, and a high-bit character
  // gets a trailing backslash. For example, byte 0xC1 becomes A\, which PinName turns back into
  // 0xC1.
  std::string out = "'";
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    const char plain = static_cast<char>(byte & 0x7F);
    out += plain;
    if (plain == '\'') out += '\'';
    if ((byte & 0x80) != 0) out += '\\';
  }
  out += "'";
  return out;
}

std::string Field(unsigned value, int width) {
  char buffer[16];
  // Right-aligned in width columns, so Field(7, 3) gives "  7".
  std::snprintf(buffer, sizeof buffer, "%*u", width, value);
  return buffer;
}

// Writes a tenths value as a signed decimal with one place: -25 gives " -2.5" and 30 gives "
// +3.0". Working in int keeps -32768 intact, as " -3276.8".
std::string Signed(std::int16_t value) {
  const int v = value;
  const int magnitude = v < 0 ? -v : v;
  return std::string(" ") + (v < 0 ? "-" : "+") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

void WritePins(const CurrentPart& part, const std::vector<PinImage>& pins, std::string& out) {
  for (const PinImage& pin : pins) {
    // Side letter plus offset, padded to at least five characters, so side 0 with offset 12 gives
    // "L12  ".
    std::string position(1, kSideLetters[PinSide(pin.pin_word)]);
    position += std::to_string(pin.pin_word & kPinOffsetMask);
    position.resize(std::max<std::size_t>(position.size(), 5), ' ');
    out += position;
    if (part.grid_array) {
      out += "'" + pin.grid_number + "'";
    } else {
      // One number per part in the package, bounded by the size of the numbers array.
      for (std::uint8_t p = 0; p < part.parts_per_package && p < pin.numbers.size(); ++p) {
        out += Field(pin.numbers[p], 5);
      }
    }
    // A 13-character field: DOT goes at column 1, CLK at 5, SHORT covers 1 to 5, and the type word
    // goes at 9.
    std::string shape(13, ' ');
    const unsigned kind = (pin.pin_word & kShapeMask) >> kShapeShift;
    if (kind == 4) {
      shape.replace(1, 5, "SHORT");
    } else {
      if (kind == 2 || kind == 3) shape.replace(1, 3, "DOT");
      if (kind == 1 || kind == 3) shape.replace(5, 3, "CLK");
    }
    shape.replace(9, 3, kTypeWords[PinType(pin.pin_word) & 7]);
    out += shape + Quoted(pin.name) + std::string(kEol);
  }
}

void WritePicture(const BodyVectors& body, std::uint16_t xe, std::uint16_t ye, std::string& out) {
  // The body is rendered at one bit per pixel, xe + 1 by ye + 1 pixels. Rows are bytes_per_row
  // apart, with the leftmost pixel in the high bit.
  const std::vector<std::uint8_t> bits = ScaleOneBitmap(body, xe, ye);
  const std::uint32_t row_bytes = RasterShapeFor(xe, ye, 1).bytes_per_row;
  const auto header = [&](auto character) {
    out += "      {";
    for (unsigned c = 0; c <= xe; ++c) out += character(c);
    out += "}" + std::string(kEol);
  };
  // Header rows are wrapped in braces, so the reader skips them as comments. The hundreds row
  // appears only when a column reaches 100.
  if (xe > 99) header([](unsigned c) { return c < 100 ? ' ' : static_cast<char>('0' + c / 100); });
  header([](unsigned c) { return static_cast<char>('0' + (c / 10) % 10); });
  header([](unsigned) { return '.'; });
  header([](unsigned c) { return static_cast<char>('0' + c % 10); });
  for (unsigned r = 0; r <= ye; ++r) {
    // The row label is also a comment, so row 123 gives "{ 12.3}".
    out += "{" + Field(r / 10, 3) + "." + static_cast<char>('0' + r % 10) + "}";
    for (unsigned c = 0; c <= xe; ++c) {
      // Column 10, for example, tests byte 1 of the row with mask 0x20.
      const bool set = (bits[r * row_bytes + c / 8] & (0x80 >> (c % 8))) != 0;
      out += set ? '#' : '.';
    }
    out += kEol;
  }
}

void WriteVectors(const BodyVectors& body, std::string& out) {
  // An empty body writes nothing, not even VECTOR and END. The reader accepts a section without
  // VECTOR.
  if (body.Empty()) return;
  out += "VECTOR" + std::string(kEol);
  for (const BodyLine& l : body.lines) {
    out += "LINE   " + Signed(l.x1) + Signed(l.y1) + Signed(l.x2) + Signed(l.y2) + std::string(kEol);
  }
  for (const BodyArc& a : body.arcs) {
    out += "ARC    " + Signed(a.cx) + Signed(a.cy) + Signed(a.start_dx) + Signed(a.start_dy) +
           Signed(a.end_dx) + Signed(a.end_dy) + Signed(a.r) + std::string(kEol);
  }
  for (const BodyCircle& c : body.circles) {
    out += "CIRCLE " + Signed(c.x) + Signed(c.y) + Signed(c.r) + std::string(kEol);
  }
  for (const BodyText& t : body.texts) {
    out += "TEXT   " + Signed(t.x) + Signed(t.y) + Field(t.size, 3) + "   ";
    // A one-character text whose byte indexes kIeeeWords is written as that word, and the reader
    // maps the word back to the byte.
    const bool symbol = t.text.size() == 1 && static_cast<std::uint8_t>(t.text[0]) < kIeeeWords.size();
    out += symbol ? std::string(kIeeeWords[static_cast<std::uint8_t>(t.text[0])]) : Quoted(t.text);
    out += kEol;
  }
  for (const BodyFill& f : body.fills) {
    out += "FILL   " + Signed(f.x) + Signed(f.y) + std::string(kEol);
  }
  out += "END" + std::string(kEol);
}

}  // namespace

std::string ExchangeText(const CurrentPart& part) {
  std::string out;
  for (const PartName& name : part.names) {
    out += Quoted(name.name) + std::string(kEol);
    if (name.sheet_path) out += "SheetPath " + Quoted(*name.sheet_path) + std::string(kEol);
  }
  if (!part.reference_prefix.empty()) {
    out += "Reference " + Quoted(part.reference_prefix) + std::string(kEol);
  }
  // Extents are held in tenths but written in whole units: 120 is written as 12, and the reader
  // multiplies by 10 again.
  out += "{X Size =} " + Field(part.x_extent / 10, 3) + "      {Y Size =} " +
         Field(part.y_extent / 10, 3);
  out += part.grid_array ? std::string("      {Part is a} GRIDARRAY")
                         : "      {Parts per Package =} " + Field(part.parts_per_package, 3);
  out += kEol;
  WritePins(part, part.Pins(Body::kNormal), out);
  // A convert body is written only for graphic parts. It starts with CONVERT, which the reader
  // uses to set both flags.
  if (part.graphic) {
    WritePicture(part.Vectors(Body::kNormal), part.x_extent, part.y_extent, out);
    WriteVectors(part.Vectors(Body::kNormal), out);
    if (part.convert) {
      out += "CONVERT" + std::string(kEol);
      WritePins(part, part.Pins(Body::kConvert), out);
      WritePicture(part.Vectors(Body::kConvert), part.x_extent, part.y_extent, out);
      WriteVectors(part.Vectors(Body::kConvert), out);
    }
  }
  // A blank line closes the part's text.
  out += kEol;
  return out;
}

// ---- Reading ----

namespace {

// Token kinds. kFailed never matches any test, so after an error every while loop and IsWord check
// ends.
enum class Kind : std::uint8_t {
  kEnd,  // no more tokens
  kUnrecognised,
  kString,
  kInteger,
  kDecimal,
  kPosition,
  kPicture,
  kWord,  // a keyword: pin, section, record or IEEE word
  kFailed,  // after an error: matches nothing, so every construct stops
};

struct Token {
  Kind kind = Kind::kEnd;
  std::string text;  // a string's value, a keyword, a position's text
  std::int32_t value = 0;
  // Line and column are 1-based and mark where the token starts.
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

// All upper-case, because the scanner upper-cases its input. WordCanContinue matches against the
// prefixes of these words.
constexpr std::array<std::string_view, 46> kKeywords = {
    "DOT",  "CLK",          "SHORT",        "IN",           "I/O",        "OUT",
    "OC",   "OE",           "PAS",          "HIZ",          "PWR",        "CONVERT",
    "END",  "GRIDARRAY",    "REFERENCE",    "SHEETPATH",    "VECTOR",     "BITMAP",
    "PREFIX", "LINE",       "CIRCLE",       "TEXT",         "ARC",        "FILL",
    "ACTIVE_LOW_L", "ACTIVE_LOW_R", "ARROW_L",      "ARROW_R",    "BIDIRECTIONAL",
    "DYNAMIC_L", "DYNAMIC_R", "NON_LOGIC",  "ANALOG",       "THREE_STATE", "AMP_L",
    "AMP_R", "PULL_UP",     "PULL_DOWN",    "OPEN_O",       "OPEN_H",     "OPEN_L",
    "POSTPONED", "HYSTERESIS", "GENERATOR", "SHIFT_L",      "SHIFT_R"};

// Longer tokens become kUnrecognised, except for picture rows.
constexpr std::size_t kTokenLimit = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSide(char c) { return c == 'L' || c == 'B' || c == 'R' || c == 'T'; }

// A run of word characters can still become a keyword or a pin position.
bool WordCanContinue(std::string_view run) {
  if (IsSide(run[0]) && run.size() > 1 &&
      std::all_of(run.begin() + 1, run.end(), IsDigit)) {
    return true;
  }
  if (run.size() == 1 && IsSide(run[0])) return true;
  return std::any_of(kKeywords.begin(), kKeywords.end(),
                     [run](std::string_view k) { return k.starts_with(run); });
}

class Scanner {
 public:
  // Text stops at the first 0x1A byte. Because everything is upper-cased, string values (names and
  // pin names) arrive in upper case.
  explicit Scanner(std::span<const std::uint8_t> bytes) {
    text_.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
      if (byte == 0x1A) break;
      char c = static_cast<char>(byte & 0x7F);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      text_ += c;
    }
  }

  Token Next() {
    SkipBlanksAndComments();
    Token token;
    token.line = line_;
    token.column = static_cast<std::uint32_t>(at_ - line_start_ + 1);
    // Past the end, the token keeps its default kind, kEnd.
    if (at_ >= text_.size()) return token;
    // An unclosed comment yields one unrecognised token at its brace and consumes the rest of the
    // text.
    if (comment_open_) {  // a comment that never closes
      token.kind = Kind::kUnrecognised;
      at_ = text_.size();
      return token;
    }
    const std::size_t start = at_;
    const char c = text_[at_];
    if (c == '\'') {
      ScanString(token);
    } else if (IsDigit(c)) {
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      token.kind = Kind::kInteger;
      std::uint8_t value = 0;
      for (std::size_t i = start; i < at_; ++i) value = static_cast<std::uint8_t>(value * 10 + (text_[i] - '0'));
      token.value = value;
    } else if (c == '+' || c == '-') {
      ScanDecimal(token);
    } else if (c == '#' || c == '.') {
      while (at_ < text_.size() && (text_[at_] == '#' || text_[at_] == '.')) ++at_;
      token.kind = Kind::kPicture;
    } else if (c == '=') {
      ++at_;
      token.kind = Kind::kWord;
      token.text = "=";
    } else if ((c >= 'A' && c <= 'Z') || c == '_' || c == '/') {
      std::string run(1, c);
      ++at_;
      while (at_ < text_.size()) {
        run += text_[at_];
        if (!WordCanContinue(run)) {
          run.pop_back();
          break;
        }
        ++at_;
      }
      token.text = run;
      const bool keyword = std::find(kKeywords.begin(), kKeywords.end(), run) != kKeywords.end();
      if (keyword) {
        token.kind = Kind::kWord;
      } else if (run.size() > 1 && IsSide(run[0])) {
        token.kind = Kind::kPosition;
        std::uint8_t value = 0;
        for (std::size_t i = 1; i < run.size(); ++i) value = static_cast<std::uint8_t>(value * 10 + (run[i] - '0'));
        token.value = value;
      } else {
        token.kind = Kind::kUnrecognised;
      }
    } else {
      // Any other character becomes a one-character unrecognised token.
      ++at_;
      token.kind = Kind::kUnrecognised;
    }
    // Picture rows are as wide as the body (up to 1271 columns) and are only
    // a mark, so the length limit would refuse what Export writes.
    if (at_ - start > kTokenLimit && token.kind != Kind::kPicture) token.kind = Kind::kUnrecognised;
    return token;
  }

  // Where the text ends, for the end-of-file message.
  Token EndPosition() {
    Token token;
    token.line = line_;
    token.column = static_cast<std::uint32_t>(at_ - line_start_ + 1);
    return token;
  }

 private:
  // Tracks the line number and the line's start offset, so that columns can be computed.
  void Advance() {
    if (text_[at_] == '\n') {
      ++line_;
      line_start_ = at_ + 1;
    }
    ++at_;
  }

  // Bytes up to 0x20 are blanks. Braces enclose comments, which do not nest. An unclosed comment
  // rewinds to its brace, so the error points at that brace.
  void SkipBlanksAndComments() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (static_cast<std::uint8_t>(c) <= 0x20) {
        Advance();
      } else if (c == '{') {
        const std::size_t open = at_, open_start = line_start_;
        const std::uint32_t open_line = line_;
        while (at_ < text_.size() && text_[at_] != '}') Advance();
        if (at_ >= text_.size()) {
          at_ = open;
          line_ = open_line;
          line_start_ = open_start;
          comment_open_ = true;
          return;
        }
        ++at_;
      } else {
        return;
      }
    }
  }

  // Two quotes in a row stand for one quote. A control character or the end of the text before the
  // closing quote leaves the token unrecognised.
  void ScanString(Token& token) {
    ++at_;  // opening quote
    std::string value;
    token.kind = Kind::kUnrecognised;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c < 0x20 || c > 0x7E) return;  // a string holds no tab or line break
      ++at_;
      if (c != '\'') {
        value += c;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '\'') {
        value += '\'';
        ++at_;
        continue;
      }
      token.kind = Kind::kString;
      token.text = std::move(value);
      return;
    }
  }

  // A decimal needs a sign, at least one digit and a point. Only the first fractional digit
  // counts, so "+1.25" gives 12 and "-3." gives -30.
  void ScanDecimal(Token& token) {
    const bool negative = text_[at_] == '-';
    ++at_;
    token.kind = Kind::kUnrecognised;
    std::int32_t whole = 0;
    const std::size_t digits = at_;
    while (at_ < text_.size() && IsDigit(text_[at_])) {
      whole = (whole * 10 + (text_[at_] - '0')) & 0xFFFF;
      ++at_;
    }
    if (at_ == digits || at_ >= text_.size() || text_[at_] != '.') return;
    ++at_;
    int tenths = 0;
    if (at_ < text_.size() && IsDigit(text_[at_])) tenths = text_[at_] - '0';
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    std::int32_t value = whole * 10 + tenths;
    if (negative) value = -value;
    token.kind = Kind::kDecimal;
    // The value is kept to 16 bits, to match the int16 fields it fills.
    token.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  }

  std::string text_;
  std::size_t at_ = 0;
  std::uint32_t line_ = 1;
  std::size_t line_start_ = 0;
  bool comment_open_ = false;
};

// The first reading error and the token it was found at.
struct ReadError {
  std::string_view message;
  Token token;
};

struct RecordLimit {
  std::size_t capacity;
  std::string_view normal;
  std::string_view convert;
};

// Reads one part, with current_ as the lookahead token. Every read step checks and consumes
// current_.
class Parser {
 public:
  // Primes current_ with the first token.
  Parser(std::span<const std::uint8_t> bytes, CurrentPart& part) : scanner_(bytes), part_(part) {
    Advance();
  }

  const std::optional<ReadError>& Error() const { return error_; }

  void Read() {
    ReadNames();
    ReadHeader();
    // The bodies and the flags are reset only after the names and header have been read.
    for (auto& body : part_.bodies) body.Clear();
    part_.side_flags = 0;
    part_.graphic = false;
    part_.convert = false;
    ReadSection(Body::kNormal);
    if (IsWord("CONVERT")) {
      Advance();
      part_.graphic = true;
      part_.convert = true;
      ReadSection(Body::kConvert);
    }
  }

 private:
  // Once an error is recorded, no further tokens are scanned. A kEnd is replaced by a token at the
  // end position, so end-of-text errors report where the text stops.
  void Advance() {
    if (error_) return;
    current_ = scanner_.Next();
    if (current_.kind == Kind::kEnd) current_ = scanner_.EndPosition();
  }

  // Records the first error; the part read so far is then discarded.
  void Fail(std::string_view message) {
    // Only the first message and position are kept, and later failures just keep the current token
    // failed.
    if (!error_) error_ = ReadError{message, current_};
    current_.kind = Kind::kFailed;
  }
  void Unexpected() {
    Fail(current_.kind == Kind::kEnd ? kUnexpectedEnd : kUnknownObject);
  }

  bool IsWord(std::string_view word) const {
    return current_.kind == Kind::kWord && current_.text == word;
  }

  // The token is returned even on a mismatch. By then an error is recorded, so its value never
  // reaches a successful result.
  Token Expect(Kind kind) {
    if (current_.kind != kind) Unexpected();
    Token token = current_;
    Advance();
    return token;
  }

  // At least one quoted name is required. Each name and each sheet path count 1 plus their length
  // towards kExchangeNameTextLimit.
  void ReadNames() {
    part_.names.clear();
    std::size_t text_bytes = 0;
    const auto count_text = [&](const std::string& text) {
      text_bytes += 1 + text.size();
      if (text_bytes > kExchangeNameTextLimit) Fail(kNameListFull);
    };
    if (current_.kind != Kind::kString) Unexpected();
    while (current_.kind == Kind::kString) {
      if (part_.names.size() >= kExchangeNameLimit) Fail(kNameListFull);
      count_text(current_.text);
      PartName name;
      name.name = current_.text;
      part_.names.push_back(std::move(name));
      Advance();
      if (IsWord("SHEETPATH")) {
        Advance();
        const Token path = Expect(Kind::kString);
        count_text(path.text);
        part_.names.back().sheet_path = path.text;
      }
    }
  }

  // Reads a size that must lie from 1 to 127 units.
  std::uint8_t Size(std::string_view zero, std::string_view limit) {
    if (current_.kind != Kind::kInteger) Unexpected();
    if (current_.value == 0) Fail(zero);
    if (current_.value > 127) Fail(limit);
    const auto size = static_cast<std::uint8_t>(current_.value);
    Advance();
    return size;
  }

  void ReadHeader() {
    part_.reference_prefix.clear();
    part_.parts_per_package = 0;
    part_.grid_array = false;
    if (IsWord("REFERENCE")) {
      Advance();
      // A reference longer than 125 characters is refused.
      if (current_.kind == Kind::kString && current_.text.size() > 125) Fail(kReferenceTooLong);
      part_.reference_prefix = Expect(Kind::kString).text;
    }
    x_size_ = Size(kXSizeZero, kXSizeLimit);
    y_size_ = Size(kYSizeZero, kYSizeLimit);
    // Converts to tenths: a size of 12 gives an extent of 120.
    part_.x_extent = static_cast<std::uint16_t>(10 * x_size_);
    part_.y_extent = static_cast<std::uint16_t>(10 * y_size_);
    // A grid array has no package count, and parts per package is fixed at 1.
    if (IsWord("GRIDARRAY")) {
      Advance();
      part_.grid_array = true;
      part_.parts_per_package = 1;
      return;
    }
    if (current_.kind != Kind::kInteger) Unexpected();
    if (current_.value > kPartsPerPackageLimit) Fail(kPackageLimit);
    part_.parts_per_package = static_cast<std::uint8_t>(current_.value);
    Advance();
  }

  // Accepts SHORT, DOT, DOT CLK, CLK or no shape, then one type word. For example, "DOT CLK OUT"
  // gives shape 3 and type 2.
  std::uint16_t ReadShapeAndType() {
    std::uint16_t shape = 0;
    if (IsWord("SHORT")) {
      shape = 4;
      Advance();
    } else if (IsWord("DOT")) {
      shape = 2;
      Advance();
      if (IsWord("CLK")) {
        shape = 3;
        Advance();
      }
    } else if (IsWord("CLK")) {
      shape = 1;
      Advance();
    }
    static constexpr std::array<std::string_view, 8> kTypes = {"IN", "I/O", "OUT", "OC",
                                                               "PAS", "HIZ", "OE", "PWR"};
    if (current_.kind != Kind::kWord) Unexpected();
    const auto found = std::find(kTypes.begin(), kTypes.end(), current_.text);
    if (found == kTypes.end()) Fail(kUnknownObject);
    const auto type = static_cast<std::uint16_t>(found - kTypes.begin());
    Advance();
    return static_cast<std::uint16_t>((shape << kShapeShift) | (type << kPinTypeShift));
  }

  // A backslash sets the high bit of the character before it, and a leading backslash is dropped.
  // The name is truncated only after this decoding.
  static std::string PinName(std::string_view text) {
    std::string name;
    for (const char c : text) {
      if (c != '\\') {
        name += c;
      } else if (!name.empty()) {
        name.back() = static_cast<char>(static_cast<std::uint8_t>(name.back()) | 0x80);
      }
    }
    if (name.size() > kPinNameLimit) name.resize(kPinNameLimit);
    return name;
  }

  // used marks each side and offset already taken in this body, with 256 offsets per side. Offsets
  // above the part's size on that side are refused.
  void ReadPin(Body body, std::array<bool, 4 * 256>& used) {
    const Token position = current_;
    const int side = position.text[0] == 'L' ? 0 : position.text[0] == 'B' ? 1
                   : position.text[0] == 'R' ? 2 : 3;
    const auto offset = static_cast<std::uint8_t>(position.value);
    if ((side == 0 || side == 2) && offset > y_size_) Fail(kBeyondY);
    if ((side == 1 || side == 3) && offset > x_size_) Fail(kBeyondX);
    if (used[side * 256 + offset]) Fail(kDuplicatePosition);
    if (part_.Pins(body).size() >= kPinLimit) Fail(kPinCountLimit);
    used[side * 256 + offset] = true;
    Advance();
    PinImage pin;
    if (part_.grid_array) {
      if (current_.kind == Kind::kString && current_.text.size() > kPinNameLimit) {
        Fail(kGridNumberTooLong);
      }
      pin.grid_number = Expect(Kind::kString).text;
    } else {
      // One pin number is read for each part in the package.
      for (std::uint8_t p = 0; p < part_.parts_per_package; ++p) {
        pin.numbers[p] = static_cast<std::uint8_t>(Expect(Kind::kInteger).value);
      }
    }
    pin.pin_word = static_cast<std::uint16_t>(ReadShapeAndType() | (side << kPinSideShift) | offset);
    // Power pins do not mark sides. Other pins set bit side in the normal body, or bit side + 4 in
    // the convert body, so an R pin in the convert body sets bit 6.
    if (PinType(pin.pin_word) != kPowerPinType) {
      part_.side_flags |= static_cast<std::uint8_t>(1u << (side + (body == Body::kConvert ? 4 : 0)));
    }
    pin.name = PinName(Expect(Kind::kString).text);
    part_.Pins(body).push_back(std::move(pin));
  }

  std::int16_t Decimal() { return static_cast<std::int16_t>(Expect(Kind::kDecimal).value); }

  // The check runs before the append, so the record that would exceed the capacity fails.
  void CheckLimit(std::size_t size, const RecordLimit& limit, Body body) {
    if (size >= limit.capacity) Fail(body == Body::kNormal ? limit.normal : limit.convert);
  }

  void ReadRecords(Body body) {
    BodyVectors& vectors = part_.Vectors(body);
    static constexpr RecordLimit kLines{kLineCapacity, "<<<Line limit - Normal Body>>>",
                                        "<<<Line limit - Convert Body>>>"};
    static constexpr RecordLimit kCircles{kCircleCapacity, "<<<Circle limit - Normal Body>>>",
                                          "<<<Circle limit - Convert Body>>>"};
    static constexpr RecordLimit kTexts{kTextCapacity, "<<<Text limit - Normal Body>>>",
                                        "<<<Text limit - Convert Body>>>"};
    static constexpr RecordLimit kArcs{kArcCapacity, "<<<Arc limit - Normal Body>>>",
                                       "<<<Arc limit - Convert Body>>>"};
    static constexpr RecordLimit kFills{kFillCapacity, "<<<Fill limit - Normal Body>>>",
                                        "<<<Fill limit - Convert Body>>>"};
    // These words end the record list. The loop then requires END, so for example CONVERT inside a
    // VECTOR section fails with kExpectedEnd.
    static constexpr std::array<std::string_view, 9> kSectionWords = {
        "CONVERT", "END", "GRIDARRAY", "REFERENCE", "SHEETPATH", "VECTOR", "BITMAP", "PREFIX", "="};
    while (!error_) {
      // Reaching the end of the text inside a VECTOR section is an error.
      if (current_.kind == Kind::kEnd) Unexpected();
      if (current_.kind == Kind::kWord &&
          std::find(kSectionWords.begin(), kSectionWords.end(), current_.text) != kSectionWords.end()) {
        break;
      }
      if (IsWord("LINE")) {
        CheckLimit(vectors.lines.size(), kLines, body);
        Advance();
        BodyLine line;
        line.x1 = Decimal();
        line.y1 = Decimal();
        line.x2 = Decimal();
        line.y2 = Decimal();
        vectors.lines.push_back(line);
      } else if (IsWord("CIRCLE")) {
        CheckLimit(vectors.circles.size(), kCircles, body);
        Advance();
        BodyCircle circle;
        circle.x = Decimal();
        circle.y = Decimal();
        circle.r = Decimal();
        vectors.circles.push_back(circle);
      } else if (IsWord("ARC")) {
        CheckLimit(vectors.arcs.size(), kArcs, body);
        Advance();
        BodyArc arc;
        for (std::int16_t* field : {&arc.cx, &arc.cy, &arc.start_dx, &arc.start_dy, &arc.end_dx,
                                    &arc.end_dy, &arc.r}) {
          *field = Decimal();
        }
        vectors.arcs.push_back(arc);
      } else if (IsWord("FILL")) {
        CheckLimit(vectors.fills.size(), kFills, body);
        Advance();
        BodyFill fill;
        fill.x = Decimal();
        fill.y = Decimal();
        vectors.fills.push_back(fill);
      } else if (IsWord("TEXT")) {
        CheckLimit(vectors.texts.size(), kTexts, body);
        Advance();
        BodyText text;
        text.x = Decimal();
        text.y = Decimal();
        text.size = static_cast<std::uint8_t>(Expect(Kind::kInteger).value);
        // A quoted text keeps its first 10 characters. Otherwise an IEEE word is stored as a
        // single character holding its index.
        if (current_.kind == Kind::kString) {
          text.text = current_.text.substr(0, 10);
        } else {
          const auto ieee = current_.kind == Kind::kWord
                                ? std::find(kIeeeWords.begin(), kIeeeWords.end(), current_.text)
                                : kIeeeWords.end();
          if (ieee == kIeeeWords.end()) Unexpected();
          text.text = std::string(1, static_cast<char>(ieee - kIeeeWords.begin()));
        }
        Advance();
        vectors.texts.push_back(std::move(text));
      } else {
        Fail(kUnknownObject);
      }
    }
    if (!IsWord("END")) Fail(kExpectedEnd);
    Advance();
  }

  // A section is its pins, then any picture rows, then an optional VECTOR section. The picture
  // only marks the part as graphic, and only in the normal body.
  void ReadSection(Body body) {
    part_.Pins(body).clear();
    std::array<bool, 4 * 256> used{};
    while (current_.kind == Kind::kPosition) ReadPin(body, used);
    while (current_.kind == Kind::kPicture) {
      if (body == Body::kNormal) part_.graphic = true;
      Advance();
    }
    if (IsWord("VECTOR")) {
      Advance();
      part_.graphic = true;
      ReadRecords(body);
    }
  }

  Scanner scanner_;
  CurrentPart& part_;
  Token current_;
  std::optional<ReadError> error_;
  std::uint8_t x_size_ = 0;
  std::uint8_t y_size_ = 0;
};

}  // namespace

// ClearPart runs before reading and again on any error, and the part's changed flag is restored
// each time. A failed read therefore leaves an empty part. Only a successful read sets loaded.
ExchangeReadResult ReadExchangeText(std::span<const std::uint8_t> bytes, CurrentPart& part) {
  const bool changed = part.changed;
  ClearPart(part);
  part.changed = changed;
  Parser parser(bytes, part);
  parser.Read();
  if (const std::optional<ReadError>& error = parser.Error()) {
    ClearPart(part);
    part.changed = changed;
    return {.ok = false, .message = error->message, .line = error->token.line,
            .column = error->token.column};
  }
  part.loaded = true;
  ExchangeReadResult result;
  result.ok = true;
  return result;
}

// For example: the message, then " Line:   12 Column:  5".
std::string ExchangeErrorText(const ExchangeReadResult& result) {
  return std::string(result.message) + " Line:" + Field(result.line, 5) + " Column:" +
         Field(result.column, 3);
}

}  // namespace partlib
