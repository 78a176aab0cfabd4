// Thousands of calls to each monochrome driver with arguments drawn at
// random (edges, small values, any word, null pointers, too few arguments):
// after every call, nothing may have changed in the machine's memory but
// the driver's WorkBuffer and ScaleTable blocks, the out-parameters it was
// given, and the bytes of its card that the screen shows (the whole page at
// open and close, which switch modes). The sanitizer build runs it to catch
// any access out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "drivers/common/display_driver.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

// The whole 1 MiB arena is snapshotted before and after each call and compared byte by byte.
constexpr std::size_t kMemoryBytes = 1u << 20;
// Every byte of `program_` outside the five out-parameter slots keeps this value, so any other
// value there means a write past a slot.
constexpr std::uint8_t kProgramCanary = 0xCC;

using Range = driver_testing::MemoryRange;

// Every argument comes from the one generator seeded with 11, so the same build replays the same
// sequence of calls and a failing call number can be reproduced.
class RandomCalls : public MonochromeDriverTest {
 protected:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  // Between(0, 9) splits the draws: 0-3 (40%) give a value near the screen sizes, 4-5 (20%) give
  // an edge value, and 6-9 (40%) give any 16-bit word.
  int Any() {
    // The edges straddle both cards' widths and heights (720x348, 640x400), the bank and page
    // sizes, and the sign bit.
    static constexpr int kEdges[] = {0,   1,   7,   8,   15,  16,     20,     347,    348,    399,
                                     400, 639, 640, 719, 720, 0x3FFF, 0x7FFF, 0x8000, 0xFFFF, -1};
    switch (Between(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return Between(-50, 760);
      case 4:
      case 5:
        return kEdges[Between(0, static_cast<int>(std::size(kEdges)) - 1)];
      default:
        return Between(0, 0xFFFF);
    }
  }
  const void* MaybeNull(const void* pointer) { return Chance(5) ? nullptr : pointer; }
  // Zeroes the slot and returns a pointer to it; each offset and size used in Arguments matches an
  // entry of kSlots, so the canary check skips exactly these bytes.
  std::uint8_t* Slot(std::size_t offset, std::size_t size) {
    std::fill_n(program_.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
    return program_.data() + offset;
  }
  bool ProgramCanariesIntact() const {
    static constexpr std::pair<std::size_t, std::size_t> kSlots[] = {
        {32, 2}, {64, 1}, {96, 2}, {128, 2}, {160, 6}};
    for (std::size_t i = 0; i < program_.size(); ++i) {
      const bool in_slot = std::any_of(std::begin(kSlots), std::end(kSlots), [i](const auto& s) {
        return i >= s.first && i < s.first + s.second;
      });
      if (!in_slot && program_[i] != kProgramCanary) return false;
    }
    return true;
  }

  std::vector<DriverArg> Arguments(DriverFunction function) {
    std::vector<DriverArg> args;
    switch (function) {
      case DriverFunction::kOpenGraphics:
        return {Pointer(MaybeNull(Slot(32, 2))), Word(Chance(50) ? 20 : Any()),
                Pointer(MaybeNull(Slot(64, 1)))};
      case DriverFunction::kSetWindow: {
        // Starts from the driver's current scale, clamped to 1..20, so the window spans up to
        // 720x400 pixels at that scale; 10% of calls give four arbitrary words instead.
        const int scale = std::clamp<int>(driver().state.scale, 1, 20);
        const int x = Between(-300, 600);
        const int y = Between(-300, 300);
        if (Chance(10)) return {Word(Any()), Word(Any()), Word(Any()), Word(Any())};
        return {Word(x), Word(y), Word(x + Between(0, 720) * scale),
                Word(y + Between(0, 400) * scale)};
      }
      case DriverFunction::kSetScale: {
        static constexpr int kScales[] = {1, 1, 2, 5, 10, 20};
        // Scale 1 is listed twice, so it is drawn twice as often as the others; 3% of calls give
        // any word.
        return {Word(Chance(97) ? kScales[Between(0, 5)] : Any())};
      }
      case DriverFunction::kGetScreenExtent:
        return {Pointer(MaybeNull(Slot(96, 2))), Pointer(MaybeNull(Slot(128, 2)))};
      case DriverFunction::kReadScreenRows:
        return {Word(Any()), Word(Any()), Pointer(MaybeNull(Slot(160, 6)))};
      case DriverFunction::kDrawText:
      case DriverFunction::kDrawTextRel:
      case DriverFunction::kDrawStrokeText:
      case DriverFunction::kDrawStrokeTextRel:
        for (auto& byte : text_) byte = static_cast<std::uint8_t>(Any());
        // In 80% of calls the first text byte is kept between 0 and 40, and the rest stay random.
        if (Chance(80)) text_[0] = static_cast<std::uint8_t>(Between(0, 40));
        args = {Pointer(MaybeNull(text_.data())), Word(Any()), Word(Any())};
        if (function == DriverFunction::kDrawStrokeText ||
            function == DriverFunction::kDrawStrokeTextRel) {
          args.push_back(Word(Chance(80) ? Between(-4, 4) : Any()));
        }
        return args;
      case DriverFunction::kDrawBitmap: {
        // The caller's promise: the bitmap it points at holds what it says.
        const int bytes_per_row = Chance(80) ? Between(0, 6) : Between(0, 400);
        // Rows are bounded so that rows * bytes_per_row stays within the 16384 bytes of `bits_`;
        // the last row is bounded likewise. For example, last_column 1023 needs 128 bytes a row,
        // so last_row is at most 16384 / 128 - 1 = 127; taking both values mod 64 stays within
        // these bounds.
        const int rows = Between(0, static_cast<int>(bits_.size()) / std::max(bytes_per_row, 1));
        const int last_column = Between(0, 1023);
        const int last_row = Between(0, static_cast<int>(bits_.size()) / (last_column / 8 + 1) - 1);
        const bool small = Chance(80);
        return {Pointer(MaybeNull(bits_.data())),
                Word(small ? std::min(rows, 64) : rows),
                Word(bytes_per_row),
                Word(small ? Between(-80, 80) : Any()),
                Word(small ? Between(-80, 80) : Any()),
                Word(small ? last_column % 64 : last_column),
                Word(small ? last_row % 64 : last_row),
                Word(Chance(80) ? Between(0, 7) : Any())};
      }
      default:
        // Functions without their own case get eight words, 70% of them near the screen range.
        for (int i = 0; i < 8; ++i) args.push_back(Word(Chance(70) ? Between(-60, 780) : Any()));
        return args;
    }
  }

  std::vector<Range> Owned() { return driver_testing::DriverOwnedMemory(driver()); }

  std::mt19937 random_{11};
  std::vector<std::uint8_t> program_ = std::vector<std::uint8_t>(256, kProgramCanary);
  std::vector<std::uint8_t> text_ = std::vector<std::uint8_t>(256);
  std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(16384);
};

TEST_P(RandomCalls, NothingIsWrittenOutsideWhatTheDriverOwns) {
  for (auto& byte : bits_) byte = static_cast<std::uint8_t>(Any());
  const std::vector<std::uint8_t> bits_before = bits_;
  OpenScreen();
  const std::uint8_t* memory = host::ArenaAddress(0, 0);
  std::vector<std::uint8_t> before(kMemoryBytes);
  std::vector<std::uint8_t> after(kMemoryBytes);
  // Linear address of the card's segment, where segment * 16 is its first byte.
  const std::size_t card = std::size_t{geometry().segment} * 16;
  // Opening and closing switch modes: the card's page, and the colour text
  // page that mode 3 clears, may change in full.
  const Range pages[] = {{card, card + 0x8000}, {0xB8000, 0xB8000 + 4000}};

  for (int call = 0; call < 4000; ++call) {
    // Any number from 1 to 50 is cast to a function, not only the ones with cases above.
    auto function = static_cast<DriverFunction>(Between(1, 50));
    // Most closes become SetColor, so the driver stays open for more of the run.
    if (function == DriverFunction::kCloseGraphics && Chance(70)) {
      function = DriverFunction::kSetColor;
    }
    if (!driver().open && Chance(30)) function = DriverFunction::kOpenGraphics;
    std::vector<DriverArg> args = Arguments(function);
    std::size_t count = args.size();
    // In 3% of calls the dispatcher is given fewer arguments than were built.
    if (Chance(3) && count > 0)
      count = static_cast<std::size_t>(Between(0, static_cast<int>(count) - 1));
    host::CopyArenaBytes(memory, before);
    // Taken before the call; it is merged below with the blocks owned after the call, so memory a
    // call takes or gives up counts as the driver's.
    std::vector<Range> owned = Owned();

    drivers::Dispatch(driver(), static_cast<std::uint16_t>(function), args.data(), count);
    // A timer tick between calls lets tick-driven code run while the driver is in any state.
    if (Chance(10)) host::DeliverTicks(1);

    SCOPED_TRACE(testing::Message()
                 << "call " << call << ", function " << static_cast<int>(function));
    const std::vector<Range> owned_after = Owned();
    owned.insert(owned.end(), owned_after.begin(), owned_after.end());
    const bool switches =
        function == DriverFunction::kOpenGraphics || function == DriverFunction::kCloseGraphics;
    host::CopyArenaBytes(memory, after);
    if (after != before) {
      for (std::size_t i = 0; i < kMemoryBytes; ++i) {
        if (after[i] == before[i]) continue;
        // A changed byte of the card is allowed only where the screen shows it, following the bank
        // layout of Displayed.
        const bool shown = i >= card && i < card + 0x8000 &&
                           geometry().Displayed(static_cast<std::uint32_t>(i - card));
        const bool allowed =
            shown ||
            std::any_of(owned.begin(), owned.end(), [i](const Range& r) { return r.Holds(i); }) ||
            (switches && std::any_of(std::begin(pages), std::end(pages),
                                     [i](const Range& r) { return r.Holds(i); }));
        ASSERT_TRUE(allowed) << "memory written at linear address " << i;
      }
    }
    ASSERT_TRUE(ProgramCanariesIntact());
    // The bitmap may only be read; a write into `bits_` fails here.
    ASSERT_EQ(bits_, bits_before);
  }
  // Closing at the end must bring back text mode 3, the mode BootMachine selected.
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(host::GetVideoMode(), 3);
}

// Runs every test once per card and names each run with CardName.
INSTANTIATE_TEST_SUITE_P(Cards, RandomCalls, ::testing::Values(Card::kHercules, Card::kAtt6300),
                         CardName);

}  // namespace
}  // namespace monochrome_testing
