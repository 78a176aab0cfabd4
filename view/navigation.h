// Moving the cursor without stepping: eight remembered positions (Tag),
// jumps to a tag, a drawing zone or by a typed distance (Jump), and the
// search over the names and references of the worksheet's objects (Find).
//
// Tag and Jump serve both programs. The library editor hands in its own
// cursor through a CursorTarget; the schematic editor's is the viewport's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/prompt_line.h"
#include "worksheet/object_list.h"

namespace view {

struct Tag {
  bool set = false;
  std::int16_t x = 0;
  std::int16_t y = 0;
};
inline constexpr std::size_t kTagCount = 8;  // A to H
// Not stored with a worksheet; they survive loading another one.
std::array<Tag, kTagCount>& Tags();

// A cursor that Tag and Jump move, handed to them by the program whose
// cursor it is.
class CursorTarget {
 public:
  virtual ~CursorTarget() = default;

  // What one unit of a typed distance is worth: the cursor step in the
  // schematic editor, the zoom scale in the library editor.
  virtual std::uint16_t DistanceUnit() const { return 1; }
  // After the cursor was moved.
  virtual void BringIntoView() const {}

  std::int16_t* x = nullptr;
  std::int16_t* y = nullptr;
  // A typed distance without a sign is a position (library editor) rather
  // than a move to the right or down (schematic editor).
  bool unsigned_is_position = false;
  // The Jump list offers "Reference" (the drawing zones of a worksheet).
  bool zones = false;
};

// The viewport's cursor: the cursor step as the unit, signed moves, the
// drawing zones, and EnsureCursorVisible.
class SchematicCursorTarget : public CursorTarget {
 public:
  SchematicCursorTarget();
  std::uint16_t DistanceUnit() const override;
  void BringIntoView() const override;
};

SchematicCursorTarget SchematicCursor();

// A typed jump distance, trimmed and upper-cased first.
struct JumpDistance {
  enum class Kind : std::uint8_t { kEmpty, kInvalid, kRelative, kPosition };
  Kind kind = Kind::kEmpty;
  std::int32_t amount = 0;  // signed for kRelative
};
inline constexpr std::int32_t kLargestJump = 16383;
JumpDistance ParseJumpDistance(std::string_view answer, std::uint16_t unit,
                               bool unsigned_is_position);

// The centre of drawing zone letter r (1 = A ... 4 = D) and number n (1-8),
// snapped down to the cursor step.
struct ZonePoint {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};
ZonePoint ZoneCentre(unsigned letter_number, unsigned digit, std::uint16_t max_x,
                     std::uint16_t max_y, std::uint16_t step);

inline constexpr std::string_view kTagMissing = "<<<ERROR>>> Tag does not exist";
inline constexpr std::string_view kNotFound = "<<<Not Found>>> ";

void TagCommand(const CursorTarget& target);
void JumpCommand(const CursorTarget& target);
void TagCommand();   // the schematic editor's
void JumpCommand();  // the schematic editor's

// --- Find ------------------------------------------------------------------

struct FindState {
  // The last search text (at most 125 characters), edited in place by the
  // next search; an empty answer leaves it empty, so the text typed next
  // time is a new search from the top.
  ui::TextBuffer FindText;
  worksheet::Position FindPosition = 0;
};
FindState& Finder();

// Whether a visible record's name or reference reads `text` (letter case
// ignored, equal length).
bool ObjectMatches(std::uint8_t first_byte, std::span<const std::uint8_t> data,
                   std::string_view text);

void FindCommand();

}  // namespace view
