// The emulated EGA as a driver programs it: ports, latches, write modes,
// read map, mode 10h and its palette, and the picture.
#include <gtest/gtest.h>

#include <array>

#include "host/ega/ega_adapter.h"
#include "host/video_output.h"
#include "tests/support/driver_fixture.h"

namespace {

using host::ega::EgaAdapter;
using host::ega::TheEgaAdapter;

// Sequencer index port. The data register is at the next port, as Out assumes.
constexpr std::uint16_t kSequencer = 0x3C4;
// Graphics controller index port, which also takes its data at the next port.
constexpr std::uint16_t kGraphics = 0x3CE;

class EgaEmulation : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_testing::BootMachine();
    // Every test starts in mode 10h, 640 × 350 with 16 colours.
    ASSERT_TRUE(host::SetVideoMode(0x10));
  }
  EgaAdapter& ega() { return TheEgaAdapter(); }
  const host::AdapterBus& bus() { return host::EgaAdapterBus(); }
  // Selects register `index` on the controller at `port`, then writes `value` to its data port.
  void Out(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
    bus().port_out(bus().context, port, index);
    bus().port_out(bus().context, static_cast<std::uint16_t>(port + 1), value);
  }
  // Writes plane bytes directly, bypassing latches, map mask and write mode, so each case starts
  // from a known state.
  void SetPlanes(std::uint16_t offset, std::array<std::uint8_t, 4> values) {
    for (int plane = 0; plane < 4; ++plane) {
      ega().memory().SetPlaneByte(plane, offset, values[static_cast<std::size_t>(plane)]);
    }
  }
  std::array<std::uint8_t, 4> Planes(std::uint16_t offset) {
    std::array<std::uint8_t, 4> values{};
    for (int plane = 0; plane < 4; ++plane) {
      values[static_cast<std::size_t>(plane)] = ega().memory().PlaneByte(plane, offset);
    }
    return values;
  }
};

struct WriteCase {
  const char* name;
  std::uint8_t map_mask;
  // Bits 3-4 of the data rotate register pick the function: 0x08 AND, 0x10 OR, 0x18 XOR, and 0
  // replaces.
  std::uint8_t function;  // data rotate register value
  std::uint8_t bit_mask;
  std::uint8_t value;
  std::array<std::uint8_t, 4> expected;
};

// The byte at offset 100 holds 11h, 22h, 44h, 88h in planes 0-3; the
// driver reads it (latches) and writes `value`.
const WriteCase kWriteCases[] = {
    {"replace", 0x0F, 0x00, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
    {"and", 0x0F, 0x08, 0xFF, 0x33, {0x11, 0x22, 0x00, 0x00}},
    {"or", 0x0F, 0x10, 0xFF, 0x0F, {0x1F, 0x2F, 0x4F, 0x8F}},
    {"xor", 0x0F, 0x18, 0xFF, 0xF0, {0xE1, 0xD2, 0xB4, 0x78}},
    {"or into planes 0 and 2 only", 0x05, 0x10, 0xFF, 0x0F, {0x1F, 0x22, 0x4F, 0x88}},
    {"xor into plane 3 only", 0x08, 0x18, 0xFF, 0xFF, {0x11, 0x22, 0x44, 0x77}},
    {"bit mask keeps the latch", 0x0F, 0x00, 0xF0, 0xFF, {0xF1, 0xF2, 0xF4, 0xF8}},
};

TEST_F(EgaEmulation, WriteModeZeroCombinesDataWithTheLatches) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    SetPlanes(100, {0x11, 0x22, 0x44, 0x88});
    SetPlanes(101, {0xA1, 0xA2, 0xA3, 0xA4});
    // Sequencer register 2 is the map mask. Graphics registers 3, 8 and 5 are the data rotate, the
    // bit mask and the mode, where 0 means write mode 0.
    Out(kSequencer, 2, c.map_mask);
    Out(kGraphics, 3, c.function);
    Out(kGraphics, 8, c.bit_mask);
    Out(kGraphics, 5, 0);
    // read_write reads offset 100 first, loading the latches, then writes `value` there.
    bus().read_write(bus().context, 100, c.value);
    EXPECT_EQ(Planes(100), c.expected);
    // Offset 101 must keep its bytes: the write touches only its own offset.
    EXPECT_EQ(Planes(101), (std::array<std::uint8_t, 4>{0xA1, 0xA2, 0xA3, 0xA4}));
  }
}

TEST_F(EgaEmulation, AStoreWithoutARereadUsesTheLatchesOfTheLastRead) {
  SetPlanes(10, {0xF0, 0x0F, 0xFF, 0x00});
  SetPlanes(20, {0x00, 0x00, 0x00, 0x00});
  Out(kSequencer, 2, 0x0F);
  Out(kGraphics, 3, 0x10);  // OR
  bus().read(bus().context, 10);
  // This write is ORed with the latches loaded from offset 10, not with offset 20's zeros. For
  // example, plane 0 gives 0xF0 | 0x01 = 0xF1.
  bus().write(bus().context, 20, 0x01);
  EXPECT_EQ(Planes(20), (std::array<std::uint8_t, 4>{0xF1, 0x0F, 0xFF, 0x01}));
}

TEST_F(EgaEmulation, WriteModeOneCopiesAllFourPlanesThroughTheLatches) {
  for (std::uint16_t i = 0; i < 3; ++i) {
    SetPlanes(static_cast<std::uint16_t>(200 + i),
              {static_cast<std::uint8_t>(0x10 + i), static_cast<std::uint8_t>(0x20 + i),
               static_cast<std::uint8_t>(0x40 + i), static_cast<std::uint8_t>(0x80 + i)});
  }
  Out(kSequencer, 2, 0x0F);
  // In write mode 1 each plane receives its latch byte and the CPU data is ignored. A copy
  // therefore moves all four planes at once.
  Out(kGraphics, 5, 1);
  bus().copy(bus().context, 0x7000, 200, 3);
  for (std::uint16_t i = 0; i < 3; ++i) EXPECT_EQ(Planes(0x7000 + i), Planes(200 + i));
  // Only 3 bytes were copied, so 0x7003 stays zero.
  EXPECT_EQ(Planes(0x7003), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  // With the map mask on planes 1 and 3 only, the others keep their bytes.
  SetPlanes(0x7100, {0xEE, 0xEE, 0xEE, 0xEE});
  // Mask 0x0A enables planes 1 and 3 only.
  Out(kSequencer, 2, 0x0A);
  bus().copy(bus().context, 0x7100, 200, 1);
  EXPECT_EQ(Planes(0x7100), (std::array<std::uint8_t, 4>{0xEE, 0x20, 0xEE, 0x80}));
}

TEST_F(EgaEmulation, ReadMapSelectChoosesThePlaneAReadReturns) {
  SetPlanes(5, {0x01, 0x02, 0x04, 0x08});
  for (std::uint8_t plane = 0; plane < 4; ++plane) {
    // Graphics register 4 is the read map select. Both read and read_bytes must return the
    // selected plane.
    Out(kGraphics, 4, plane);
    EXPECT_EQ(bus().read(bus().context, 5), 1 << plane);
    std::uint8_t bytes[2] = {};
    bus().read_bytes(bus().context, 5, bytes, 2);
    EXPECT_EQ(bytes[0], 1 << plane);
  }
}

TEST_F(EgaEmulation, RunsWrapAtTheEndOfTheSegment) {
  Out(kSequencer, 2, 0x0F);
  Out(kGraphics, 3, 0x00);
  // A run of 4 from 0xFFFE wraps to offsets 0 and 1 within the 64 KiB segment. The neighbours on
  // either side, 0x0002 and 0xFFFD, stay zero.
  bus().read_write_run(bus().context, 0xFFFE, 0x5A, 4);
  for (const int offset : {0xFFFE, 0xFFFF, 0x0000, 0x0001}) {
    EXPECT_EQ(Planes(static_cast<std::uint16_t>(offset)),
              (std::array<std::uint8_t, 4>{0x5A, 0x5A, 0x5A, 0x5A}))
        << offset;
  }
  EXPECT_EQ(Planes(0x0002), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Planes(0xFFFD), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(EgaEmulation, Mode10hClearsMemoryAndShowsTheSixteenColours) {
  SetPlanes(0, {0xFF, 0xFF, 0xFF, 0xFF});
  // Setting the mode again clears plane memory.
  ASSERT_TRUE(host::SetVideoMode(0x10));
  EXPECT_EQ(Planes(0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  // Pixel value v at x = 8v: plane p holds bit p of v.
  for (int value = 0; value < 16; ++value) {
    for (int plane = 0; plane < 4; ++plane) {
      if ((value >> plane) & 1)
        ega().memory().SetPlaneByte(plane, static_cast<std::uint16_t>(value), 0xFF);
    }
  }
  const host::Frame frame = host::RenderCurrentFrame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  const std::array<std::uint32_t, 16> kColours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int value = 0; value < 16; ++value) {
    // Pixel x = 8v + 3 lies inside byte v, where the loop above set the bit planes of value v.
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(8 * value + 3)],
              kColours[static_cast<std::size_t>(value)])
        << "pixel value " << value;
  }
  EXPECT_EQ(frame.pixels[640 * 349 + 639], 0x000000u);
}

TEST_F(EgaEmulation, ThePaletteIsWrittenThroughTheAttributeController) {
  ega().memory().SetPlaneByte(0, 0, 0x80);  // pixel (0, 0) has value 1
  const std::uint64_t before = host::CurrentGeneration();
  // Reading the input status port makes the next write to 0x3C0 an index. Then index 1 takes value
  // 0x3F, the 6-bit colour with every bit set.
  bus().port_in(bus().context, EgaAdapter::kInputStatusPort);  // index expected next
  bus().port_out(bus().context, 0x3C0, 0x01);
  bus().port_out(bus().context, 0x3C0, 0x3F);
  // The generation counter moves when the palette changes.
  EXPECT_NE(host::CurrentGeneration(), before);
  EXPECT_EQ(host::RenderCurrentFrame().pixels[0], 0xFFFFFFu);
  // Setting the mode again brings the default palette back.
  ASSERT_TRUE(host::SetVideoMode(0x10));
  ega().memory().SetPlaneByte(0, 0, 0x80);
  // After the mode is set again, value 1 shows as the default blue.
  EXPECT_EQ(host::RenderCurrentFrame().pixels[0], 0x0000AAu);
}

TEST_F(EgaEmulation, EveryMemoryWriteChangesTheGeneration) {
  std::uint64_t generation = host::CurrentGeneration();
  const auto changed = [&] {
    const std::uint64_t now = host::CurrentGeneration();
    const bool result = now != generation;
    generation = now;
    return result;
  };
  bus().write(bus().context, 1, 1);
  EXPECT_TRUE(changed());
  bus().read_write_run(bus().context, 1, 1, 5);
  EXPECT_TRUE(changed());
  bus().copy(bus().context, 9, 1, 2);
  EXPECT_TRUE(changed());
  // A read alone leaves memory unchanged, so it must not move the generation.
  bus().read(bus().context, 1);
  EXPECT_FALSE(changed());
}

}  // namespace
