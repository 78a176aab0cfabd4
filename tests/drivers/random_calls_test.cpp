// Thousands of calls with arguments drawn at random (edges, small values,
// any word, null pointers, too few arguments): after every call, nothing may
// have changed outside the driver's WorkBuffer and ScaleTable blocks, the
// out-parameters it was given, and the planes it may write (the screen, and
// the save areas only from the cursor and the saved region). The sanitizer
// build runs it to catch any access out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "tests/support/driver_fixture.h"

namespace {

using driver_testing::Pointer;
using driver_testing::Word;
using drivers::DriverArg;
using drivers::DriverFunction;

// Size of the arena snapshot taken before and after every call; each index is compared as a linear
// address against the driver's owned blocks.
constexpr std::size_t kMemoryBytes = 1u << 20;
// Fill byte for program memory outside the out-parameter slots; any other value there after a call
// means the driver wrote past a slot.
constexpr std::uint8_t kProgramCanary = 0xCC;
// Plane offsets beyond the displayed rows: ShowCursor may change only the 30 bytes from
// kCursorArea, and SaveScreenRegion only the range from kRegionArea to kRegionAreaEnd.
constexpr std::uint32_t kCursorArea = 0x6D60;
constexpr std::uint32_t kRegionArea = 0x6D80;
constexpr std::uint32_t kRegionAreaEnd = kRegionArea + 28000;

// Program memory holding the out-parameters, canaries all around them.
struct ProgramMemory {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(256, kProgramCanary);
  // Zeroes the slot each time it is handed out, even when the caller then passes null instead, and
  // returns its address. offset + size must stay within the 256 bytes; nothing checks it.
  std::uint8_t* Slot(std::size_t offset, std::size_t size) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
    return bytes.data() + offset;
  }
  // Out-parameter slots: offset and size.
  static constexpr std::pair<std::size_t, std::size_t> kSlots[] = {
      {32, 2}, {64, 1}, {96, 2}, {128, 2}, {160, 6}};
  // A slot used by Arguments but missing from kSlots would fail here, since Slot zeroes its bytes.
  // Bytes inside a listed slot may hold anything.
  bool CanariesIntact() const {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool in_slot = std::any_of(std::begin(kSlots), std::end(kSlots), [i](const auto& s) {
        return i >= s.first && i < s.first + s.second;
      });
      if (!in_slot && bytes[i] != kProgramCanary) return false;
    }
    return true;
  }
};

class RandomCalls : public driver_testing::EgaDriverTest {
 protected:
  // Picks one of ten cases: four in ten give a small value in -50..700, two in ten an edge from
  // kEdges, and four in ten any 16-bit word.
  int Any() {
    switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return std::uniform_int_distribution<int>(-50, 700)(random_);
      case 4:
      case 5: {
        static constexpr int kEdges[] = {0,   1,   2,   7,   8,      15,     16,     20,     319,
                                         349, 350, 639, 640, 0x3FFF, 0x7FFF, 0x8000, 0xFFFF, -1};
        return kEdges[std::uniform_int_distribution<std::size_t>(0,
                                                                 std::size(kEdges) - 1)(random_)];
      }
      default:
        return std::uniform_int_distribution<int>(0, 0xFFFF)(random_);
    }
  }
  // True with probability percent/100; 0 is never true, and 100 is always true.
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // A world coordinate around the current window (x for axis 0, y for 1).
  int Near(int axis) {
    const drivers::DrawState& state = driver().state;
    const int low = axis == 0 ? state.winXmin : state.winYmin;
    // The std::max keeps high at least low, so Between never gets an inverted range when the
    // window is inverted.
    const int high = std::max(low, int{axis == 0 ? state.winXmax : state.winYmax});
    const int margin = 40 * std::clamp<int>(state.scale, 1, 20);
    // With winXmin 0, winXmax 639 and scale 1, the margin is 40 and x is drawn from -40..679. The
    // + 20000 cap keeps a very wide window from spreading the values thin.
    return Between(low - margin, std::min(high, low + 20000) + margin);
  }
  // Five calls in a hundred get a null pointer in place of a real one.
  const void* MaybeNull(const void* pointer) { return Chance(5) ? nullptr : pointer; }

  // The arguments of one call, pointers into program memory or the sources.
  std::vector<DriverArg> Arguments(DriverFunction function) {
    std::vector<DriverArg> args;
    const auto words = [&](int count) {
      for (int i = 0; i < count; ++i) args.push_back(Word(Any()));
    };
    switch (function) {
      case DriverFunction::kOpenGraphics:
        // The first and third arguments point into slots 32 and 64; the middle word is 20 half the
        // time.
        args = {Pointer(MaybeNull(program_memory_.Slot(32, 2))), Word(Chance(50) ? 20 : Any()),
                Pointer(MaybeNull(program_memory_.Slot(64, 1)))};
        break;
      case DriverFunction::kSetWindow:
        if (Chance(90)) {
          // Mostly windows a program would set, at the current scale.
          const int scale = std::clamp<int>(driver().state.scale, 1, 20);
          // Origin x is in -300..600 and y in -300..300. The width and height are up to 700 and
          // 400 steps of the current scale, so the max corner is never below the min corner.
          const int x = std::uniform_int_distribution<int>(-300, 600)(random_);
          const int y = std::uniform_int_distribution<int>(-300, 300)(random_);
          args = {Word(x), Word(y),
                  Word(x + std::uniform_int_distribution<int>(0, 700)(random_) * scale),
                  Word(y + std::uniform_int_distribution<int>(0, 400)(random_) * scale)};
        } else {
          words(4);
        }
        break;
      case DriverFunction::kSetScale: {
        // 1 appears twice, so scale 1 is drawn two times in six.
        static constexpr int kScales[] = {1, 1, 2, 5, 10, 20};
        args = {Word(Chance(97) ? kScales[std::uniform_int_distribution<std::size_t>(0, 5)(random_)]
                                : Any())};
        break;
      }
      case DriverFunction::kSetViewportOrigin:
        if (Chance(90)) {
          args = {Word(Between(-20, 100)), Word(Between(-20, 100))};
        } else {
          words(2);
        }
        break;
      case DriverFunction::kGetScreenExtent:
        args = {Pointer(MaybeNull(program_memory_.Slot(96, 2))),
                Pointer(MaybeNull(program_memory_.Slot(128, 2)))};
        break;
      case DriverFunction::kReadScreenRows:
        // Two words of any kind, then the 6-byte slot at 160.
        words(2);
        args.push_back(Pointer(MaybeNull(program_memory_.Slot(160, 6))));
        break;
      case DriverFunction::kDrawText:
      case DriverFunction::kDrawTextRel:
      case DriverFunction::kDrawStrokeText:
      case DriverFunction::kDrawStrokeTextRel: {
        // The whole text buffer is refilled each call. Its first byte is kept in 0..40 four calls
        // in five.
        for (auto& byte : text_) byte = static_cast<std::uint8_t>(Any());
        if (Chance(80)) text_[0] = static_cast<std::uint8_t>(Between(0, 40));
        args.push_back(Pointer(MaybeNull(text_.data())));
        const bool relative = function == DriverFunction::kDrawTextRel ||
                              function == DriverFunction::kDrawStrokeTextRel;
        for (int axis = 0; axis < 2; ++axis) {
          // Relative forms get small offsets in -60..60, and absolute forms get coordinates near
          // the window, each 70% of the time.
          args.push_back(Word(Chance(70) ? (relative ? Between(-60, 60) : Near(axis)) : Any()));
        }
        if (function == DriverFunction::kDrawStrokeText ||
            function == DriverFunction::kDrawStrokeTextRel) {
          // Only the stroke forms take a third word, mostly in -4..4.
          args.push_back(Word(Chance(80) ? Between(-4, 4) : Any()));
        }
        break;
      }
      case DriverFunction::kDrawBitmap: {
        // The caller's promise: the bitmap it points at holds what it says.
        const int bytes_per_row = Chance(80) ? Between(0, 6) : Between(0, 400);
        const int rows = std::uniform_int_distribution<int>(
            0, static_cast<int>(bits_.size()) / std::max(bytes_per_row, 1))(random_);
        const int last_column = std::uniform_int_distribution<int>(0, 1023)(random_);
        // With last_column 1023 the row width is 1023/8 + 1 = 128 bytes, so last_row stays within
        // 0..127 and the last row still lies inside bits_.
        const int last_row = std::uniform_int_distribution<int>(
            0, static_cast<int>(bits_.size()) / (last_column / 8 + 1) - 1)(random_);
        // Four calls in five keep the bitmap small: rows at most 64, offsets in -80..80, and last
        // column and row taken mod 64.
        const bool small = Chance(80);
        args = {Pointer(MaybeNull(bits_.data())),
                Word(small ? std::min(rows, 64) : rows),
                Word(bytes_per_row),
                Word(small ? Between(-80, 80) : Any()),
                Word(small ? Between(-80, 80) : Any()),
                Word(small ? last_column % 64 : last_column),
                Word(small ? last_row % 64 : last_row),
                Word(Chance(80) ? Between(0, 7) : Any())};
        break;
      }
      case DriverFunction::kSetColor:
        args = {Word(Chance(80) ? Between(0, 15) : Any())};
        break;
      default:
        // World coordinates near the window most of the time, x then y.
        for (int i = 0; i < 8; ++i) args.push_back(Word(Chance(70) ? Near(i % 2) : Any()));
        if ((function == DriverFunction::kFillRect || function == DriverFunction::kClearRect ||
             function == DriverFunction::kInvertRect ||
             function == DriverFunction::kSaveScreenRegion) &&
            Chance(80)) {
          // Mostly corners in order.
          for (int axis = 0; axis < 2; ++axis) {
            // Words are compared as signed 16-bit, so 0xFFFF counts as -1 and sorts before 0.
            if (static_cast<std::int16_t>(args[axis].word) >
                static_cast<std::int16_t>(args[axis + 2].word)) {
              std::swap(args[axis], args[axis + 2]);
            }
          }
        }
        break;
    }
    return args;
  }

  // A fixed seed makes the whole sequence repeat, so the traced call number identifies the same
  // failing call on every run.
  std::mt19937 random_{7};
  ProgramMemory program_memory_;
  std::vector<std::uint8_t> text_ = std::vector<std::uint8_t>(256);
  std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(16384);
};

using Block = driver_testing::MemoryRange;

TEST_F(RandomCalls, NothingIsWrittenOutsideWhatTheDriverOwns) {
  // bits_ is filled once and snapshotted, so the check after each call shows the driver never
  // writes its bitmap source.
  for (auto& byte : bits_) byte = static_cast<std::uint8_t>(Any());
  const std::vector<std::uint8_t> bits_before = bits_;
  // The tick vector is kept so that, after the final close, the handler can be checked to be the
  // one in place before opening.
  const host::TickVector first_vector = host::GetTickVector();
  OpenScreen();
  std::vector<std::uint8_t> memory_before(kMemoryBytes);
  std::vector<std::uint8_t> memory_after(kMemoryBytes);
  std::vector<std::uint32_t> planes_before;
  const std::uint8_t* memory = host::ArenaAddress(0, 0);
  const auto planes = [] { return host::ega::TheEgaAdapter().memory().cells(); };
  const auto blocks = [this] { return driver_testing::DriverOwnedMemory(driver()); };

  for (int call = 0; call < 6000; ++call) {
    // Open often enough and close seldom, so that most calls draw.
    auto function = static_cast<DriverFunction>(std::uniform_int_distribution<int>(1, 50)(random_));
    // CloseGraphics is replaced by SetColor seven times in ten; while closed, three calls in ten
    // are forced to OpenGraphics.
    if (function == DriverFunction::kCloseGraphics && Chance(70))
      function = DriverFunction::kSetColor;
    if (!driver().open && Chance(30)) function = DriverFunction::kOpenGraphics;
    std::vector<DriverArg> args = Arguments(function);
    std::size_t count = args.size();
    // Three calls in a hundred pass fewer arguments than were built, possibly none.
    if (Chance(3) && count > 0)
      count = std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    host::CopyArenaBytes(memory, memory_before);
    planes_before.assign(planes().begin(), planes().end());
    // The owned blocks are taken before the call as well as after, and writes into either set are
    // allowed.
    std::vector<Block> owned = blocks();

    drivers::Dispatch(driver(), static_cast<std::uint16_t>(function), args.data(), count);
    // One call in ten is followed by a timer tick, so any tick handler the driver installed runs
    // under the same checks.
    if (Chance(10)) host::DeliverTicks(1);

    SCOPED_TRACE(testing::Message()
                 << "call " << call << ", function " << static_cast<int>(function));
    const std::vector<Block> owned_after = blocks();
    owned.insert(owned.end(), owned_after.begin(), owned_after.end());
    host::CopyArenaBytes(memory, memory_after);
    // The byte-by-byte scan runs only when the snapshots differ at all.
    if (memory_after != memory_before) {
      for (std::size_t i = 0; i < kMemoryBytes; ++i) {
        if (memory_after[i] == memory_before[i]) continue;
        const bool allowed = std::any_of(owned.begin(), owned.end(),
                                         [i](const Block& b) { return i >= b.begin && i < b.end; });
        ASSERT_TRUE(allowed) << "memory written at linear address " << i;
      }
    }
    ASSERT_TRUE(program_memory_.CanariesIntact());
    ASSERT_EQ(bits_, bits_before);
    // Beyond the displayed rows, only the save areas change, and only by the
    // functions that save there; a mode switch at open clears everything.
    if (function != DriverFunction::kOpenGraphics) {
      const auto now = planes();
      // Only offsets from the end of the displayed rows up to 0x10000 are checked; the displayed
      // rows are free to change.
      for (std::uint32_t offset = driver_testing::kDisplayedBytes; offset < 0x10000; ++offset) {
        if (now[offset] == planes_before[offset]) continue;
        const bool cursor = function == DriverFunction::kShowCursor && offset >= kCursorArea &&
                            offset < kCursorArea + 30;
        const bool region = function == DriverFunction::kSaveScreenRegion &&
                            offset >= kRegionArea && offset < kRegionAreaEnd;
        ASSERT_TRUE(cursor || region) << "plane memory written at offset " << offset;
      }
    }
  }
  // Closes at the end so the restored tick handler and text mode can be checked.
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(host::GetTickVector().handler, first_vector.handler);
  EXPECT_EQ(host::GetVideoMode(), driver_testing::kTextMode);
}

}  // namespace
