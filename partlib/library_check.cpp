/*
 * Checks a library view at a chosen depth and returns a report of damage (offsets and lengths that
 * would take a reader outside the data), inconsistencies and notes. Checker::Run goes through the
 * name pool, the hash chains, the prefix slots, the splitting of each space into length-prefixed
 * blocks, each part record with its pins, bodies and vector lists, and the sheet paths. At depths
 * other than kSafety it then checks the order of chains, directory and name pool, and looks for
 * unreferenced blocks. All passes add to the shared report_, and the later passes look up offsets
 * in the SpaceBlocks that Tile fills, so tiling has to happen first.
 */
#include "partlib/library_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "partlib/bitmap_reduction.h"

namespace partlib {
namespace {

// Copies bytes 20h to 7Eh unchanged and writes every other byte as \xHH, so 07h becomes the four
// characters "\x07"; the 8-byte buffer holds those four plus the terminator.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

// At least four upper-case hex digits followed by h, so 1Ah prints as "001Ah"; larger values print
// with more digits.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04Xh", value);
  return text;
}

// The blocks of one space: data offsets and lengths in address order.
struct SpaceBlocks {
  // Leads each damage message about this space and each note about its unused blocks.
  const char* label = "";
  std::span<const std::uint8_t> bytes;
  // Tile appends blocks in address order, so the pairs are sorted by offset, which LengthAt and
  // IndexOf need for their binary search. Each offset is that of the data, 2 bytes past the
  // block's length word.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> blocks;  // data offset, length
  bool tiled = false;

  // The length of the block whose data starts at `offset`, if there is one.
  std::optional<std::uint16_t> LengthAt(std::uint32_t offset) const {
    // Because the search key has length 0, lower_bound lands on the first block whose data starts
    // at or after `offset`. An offset that falls inside a block, or on its length word, finds no
    // exact match and gives nullopt.
    const auto it =
        std::lower_bound(blocks.begin(), blocks.end(), std::make_pair(offset, std::uint16_t{0}));
    if (it == blocks.end() || it->first != offset) return std::nullopt;
    return it->second;
  }
  // The block's place in `blocks`, used to index the per-block used flags in CheckReferences. This
  // is meaningful only after LengthAt has found `offset`; otherwise it is just the insertion
  // position.
  std::size_t IndexOf(std::uint32_t offset) const {
    const auto it =
        std::lower_bound(blocks.begin(), blocks.end(), std::make_pair(offset, std::uint16_t{0}));
    return static_cast<std::size_t>(it - blocks.begin());
  }
};

// Built for one body by CheckPins and compared with the part's flags by CheckRecord.
struct PinSummary {
  std::uint16_t side_bits = 0;  // bit s: a counted pin on side s
  bool reserved_bit = false;
  bool duplicate_position = false;
};

class Checker {
 public:
  // The view is held by reference, so it has to outlive the Checker.
  Checker(const LibraryView& view, CheckDepth depth) : view_(view), depth_(depth) {}

  // Several steps run only when earlier ones found their data sound. Records need both spaces
  // fully tiled, or LengthAt would miss blocks. The ordering checks follow links and read names
  // without bounds checks. CheckReferences reads header words straight from records, so any damage
  // skips it.
  CheckReport Run() {
    const bool names_sound = CheckNames();
    if (Stopped()) return report_;
    const bool chains_sound = CheckChains();
    if (Stopped()) return report_;
    CheckPrefixSlots();
    if (Stopped()) return report_;
    symbol_ = Tile("symbol space", view_.symbol_space);
    if (Stopped()) return report_;
    body_ = Tile("body space", view_.body_space);
    if (Stopped()) return report_;
    if (view_.has_editor_sections) {
      vector_ = Tile("vector space", view_.vector_space);
      if (Stopped()) return report_;
    }
    if (symbol_.tiled && body_.tiled) CheckRecords();
    if (Stopped()) return report_;
    if (view_.has_editor_sections) CheckSheetPaths();
    if (Stopped() || depth_ == CheckDepth::kSafety) return report_;

    if (names_sound && chains_sound) CheckChainOrder();
    if (names_sound) CheckDirectoryOrder();
    if (!report_.damaged) CheckReferences();
    return report_;
  }

 private:
  // At kSafety the first damage ends the run; at any depth the run also ends once kFindingLimit
  // findings are stored.
  bool Stopped() const {
    return (depth_ == CheckDepth::kSafety && report_.damaged) ||
           report_.findings.size() >= kFindingLimit;
  }

  // The damaged and inconsistent flags are set even when the finding itself is dropped by the cap
  // or by kSafety, so the report's flags still hold after the list is full.
  void Add(FindingKind kind, std::string text) {
    if (kind == FindingKind::kDamage) report_.damaged = true;
    if (kind == FindingKind::kInconsistency) report_.inconsistent = true;
    if (depth_ == CheckDepth::kSafety && kind != FindingKind::kDamage) return;
    if (report_.findings.size() < kFindingLimit)
      report_.findings.push_back({kind, std::move(text)});
  }
  void Damage(std::string text) { Add(FindingKind::kDamage, std::move(text)); }
  void Inconsistent(std::string text) {
    if (depth_ == CheckDepth::kFull) Add(FindingKind::kInconsistency, std::move(text));
  }
  void Note(std::string text) {
    if (depth_ == CheckDepth::kFull) Add(FindingKind::kNote, std::move(text));
  }
  bool Full() const { return depth_ == CheckDepth::kFull; }

  std::string Label(std::uint16_t entry) const {
    return "entry " + std::to_string(entry) + " (" + Printable(NameOf(view_, entry)) + ")";
  }

  // Names: every entry's name inside the pool, non-empty for real entries,
  // no two names sharing bytes.
  bool CheckNames() {
    // Comparing the flag before and after makes the result say whether this pass found damage,
    // ignoring damage found earlier.
    const bool was_damaged = report_.damaged;
    if (view_.entry_count == 0) {
      Damage("the directory has no sentinel entry");
      return false;
    }
    // A link of 0 ends every chain walk, so the sentinel's own link must be 0.
    const DirectoryEntry sentinel = EntryAt(view_, 0);
    if (sentinel.ChainLink.Value() != 0) {
      Damage("entry 0 (the sentinel) links to entry " + std::to_string(sentinel.ChainLink.Value()));
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // name start, end
    spans.reserve(view_.entry_count);
    for (std::uint16_t i = 0; i < view_.entry_count && !Stopped(); ++i) {
      const std::uint16_t offset = EntryAt(view_, i).NameOffset.Value();
      // An entry whose name does not fit adds no span, so the overlap test below only sees names
      // that can be read.
      if (!CountedStringFits(view_.name_pool, offset)) {
        Damage("entry " + std::to_string(i) + ": name offset " + Hex(offset) +
               " is outside the name pool (" + std::to_string(view_.name_pool.size()) + " bytes)");
        continue;
      }
      const std::uint8_t length = view_.name_pool[offset];
      if (i == 0 && length != 0) Damage("entry 0 (the sentinel) has a name");
      if (i != 0 && length == 0) Damage("entry " + std::to_string(i) + " has an empty name");
      // The span is end-exclusive and includes the length byte: a name of length 3 at offset 10
      // covers [10, 14).
      spans.emplace_back(offset, offset + length + 1u);
    }
    if (Stopped()) return false;
    // Once the spans are sorted by start, any overlap shows up between neighbours: if no span
    // starts before its predecessor ends, all of them are disjoint.
    std::sort(spans.begin(), spans.end());
    for (std::size_t k = 1; k < spans.size(); ++k) {
      if (spans[k].first < spans[k - 1].second) {
        Damage("two entries share name bytes at offset " + Hex(spans[k].first));
        break;
      }
    }
    // Only tested when nothing is damaged, because the sentinel's fields are then known to be
    // readable.
    if (Full() && !report_.damaged) {
      if (sentinel.SymbolOffset.Value() != kNoOffset || sentinel.PrefixMask.Value() != 0) {
        Inconsistent("entry 0 (the sentinel) has a symbol or prefixes");
      }
    }
    // True when this pass added no damage; Run then allows the ordering checks.
    return report_.damaged == was_damaged;
  }

  // Chains: heads and links inside the directory, and the 32 chains together
  // passing every real entry exactly once.
  bool CheckChains() {
    const bool was_damaged = report_.damaged;
    const std::uint16_t n = view_.entry_count;
    for (std::uint8_t h = 0; h < kHashChains; ++h) {
      // Heads and links are bounds-checked before any walk, so the walk below can index `seen` and
      // call EntryAt without leaving the directory.
      if (ChainHead(view_, h) >= n) {
        Damage("chain " + std::to_string(h) + " starts at entry " +
               std::to_string(ChainHead(view_, h)) + ", beyond the directory");
      }
    }
    for (std::uint16_t i = 1; i < n; ++i) {
      if (EntryAt(view_, i).ChainLink.Value() >= n) {
        Damage("entry " + std::to_string(i) + " links to entry " +
               std::to_string(EntryAt(view_, i).ChainLink.Value()) + ", beyond the directory");
      }
    }
    if (report_.damaged != was_damaged || Stopped()) return false;
    std::vector<std::uint8_t> seen(n, 0);
    for (std::uint8_t h = 0; h < kHashChains && !Stopped(); ++h) {
      for (std::uint16_t e = ChainHead(view_, h); e != 0; e = EntryAt(view_, e).ChainLink.Value()) {
        // A second visit means either a cycle or two chains merging. Breaking stops an endless
        // walk, and the next chain is then walked.
        if (seen[e] != 0) {
          Damage("entry " + std::to_string(e) + " is reached twice along the chains");
          break;
        }
        seen[e] = 1;
      }
    }
    // Entry 0 is the sentinel and belongs to no chain.
    for (std::uint16_t i = 1; i < n && !Stopped(); ++i) {
      if (seen[i] == 0) Damage("entry " + std::to_string(i) + " is in no chain");
    }
    return report_.damaged == was_damaged;
  }

  void CheckPrefixSlots() {
    for (std::size_t slot = 0; slot < kPrefixSlots; ++slot) {
      // Each slot starts with the count byte of its text.
      if (view_.prefix_table[slot * kPrefixSlotBytes] > kPrefixTextLimit) {
        Damage("prefix slot " + std::to_string(slot) + " is longer than 7 characters");
      }
      if (view_.shorthand_table[slot * kPrefixSlotBytes] > kPrefixTextLimit) {
        Damage("shorthand slot " + std::to_string(slot) + " is longer than 7 characters");
      }
    }
  }

  // Splits a space into blocks, each a length word followed by that many bytes. For example, a
  // length word of 3 at offset 0 gives the block (2, 3), and the next length word is read at 5. On
  // an error `tiled` stays false and `blocks` keeps only the blocks found so far.
  SpaceBlocks Tile(const char* label, std::span<const std::uint8_t> bytes) {
    SpaceBlocks space;
    space.label = label;
    space.bytes = bytes;
    std::size_t p = 0;
    while (p < bytes.size()) {
      if (p + 2 > bytes.size()) {
        Damage(std::string(label) + ": the block at " + Hex(static_cast<std::uint32_t>(p)) +
               " has no room for its length word");
        return space;
      }
      const std::uint16_t length = ReadWord(bytes, p);
      // The sum is taken in size_t, so a length near FFFFh cannot wrap around.
      if (p + 2 + length > bytes.size()) {
        Damage(std::string(label) + ": the block at " + Hex(static_cast<std::uint32_t>(p)) +
               " of " + std::to_string(length) + " bytes runs past the end of the space");
        return space;
      }
      space.blocks.emplace_back(static_cast<std::uint32_t>(p + 2), length);
      p += 2u + length;
    }
    space.tiled = true;
    return space;
  }

  // The part records behind the directory, each once.
  void CheckRecords() {
    // One flag for each 16-bit offset lets entries that share a record check it only once.
    std::vector<bool> checked(0x10000, false);
    for (std::uint16_t i = 1; i < view_.entry_count && !Stopped(); ++i) {
      const std::uint16_t offset = EntryAt(view_, i).SymbolOffset.Value();
      if (checked[offset]) continue;
      checked[offset] = true;
      const std::optional<std::uint16_t> length = symbol_.LengthAt(offset);
      if (!length) {
        Damage(Label(i) + ": symbol offset " + Hex(offset) +
               " is not the start of a block in the symbol space");
        continue;
      }
      // The subspan stays inside the space because LengthAt only finds blocks that Tile fitted
      // within it.
      CheckRecord(i, view_.symbol_space.subspan(offset, *length), offset);
    }
  }

  // Reads a counted string inside `block` at `*at`, advancing past it.
  static bool TakeString(std::span<const std::uint8_t> block, std::size_t& at, std::size_t limit,
                         std::string_view& text) {
    // CountedStringFits is checked first so that reading the count byte at block[at] stays inside
    // the block; `limit` then caps that count.
    if (!CountedStringFits(block, at) || block[at] > limit) return false;
    text = CountedStringAt(block, at);
    at += text.size() + 1u;
    return true;
  }

  // Walks one body's pins; they must lie inside the record's block.
  bool CheckPins(std::uint16_t entry, std::span<const std::uint8_t> block,
                 std::uint16_t block_offset, std::uint16_t list_offset, const SymbolHeader& header,
                 const char* body, PinSummary& summary) {
    // `list_offset` is relative to the symbol space and `block_offset` turns it into a place in
    // the record. A list pointing outside the record is accepted only when there are no pins to
    // read.
    if (list_offset < block_offset || list_offset >= block_offset + block.size()) {
      if (header.PinCount == 0) return true;
      Damage(Label(entry) + ": the " + body + " pin list at " + Hex(list_offset) +
             " is outside the part's record");
      return false;
    }
    // A part that is not a grid array stores one number byte per part in the package after each
    // pin name.
    const std::uint8_t parts = PartsPerPackage(header.PartFlags);
    const bool grid = IsGridArray(header.PartFlags);
    std::size_t at = list_offset - block_offset;
    // Eight 64-bit words give 512 flags, indexed by position / 64 and position % 64.
    std::array<std::uint64_t, 8> positions{};  // one bit per position (bits 0-8 of the pin word)
    for (std::uint16_t k = 0; k < header.PinCount; ++k) {
      if (at + 2 > block.size()) {
        Damage(Label(entry) + ": " + body + " pin " + std::to_string(k) +
               " runs past the part's record");
        return false;
      }
      const std::uint16_t pin_word = ReadWord(block, at);
      at += 2;
      std::string_view name;
      if (!TakeString(block, at, kPinNameLimit, name)) {
        Damage(Label(entry) + ": the name of " + body + " pin " + std::to_string(k) +
               " runs past the record or is longer than 15 characters");
        return false;
      }
      std::uint8_t first_number = 0;
      if (grid) {
        std::string_view number;
        if (!TakeString(block, at, kGridNumberLimit, number)) {
          Damage(Label(entry) + ": the number of " + body + " pin " + std::to_string(k) +
                 " runs past the record or is longer than 15 characters");
          return false;
        }
      } else {
        if (at + parts > block.size()) {
          Damage(Label(entry) + ": the numbers of " + body + " pin " + std::to_string(k) +
                 " run past the part's record");
          return false;
        }
        if (parts > 0) first_number = block[at];
        at += parts;
      }
      // Power pins are never counted, and neither is a pin of a multi-part package whose first
      // number byte is 0. With 4 parts and a first number of 0, the pin sets no side bit.
      const bool counted = PinType(pin_word) != kPowerPinType && !(parts > 1 && first_number == 0);
      if (counted) summary.side_bits |= static_cast<std::uint16_t>(1u << PinSide(pin_word));
      if ((pin_word & kPinReservedBit) != 0) summary.reserved_bit = true;
      const unsigned position = pin_word & kPinPositionMask;
      const std::uint64_t bit = std::uint64_t{1} << (position % 64);
      if ((positions[position / 64] & bit) != 0) summary.duplicate_position = true;
      positions[position / 64] |= bit;
    }
    return true;
  }

  void CheckRecord(std::uint16_t entry, std::span<const std::uint8_t> block, std::uint16_t offset) {
    if (block.size() < kBlockSymbolHeaderBytes) {
      Damage(Label(entry) + ": the part's record is shorter than its header");
      return;
    }
    const SymbolHeader header = DecodeSymbolHeader(block);
    // The fixed minimum is checked before decoding, then the header size that depends on the flags
    // just decoded.
    if (block.size() < SymbolHeaderBytes(header.PartFlags)) {
      Damage(Label(entry) + ": the part's record is shorter than its header");
      return;
    }
    std::size_t at = SymbolHeaderBytes(header.PartFlags);
    std::string_view prefix;
    if (!TakeString(block, at, kReferencePrefixLimit, prefix)) {
      Damage(Label(entry) + ": the reference prefix runs past the record or is longer than 125");
      return;
    }
    // These limits are checked only after the prefix has been read, so a record with a bad prefix
    // reports the prefix alone.
    if (PartsPerPackage(header.PartFlags) > kPartsPerPackageLimit) {
      Damage(Label(entry) + ": more than 16 parts per package");
      return;
    }
    if (header.PinCount > kPinLimit) {
      Damage(Label(entry) + ": more than 256 pins");
      return;
    }
    PinSummary normal;
    PinSummary convert;
    // Both the normal and the convert lists are walked with the same PinCount from the header.
    if (!CheckPins(entry, block, offset, header.NormalPinList, header, "normal", normal)) return;
    if (HasConvert(header.PartFlags) &&
        !CheckPins(entry, block, offset, header.ConvertPinList, header, "convert", convert)) {
      return;
    }
    if (IsGraphic(header.PartFlags)) {
      if (!CheckBody(entry, header, header.NormalBitmaps, "normal")) return;
      if (HasConvert(header.PartFlags) &&
          !CheckBody(entry, header, header.ConvertBitmaps, "convert")) {
        return;
      }
    }
    // Everything below adds only inconsistencies, which are kept only at kFull.
    if (!Full()) return;

    // The raw flag bit is tested here, so a convert mark on a part that is not graphic is reported
    // even though no convert body was checked above.
    if ((header.PartFlags & kHasConvertFlag) != 0 && !IsGraphic(header.PartFlags)) {
      Inconsistent(Label(entry) + ": a convert body is marked on a block part");
    }
    // The sides collected from the pins are shifted into the flag positions, and the comparison is
    // exact. A side bit set in the flags with no counted pin on that side is therefore a mismatch
    // too.
    const auto normal_bits = static_cast<std::uint16_t>(normal.side_bits << kNormalSideShift);
    const auto convert_bits = static_cast<std::uint16_t>(convert.side_bits << kConvertSideShift);
    if ((header.PartFlags & kNormalSideBits) != normal_bits ||
        (header.PartFlags & kConvertSideBits) != convert_bits) {
      Inconsistent(Label(entry) + ": the side bits of the part's flags do not match its pins");
    }
    if (normal.reserved_bit || convert.reserved_bit) {
      Inconsistent(Label(entry) + ": a pin word has bit 9 set");
    }
    if (normal.duplicate_position || convert.duplicate_position) {
      Inconsistent(Label(entry) + ": two pins of one body share a position");
    }
  }

  bool CheckBody(std::uint16_t entry, const SymbolHeader& header,
                 const std::array<std::uint16_t, 3>& bitmaps, const char* body) {
    // The scale-1 bitmap reference points 2 bytes into a body block, past a leading word that
    // holds the vector list offset. With block data at 100 the reference is 102, and the block
    // must be at least 2 bytes long.
    const std::uint16_t first = bitmaps[0];
    const std::optional<std::uint16_t> length =
        first >= 2 ? body_.LengthAt(first - 2u) : std::nullopt;
    if (!length || *length < 2) {
      Damage(Label(entry) + ": the " + body + " body's bitmap reference " + Hex(first) +
             " is not 2 bytes into a body block");
      return false;
    }
    const std::uint32_t data = first - 2u;
    const std::uint32_t end = data + *length;
    const BodyBitmapShapes shapes = BodyBitmapSizes(header.XExtent, header.YExtent);
    const std::array<std::uint32_t, 3> sizes = {shapes.Full.Bytes(), shapes.Half.Bytes(),
                                                shapes.Fifth.Bytes()};
    static constexpr std::array<const char*, 3> kScales = {"1", "1/2", "1/5"};
    for (std::size_t k = 0; k < 3; ++k) {
      // The sum is widened to 64 bits so that a reference near FFFFh plus a size cannot wrap
      // around and pass the test.
      if (bitmaps[k] < first || std::uint64_t{bitmaps[k]} + sizes[k] > end) {
        Damage(Label(entry) + ": the " + body + " body's scale " + kScales[k] +
               " bitmap lies outside its body block");
        return false;
      }
    }
    if (view_.has_editor_sections &&
        !CheckVectorList(entry, ReadWord(view_.body_space, data), body)) {
      return false;
    }
    if (!Full()) return true;
    // At kFull the three bitmaps must lie back to back after the leading word, and the block must
    // be exactly that long.
    if (bitmaps[1] != first + sizes[0] || bitmaps[2] != bitmaps[1] + sizes[1] ||
        *length != 2 + shapes.TotalBytes()) {
      Inconsistent(Label(entry) + ": the " + body + " body's bitmaps do not follow each other");
    }
    // Builds the half and fifth bitmaps again from the scale-1 bitmap and compares them byte for
    // byte. The reads stay in range because each bitmap was bounds-checked above.
    std::vector<std::uint8_t> half(sizes[1]);
    std::vector<std::uint8_t> fifth(sizes[2]);
    ReduceBitmaps(header.XExtent, header.YExtent, view_.body_space.subspan(first, sizes[0]), half,
                  fifth);
    if (!std::equal(half.begin(), half.end(), view_.body_space.begin() + bitmaps[1]) ||
        !std::equal(fifth.begin(), fifth.end(), view_.body_space.begin() + bitmaps[2])) {
      Inconsistent(Label(entry) + ": the " + body +
                   " body's reduced bitmaps do not match its scale-1 bitmap");
    }
    return true;
  }

  bool CheckVectorList(std::uint16_t entry, std::uint16_t offset, const char* body) {
    // kNoOffset means the body has no vector list, which is allowed.
    if (offset == kNoOffset) return true;
    const std::optional<std::uint16_t> length = vector_.LengthAt(offset);
    if (!length) {
      Damage(Label(entry) + ": the " + body + " body's vector list " + Hex(offset) +
             " is not the start of a block in the vector space");
      return false;
    }
    const std::span<const std::uint8_t> list = view_.vector_space.subspan(offset, *length);
    std::array<std::size_t, 6> counts{};
    std::size_t at = 0;
    // Each record is a type byte and that type's fixed fields, and a text record adds a counted
    // string. The list must reach an end byte inside its block.
    while (true) {
      if (at >= list.size()) {
        Damage(Label(entry) + ": the " + body + " body's vector list has no end byte");
        return false;
      }
      const auto type = static_cast<VectorType>(list[at]);
      if (type == VectorType::kEnd) break;
      // After an unknown type the length of its record is unknown, so the walk stops and the
      // remaining records are not checked.
      if (list[at] > 5) {
        Inconsistent(Label(entry) + ": the " + body + " body's vector list holds type " +
                     std::to_string(list[at]));
        return true;  // loading the part reports this itself
      }
      ++counts[list[at]];
      at += 1 + VectorFieldBytes(type);
      if (at > list.size()) {
        Damage(Label(entry) + ": a record of the " + body +
               " body's vector list runs past its block");
        return false;
      }
      if (type == VectorType::kText) {
        std::string_view text;
        if (!TakeString(list, at, kVectorTextLimit, text)) {
          Damage(Label(entry) + ": a text of the " + body +
                 " body runs past its block or is longer than 10 characters");
          return false;
        }
      }
    }
    // Counts are indexed by type byte 1 to 5, each with its own limit.
    if (Full() && (counts[1] > 128 || counts[2] > 128 || counts[3] > 256 || counts[4] > 64 ||
                   counts[5] > 32)) {
      Inconsistent(Label(entry) + ": the " + body +
                   " body holds more drawing objects than the editor keeps");
    }
    return true;
  }

  // Sheet paths are checked like names: every offset must fit in the pool and no two entries may
  // share bytes. At kFull, pool bytes that no entry uses give a note.
  void CheckSheetPaths() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (std::uint16_t i = 0; i < view_.entry_count && !Stopped(); ++i) {
      const std::uint16_t word = SheetPathWord(view_, i);
      if (word == kNoOffset) continue;
      if (!CountedStringFits(view_.sheet_path_pool, word)) {
        Damage("entry " + std::to_string(i) + ": sheet path offset " + Hex(word) +
               " is outside the sheet-path pool");
        continue;
      }
      spans.emplace_back(word, word + view_.sheet_path_pool[word] + 1u);
      // The sentinel having a sheet path is only an inconsistency; its bytes still count in the
      // overlap test.
      if (i == 0) Inconsistent("entry 0 (the sentinel) has a sheet path");
    }
    if (Stopped()) return;
    std::sort(spans.begin(), spans.end());
    for (std::size_t k = 1; k < spans.size(); ++k) {
      if (spans[k].first < spans[k - 1].second) {
        Damage("two entries share sheet-path bytes at offset " + Hex(spans[k].first));
        return;
      }
    }
    if (Full()) {
      std::size_t used = 0;
      for (const auto& span : spans) used += span.second - span.first;
      if (used != view_.sheet_path_pool.size()) {
        // The spans are disjoint and inside the pool, so `used` cannot exceed the pool size.
        Note("the sheet-path pool holds " + std::to_string(view_.sheet_path_pool.size() - used) +
             " bytes that no entry uses");
      }
    }
  }

  // Every name must hash to its chain, and each name must not rank below the next one under
  // ChainOrder. A repeated name hashes to the same chain, so in an ordered chain it sits right
  // next to its twin and compares equal.
  void CheckChainOrder() {
    for (std::uint8_t h = 0; h < kHashChains; ++h) {
      std::uint16_t previous = 0;
      for (std::uint16_t e = ChainHead(view_, h); e != 0; e = EntryAt(view_, e).ChainLink.Value()) {
        const std::string_view name = NameOf(view_, e);
        if (NameHash(name) != h) {
          Inconsistent(Label(e) + " is in chain " + std::to_string(h) + " but hashes to chain " +
                       std::to_string(NameHash(name)));
        }
        if (previous != 0) {
          const std::strong_ordering order = ChainOrder(NameOf(view_, previous), name);
          if (order == std::strong_ordering::equal) {
            Inconsistent("the name " + Printable(name) + " is in the directory twice");
          } else if (order == std::strong_ordering::less) {
            Inconsistent("chain " + std::to_string(h) + ": " + Label(previous) +
                         " comes before the greater " + Label(e));
          }
        }
        previous = e;
      }
    }
  }

  void CheckDirectoryOrder() {
    // The numeric order applies only when every real entry's name has a digit; entry 0 is left
    // out.
    bool numeric = true;
    for (std::uint16_t i = 1; i < view_.entry_count; ++i)
      numeric = numeric && HasDigit(NameOf(view_, i));
    for (std::uint16_t i = 2; i < view_.entry_count; ++i) {
      if (!InLibraryOrder(NameOf(view_, i - 1), NameOf(view_, i), numeric)) {
        Inconsistent("the directory is not in library order at " +
                     Label(static_cast<std::uint16_t>(i - 1)) + " and " + Label(i));
        break;
      }
    }
    // Names are expected packed in directory order from offset 1. For example, "AB" at 1 and "C"
    // at 4 leave `expected` at 6, which must equal the pool size.
    std::uint32_t expected = 1;
    for (std::uint16_t i = 1; i < view_.entry_count; ++i) {
      const std::uint16_t offset = EntryAt(view_, i).NameOffset.Value();
      if (offset != expected) {
        Inconsistent("the names do not lie in the name pool in directory order");
        return;
      }
      expected += view_.name_pool[offset] + 1u;
    }
    // Reading the pool by offset above is in range because this runs only after CheckNames found
    // every name inside the pool.
    if (EntryAt(view_, 0).NameOffset.Value() != 0 || expected != view_.name_pool.size()) {
      Note("the name pool holds bytes that no entry uses");
    }
  }

  // Blocks nothing refers to: harmless, removed when the editor compacts.
  void CheckReferences() {
    // Marks each block reached from a directory entry: its symbol record, its body blocks and
    // their vector lists. The header words are read through offsetof directly from the record,
    // which CheckRecords has already bounds-checked.
    std::vector<std::uint8_t> symbol_used(symbol_.blocks.size(), 0);
    std::vector<std::uint8_t> body_used(body_.blocks.size(), 0);
    std::vector<std::uint8_t> vector_used(vector_.blocks.size(), 0);
    for (std::uint16_t i = 1; i < view_.entry_count; ++i) {
      const std::uint16_t offset = EntryAt(view_, i).SymbolOffset.Value();
      if (!symbol_.LengthAt(offset)) continue;
      symbol_used[symbol_.IndexOf(offset)] = 1;
      const std::span<const std::uint8_t> record = view_.symbol_space.subspan(offset);
      const std::uint16_t flags = ReadWord(record, offsetof(SymbolRecordHeader, PartFlags));
      if (!IsGraphic(flags)) continue;
      for (const std::size_t first_bitmap : {offsetof(SymbolRecordHeader, NormalBitmaps),
                                             offsetof(SymbolRecordHeader, ConvertBitmaps)}) {
        // The normal body comes first in the list, so breaking here skips only the convert body of
        // a part without one.
        if (first_bitmap == offsetof(SymbolRecordHeader, ConvertBitmaps) && !HasConvert(flags)) {
          break;
        }
        const std::uint16_t first = ReadWord(record, first_bitmap);
        if (first < 2 || !body_.LengthAt(first - 2u)) continue;
        body_used[body_.IndexOf(first - 2u)] = 1;
        if (!view_.has_editor_sections) continue;
        const std::uint16_t list = ReadWord(view_.body_space, first - 2u);
        if (list != kNoOffset && vector_.LengthAt(list)) vector_used[vector_.IndexOf(list)] = 1;
      }
    }
    const auto note_unused = [&](const SpaceBlocks& space, const std::vector<std::uint8_t>& used) {
      std::size_t blocks = 0;
      std::size_t bytes = 0;
      for (std::size_t k = 0; k < used.size(); ++k) {
        if (used[k] != 0) continue;
        ++blocks;
        // The 2 bytes of the block's length word are counted as well.
        bytes += space.blocks[k].second + 2u;
      }
      if (blocks > 0) {
        Note(std::string(space.label) + ": " + std::to_string(blocks) + " unreferenced blocks (" +
             std::to_string(bytes) + " bytes)");
      }
    };
    note_unused(symbol_, symbol_used);
    note_unused(body_, body_used);
    if (view_.has_editor_sections) note_unused(vector_, vector_used);
  }

  const LibraryView& view_;
  CheckDepth depth_;
  CheckReport report_;
  SpaceBlocks symbol_;
  SpaceBlocks body_;
  SpaceBlocks vector_;
};

}  // namespace

// With `numeric`, NumericKey decides first: keys 7 and 12 put the name with key 7 first whatever
// its text. Equal keys, or non-numeric order, fall back to comparing bytes, and equal names count
// as being in order.
bool InLibraryOrder(std::string_view a, std::string_view b, bool numeric) {
  if (numeric) {
    const std::uint32_t key_a = NumericKey(a);
    const std::uint32_t key_b = NumericKey(b);
    if (key_a != key_b) return key_a < key_b;
  }
  return a <= b;
}

// A new Checker is built for each call, so no report or tiling carries over between calls.
CheckReport CheckLibrary(const LibraryView& view, CheckDepth depth) {
  return Checker(view, depth).Run();
}

}  // namespace partlib
