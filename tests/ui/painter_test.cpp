// The painter: every typed method reaches the driver in its slot as the
// function's number with its words and pointers in push order; colour roles
// go through the installation's table; the work buffer and screen rows
// always come from the screen driver and function 36 always goes to the
// hardcopy slot.
#include "ui/painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/interaction.h"

namespace {

using drivers::DriverFunction;

// One argument as the driver saw it: a word, or a pointer.
struct Arg {
  // Only the member that matches is_pointer is set; the other keeps its default, so the defaulted
  // equality compares the whole record.
  bool is_pointer = false;
  std::uint16_t word = 0;
  const void* pointer = nullptr;
  bool operator==(const Arg&) const = default;
};
// W and P build the expected arguments with the unused field left zero, so an Arg equals one built
// by Args only when the kind also matches.
Arg W(std::uint16_t word) { return {false, word, nullptr}; }
Arg P(const void* pointer) { return {true, 0, pointer}; }

// One driver call, with the argument array copied into the vector at the moment of the call.
struct Received {
  char slot;  // 'S' screen, 'H' hardcopy
  std::uint16_t function;
  std::vector<drivers::DriverArg> args;
  std::string counted;  // the counted text behind the first argument of text functions
};

// Filled by Record in call order and cleared in SetUp and before each case, so a test can demand
// exactly one call.
std::vector<Received> g_received;
// Each slot returns a different AX, so a test can tell which driver produced a returned value.
constexpr std::uint16_t kScreenAx = 0x5A5A;
constexpr std::uint16_t kHardcopyAx = 0x4848;
// Its address is returned with every result, so GetWorkBuffer's address can be checked against it.
std::uint8_t g_work_buffer[4];

// For these four functions, argument 0 points at a counted string, which Record must read to
// capture the text.
bool IsText(std::uint16_t function) {
  switch (static_cast<DriverFunction>(function)) {
    case DriverFunction::kDrawText:
    case DriverFunction::kDrawTextRel:
    case DriverFunction::kDrawStrokeText:
    case DriverFunction::kDrawStrokeTextRel:
      return true;
    default:
      return false;
  }
}

drivers::DriverResult Record(char slot, std::uint16_t function, const drivers::DriverArg* args,
                             std::size_t count) {
  Received received{slot, function, {args, args + count}, {}};
  // The count > 0 test keeps a call without arguments from being read. The copy includes the count
  // byte itself, bytes[0] + 1 bytes in all: "Yes" is kept as 03 'Y' 'e' 's', four bytes, and an
  // empty text as a single zero byte.
  if (IsText(function) && count > 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(args[0].pointer);
    received.counted.assign(reinterpret_cast<const char*>(bytes), bytes[0] + 1u);
  }
  g_received.push_back(received);
  // AX depends on the slot, while the address is always the work buffer's.
  return {slot == 'S' ? kScreenAx : kHardcopyAx, g_work_buffer};
}

// Screen and Hardcopy are the two dispatchers installed in SetUp; the slot letter they pass to
// Record shows where each call landed.
drivers::DriverResult Screen(std::uint16_t f, const drivers::DriverArg* a, std::size_t n) {
  return Record('S', f, a, n);
}
drivers::DriverResult Hardcopy(std::uint16_t f, const drivers::DriverArg* a, std::size_t n) {
  return Record('H', f, a, n);
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    // Interaction state is reset first and the slots are emptied next, so nothing from an earlier
    // test survives before both recorders are installed.
    ui::ResetInteraction(ui::InteractionProfile{});
    ui::Drivers() = ui::DriverSlots{};
    ui::Drivers().ScreenDriver = Screen;
    ui::Drivers().HardcopySlot = Hardcopy;
    // Makes the screen the current slot, which SlotsRouteAsTheyDid relies on for its first
    // DrawLine.
    ui::SelectScreenDriver();
  }
  // Empties the slots so no later test calls these recording functions.
  void TearDown() override { ui::Drivers() = ui::DriverSlots{}; }

  // The arguments of the one call made, as the driver read them: pointers
  // where `pointers` says so, words elsewhere.
  static std::vector<Arg> Args(const Received& call, const std::vector<bool>& pointers) {
    std::vector<Arg> args;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      // The expected pattern decides how each argument is read. Positions past the pattern are
      // read as words, so an extra argument still makes the comparison fail.
      const bool pointer = i < pointers.size() && pointers[i];
      args.push_back(pointer ? P(call.args[i].pointer) : W(call.args[i].word));
    }
    return args;
  }
};

// Each case makes one painter call and expects exactly one driver call, with that function number
// and those arguments in order.
TEST_F(PainterTest, EveryMethodPushesItsFunctionsArgumentsInOrder) {
  // Locals whose addresses are passed, so pointer arguments can be compared by identity with what
  // the driver received.
  std::uint16_t segment = 0, max_x = 0, max_y = 0;
  std::uint8_t status = 0;
  // Two distinct bytes whose address DrawBitmap must pass through unchanged as its first argument.
  const std::uint8_t bits[2] = {0xF0, 0x0F};
  drivers::RowImageRecord rows{};
  const ui::Painter painter = ui::CurrentPainter();
  struct Case {
    const char* name;
    std::function<void()> call;
    DriverFunction function;
    std::vector<Arg> args;
  };
  // Distinct values in every position, negative ones as their 16-bit words.
  const Case cases[] = {
      {"OpenGraphics",
       [&] { painter.OpenGraphics(&segment, 20, &status); },
       DriverFunction::kOpenGraphics,
       {P(&segment), W(20), P(&status)}},
      {"CloseGraphics", [&] { painter.CloseGraphics(); }, DriverFunction::kCloseGraphics, {}},
      {"ShowDriverBanner",
       [&] { painter.ShowDriverBanner(); },
       DriverFunction::kShowDriverBanner,
       {}},
      {"GetScreenExtent",
       [&] { painter.GetScreenExtent(&max_x, &max_y); },
       DriverFunction::kGetScreenExtent,
       {P(&max_x), P(&max_y)}},
      {"SetViewportOrigin",
       [&] { painter.SetViewportOrigin(10, -20); },
       DriverFunction::kSetViewportOrigin,
       {W(10), W(0xFFEC)}},
      {"SetWindow",
       [&] { painter.SetWindow(1, 2, 639, 349); },
       DriverFunction::kSetWindow,
       {W(1), W(2), W(639), W(349)}},
      {"ClearRect",
       [&] { painter.ClearRect(3, 4, 0x3FFF, 5); },
       DriverFunction::kClearRect,
       {W(3), W(4), W(0x3FFF), W(5)}},
      {"InvertRect",
       [&] { painter.InvertRect(4, 16, 29, 25); },
       DriverFunction::kInvertRect,
       {W(4), W(16), W(29), W(25)}},
      {"SaveScreenRegion",
       [&] { painter.SaveScreenRegion(0, 9, 38, 39); },
       DriverFunction::kSaveScreenRegion,
       {W(0), W(9), W(38), W(39)}},
      {"RestoreScreenRegion",
       [&] { painter.RestoreScreenRegion(); },
       DriverFunction::kRestoreScreenRegion,
       {}},
      {"SaveDrawState", [&] { painter.SaveDrawState(); }, DriverFunction::kSaveDrawState, {}},
      {"RestoreDrawState",
       [&] { painter.RestoreDrawState(); },
       DriverFunction::kRestoreDrawState,
       {}},
      {"DrawGridAt",
       [&] { painter.DrawGridAt(10, -3, 7); },
       DriverFunction::kDrawGridAt,
       {W(10), W(0xFFFD), W(7)}},
      {"Reserved13", [&] { painter.Reserved13(); }, DriverFunction::kReserved13, {}},
      {"ShowCursor on",
       [&] { painter.ShowCursor(true, 300, -2); },
       DriverFunction::kShowCursor,
       {W(1), W(300), W(0xFFFE)}},
      {"ShowCursor off",
       [&] { painter.ShowCursor(false, 0, 0); },
       DriverFunction::kShowCursor,
       {W(0), W(0), W(0)}},
      {"SetScale", [&] { painter.SetScale(20); }, DriverFunction::kSetScale, {W(20)}},
      {"GetScale", [&] { painter.GetScale(); }, DriverFunction::kGetScale, {}},
      {"SetColourValue",
       [&] { painter.SetColourValue(0x8F); },
       DriverFunction::kSetColor,
       {W(0x8F)}},
      {"GetColour", [&] { painter.GetColour(); }, DriverFunction::kGetColor, {}},
      {"MoveTo", [&] { painter.MoveTo(-1, 300); }, DriverFunction::kMoveTo, {W(0xFFFF), W(300)}},
      {"MoveRel", [&] { painter.MoveRel(4, 1); }, DriverFunction::kMoveRel, {W(4), W(1)}},
      {"DrawLine",
       [&] { painter.DrawLine(1, 2, 3, 4); },
       DriverFunction::kDrawLine,
       {W(1), W(2), W(3), W(4)}},
      {"DrawLineRel",
       [&] { painter.DrawLineRel(-5, 6); },
       DriverFunction::kDrawLineRel,
       {W(0xFFFB), W(6)}},
      {"DrawBus",
       [&] { painter.DrawBus(5, 6, 7, 8); },
       DriverFunction::kDrawBus,
       {W(5), W(6), W(7), W(8)}},
      {"DrawBusRel",
       [&] { painter.DrawBusRel(0, -22); },
       DriverFunction::kDrawBusRel,
       {W(0), W(0xFFEA)}},
      {"DrawGrid", [&] { painter.DrawGrid(200); }, DriverFunction::kDrawGrid, {W(200)}},
      {"DrawBitmap",
       [&] { painter.DrawBitmap(bits, 2, 1, -7, 8, 7, 1, 3); },
       DriverFunction::kDrawBitmap,
       {P(bits), W(2), W(1), W(0xFFF9), W(8), W(7), W(1), W(3)}},
      {"ReadScreenRows",
       [&] { painter.ReadScreenRows(12, 34, &rows); },
       DriverFunction::kReadScreenRows,
       {W(12), W(34), P(&rows)}},
      {"GetWorkBuffer", [&] { painter.GetWorkBuffer(); }, DriverFunction::kGetWorkBuffer, {}},
      {"SetTimer", [&] { painter.SetTimer(540); }, DriverFunction::kSetTimer, {W(540)}},
      {"GetTimer", [&] { painter.GetTimer(); }, DriverFunction::kGetTimer, {}},
      {"SetHighlightMode",
       [&] { painter.SetHighlightMode(); },
       DriverFunction::kSetHighlightMode,
       {}},
      {"SetXorMode", [&] { painter.SetXorMode(); }, DriverFunction::kSetXorMode, {}},
      {"SetNormalMode", [&] { painter.SetNormalMode(); }, DriverFunction::kSetNormalMode, {}},
      {"DrawDashedLineRel",
       [&] { painter.DrawDashedLineRel(9, -9); },
       DriverFunction::kDrawDashedLineRel,
       {W(9), W(0xFFF7)}},
      {"DrawDashedLine",
       [&] { painter.DrawDashedLine(11, 12, 13, 14); },
       DriverFunction::kDrawDashedLine,
       {W(11), W(12), W(13), W(14)}},
      {"DrawEllipseRel",
       [&] { painter.DrawEllipseRel(1, 2, 3, 4, 1); },
       DriverFunction::kDrawEllipseRel,
       {W(1), W(2), W(3), W(4), W(1)}},
      {"DrawEllipse",
       [&] { painter.DrawEllipse(100, 200, 30, 40, 0); },
       DriverFunction::kDrawEllipse,
       {W(100), W(200), W(30), W(40), W(0)}},
      {"DrawWideLineRel",
       [&] { painter.DrawWideLineRel(-1, 2, 3, 2); },
       DriverFunction::kDrawWideLineRel,
       {W(0xFFFF), W(2), W(3), W(2)}},
      {"DrawWideLine",
       [&] { painter.DrawWideLine(1, 2, 3, 4, 5, 1); },
       DriverFunction::kDrawWideLine,
       {W(1), W(2), W(3), W(4), W(5), W(1)}},
      {"FillRect",
       [&] { painter.FillRect(6, 7, 8, 9); },
       DriverFunction::kFillRect,
       {W(6), W(7), W(8), W(9)}},
  };
  // Clearing per case lets the size check count only this method's calls.
  for (const Case& c : cases) {
    g_received.clear();
    c.call();
    ASSERT_EQ(g_received.size(), 1u) << c.name;
    EXPECT_EQ(g_received[0].function, static_cast<std::uint16_t>(c.function)) << c.name;
    std::vector<bool> pointers;
    // The kinds are taken from the expected list itself, so the same Args helper serves every
    // case.
    for (const Arg& arg : c.args) pointers.push_back(arg.is_pointer);
    EXPECT_EQ(Args(g_received[0], pointers), c.args) << c.name;
  }
}

// Text methods send a pointer to a counted string and then their words. The count byte is the
// text's length, capped at 255.
TEST_F(PainterTest, TextsArriveCountedWithTheirPlace) {
  const ui::Painter painter = ui::CurrentPainter();
  struct Case {
    const char* name;
    std::function<void()> call;
    DriverFunction function;
    std::string counted;
    std::vector<std::uint16_t> words;  // after the text pointer
  };
  // 300 characters is more than a count byte can hold; only the first 255 arrive, with FFh as the
  // count.
  const std::string long_text(300, 'x');
  const Case cases[] = {
      {"DrawText",
       [&] { painter.DrawText("Yes", 0, 7); },
       DriverFunction::kDrawText,
       std::string("\x03Yes"),
       {0, 7}},
      {"DrawTextRel",
       [&] { painter.DrawTextRel("No", 0, 10); },
       DriverFunction::kDrawTextRel,
       std::string("\x02No"),
       {0, 10}},
      {"DrawStrokeText",
       [&] { painter.DrawStrokeText("REV", -4, 30, 2); },
       DriverFunction::kDrawStrokeText,
       std::string("\x03REV"),
       {0xFFFC, 30, 2}},
      {"DrawStrokeTextRel",
       [&] { painter.DrawStrokeTextRel("A", 8, 0, -1); },
       DriverFunction::kDrawStrokeTextRel,
       std::string("\x01"
                   "A"),
       {8, 0, 0xFFFF}},
      {"empty",
       [&] { painter.DrawText("", 5, 6); },
       DriverFunction::kDrawText,
       std::string(1, '\0'),
       {5, 6}},
      {"cut to 255",
       [&] { painter.DrawText(long_text, 1, 2); },
       DriverFunction::kDrawText,
       "\xFF" + std::string(255, 'x'),
       {1, 2}},
  };
  for (const Case& c : cases) {
    g_received.clear();
    c.call();
    ASSERT_EQ(g_received.size(), 1u) << c.name;
    const Received& call = g_received[0];
    EXPECT_EQ(call.function, static_cast<std::uint16_t>(c.function)) << c.name;
    EXPECT_EQ(call.counted, c.counted) << c.name;
    std::vector<std::uint16_t> words;
    // Starts at 1 to skip the text pointer. The words that follow are compared with negatives as
    // 16-bit words, e.g. -4 as FFFCh.
    for (std::size_t i = 1; i < call.args.size(); ++i) words.push_back(call.args[i].word);
    EXPECT_EQ(words, c.words) << c.name;
  }
}

// SetColour turns a role into a table slot and sends that slot's byte through SetColor.
TEST_F(PainterTest, ARoleTakesItsColourFromTheTable) {
  for (std::size_t slot = 0; slot < ui::kColourRoleCount; ++slot) {
    // Slot s holds 80h + 3s, so dividing each expected offset by 3 gives the slot a role reads:
    // kPartField1 at 80h + 15 reads slot 5, kWire at 80h + 39 slot 13, and kUnused31 at 80h + 93
    // slot 31.
    ui::Ui().ColourTable[slot] = static_cast<std::uint8_t>(0x80 + 3 * slot);  // all different
  }
  const ui::Painter painter = ui::CurrentPainter();
  const struct {
    ui::ColourRole role;
    std::uint16_t colour;
  } cases[] = {
      {ui::ColourRole::kPartBody, 0x80},
      {ui::ColourRole::kPartField1, 0x80 + 15},
      {ui::ColourRole::kWire, 0x80 + 39},
      {ui::ColourRole::kSheetBoxAndBorder, 0x80 + 54},
      {ui::ColourRole::kTitleBlockLines, 0x80 + 78},
      {ui::ColourRole::kTitleBlockTexts, 0x80 + 81},
      {ui::ColourRole::kPrompt, 0x80 + 84},
      {ui::ColourRole::kGridDots, 0x80 + 87},
      {ui::ColourRole::kUnused31, 0x80 + 93},
  };
  for (const auto& c : cases) {
    g_received.clear();
    painter.SetColour(c.role);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].function, static_cast<std::uint16_t>(DriverFunction::kSetColor));
    ASSERT_EQ(g_received[0].args.size(), 1u);
    EXPECT_EQ(g_received[0].args[0].word, c.colour) << static_cast<int>(c.role);
  }
  // A later change of the table is seen at once.
  ui::Ui().ColourTable[ui::ColourSlot(ui::ColourRole::kPrompt)] = 9;
  g_received.clear();
  // The painter was taken before the table changed, yet it sends 9, so SetColour reads the table
  // at the time of each call.
  painter.SetColour(ui::ColourRole::kPrompt);
  EXPECT_EQ(g_received.at(0).args.at(0).word, 9);
}

// Records one call per step and compares the slot and function of each. Drawing follows the
// current selection, the hardcopy painter always uses H, functions 29 and 30 always go to S, and
// function 36 always goes to H.
TEST_F(PainterTest, SlotsRouteAsTheyDid) {
  const ui::Painter current = ui::CurrentPainter();
  const ui::Painter hardcopy = ui::HardcopyPainter();
  drivers::RowImageRecord rows{};

  current.DrawLine(1, 1, 2, 2);   // the screen is current
  hardcopy.DrawLine(3, 3, 4, 4);  // the hardcopy painter, whatever is current
  current.Reserved36();           // function 36: the hardcopy slot
  // Must succeed, or the next DrawLine and GetTimer would still land on the screen slot.
  EXPECT_TRUE(ui::SelectHardcopyDriver());
  current.DrawLine(5, 5, 6, 6);  // the current painter follows the switch
  const drivers::DriverResult buffer = current.GetWorkBuffer();  // 29: the screen
  current.ReadScreenRows(0, 8, &rows);                           // 30: the screen
  hardcopy.GetWorkBuffer();                                      // even from the hardcopy painter
  // GetTimer goes to the current driver, now the hardcopy one, so the countdown returned is
  // kHardcopyAx, 4848h.
  const std::uint16_t countdown = current.GetTimer();
  ui::RestoreScreenDriver();  // CloseGraphics to the hardcopy slot, then the screen again
  current.SetNormalMode();

  // Ten entries, one per call above, with RestoreScreenDriver contributing the CloseGraphics sent
  // to H.
  const std::vector<std::pair<char, DriverFunction>> expected = {
      {'S', DriverFunction::kDrawLine},      {'H', DriverFunction::kDrawLine},
      {'H', DriverFunction::kReserved36},    {'H', DriverFunction::kDrawLine},
      {'S', DriverFunction::kGetWorkBuffer}, {'S', DriverFunction::kReadScreenRows},
      {'S', DriverFunction::kGetWorkBuffer}, {'H', DriverFunction::kGetTimer},
      {'H', DriverFunction::kCloseGraphics}, {'S', DriverFunction::kSetNormalMode},
  };
  std::vector<std::pair<char, DriverFunction>> seen;
  for (const Received& r : g_received)
    seen.emplace_back(r.slot, static_cast<DriverFunction>(r.function));
  EXPECT_EQ(seen, expected);
  // This AX shows the work buffer came from the screen driver even though hardcopy was current at
  // that moment.
  EXPECT_EQ(buffer.ax, kScreenAx);
  EXPECT_EQ(buffer.address, g_work_buffer);
  EXPECT_EQ(countdown, kHardcopyAx);  // the result is the called driver's AX
  // After RestoreScreenDriver, the screen is selected again.
  EXPECT_TRUE(ui::Drivers().ScreenSelected);
}

// Wrap16 keeps the low 16 bits as a signed value: 32768 becomes -32768, 65541 becomes 5, -32769
// becomes 32767, and 20 × 3300 = 66000 = 65536 + 464 becomes 464.
TEST_F(PainterTest, WiderNumbersWrapToSixteenBits) {
  const struct {
    std::int64_t value;
    std::int16_t wrapped;
  } cases[] = {
      {0, 0},      {-1, -1},       {32767, 32767},  {32768, -32768},
      {65535, -1}, {65536 + 5, 5}, {-32769, 32767}, {20 * 3300, 464},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::Wrap16(c.value), c.wrapped) << c.value;
}

}  // namespace
