// The EGA graphics controller (ports 3CEh index, 3CFh data): how a CPU
// write is combined with the latches (function select, bit mask, write
// mode) and which plane a CPU read returns (read map select).
//
// Acted on: the function select (replace, AND, OR, XOR), the bit mask, write
// modes 0 and 1, and the read map select in read mode 0. Kept but not acted
// on: set/reset, enable set/reset, colour compare and don't-care, the rotate
// count, read mode 1, and write modes 2 and 3 (a write in those modes
// changes nothing). The drivers of this suite use only what is acted on.
#pragma once

#include <cstdint>

namespace host::ega {

// Bits 3-4 of the data rotate register.
enum class WriteFunction : std::uint8_t { kReplace = 0, kAnd = 1, kOr = 2, kXor = 3 };

struct GraphicsRegisters {
  std::uint8_t set_reset = 0;           // 0: plane values for set/reset (kept only)
  std::uint8_t enable_set_reset = 0;    // 1: planes taking set/reset (kept only)
  std::uint8_t color_compare = 0;       // 2: read mode 1 colour (kept only)
  std::uint8_t data_rotate = 0;         // 3: bits 0-2 rotate count (kept), bits 3-4 function
  std::uint8_t read_map_select = 0;     // 4: bits 0-1, the plane a read returns
  std::uint8_t mode = 0;                // 5: bits 0-1 write mode, bit 3 read mode
  std::uint8_t miscellaneous = 0x05;    // 6: memory map and graphics/text (kept only)
  std::uint8_t color_dont_care = 0x0F;  // 7: read mode 1 planes (kept only)
  std::uint8_t bit_mask = 0xFF;         // 8: bit set = that pixel takes the ALU result
};

// What a register write decodes to: everything the per-byte paths of video
// memory need, with no further decoding per byte.
struct WritePath {
  std::uint8_t write_mode = 0;                       // 0 or 1 act; 2 and 3 write nothing
  WriteFunction function = WriteFunction::kReplace;  // combines CPU data with the latches
  std::uint32_t bit_mask = 0xFFFFFFFF;               // the bit mask in each of the four bytes
  int read_plane_shift = 0;                          // 8 x the read map select
};

class GraphicsController {
 public:
  inline static constexpr std::uint16_t kIndexPort = 0x3CE;
  inline static constexpr std::uint16_t kDataPort = 0x3CF;
  inline static constexpr std::uint8_t kDataRotateIndex = 3;
  inline static constexpr std::uint8_t kReadMapSelectIndex = 4;
  inline static constexpr std::uint8_t kModeIndex = 5;
  inline static constexpr std::uint8_t kBitMaskIndex = 8;

  void WriteIndex(std::uint8_t index) { index_ = index; }
  void WriteData(std::uint8_t value);
  std::uint8_t ReadIndex() const { return index_; }
  std::uint8_t ReadData() const;

  const GraphicsRegisters& registers() const { return registers_; }
  const WritePath& path() const { return path_; }

  // The values the video BIOS programs for mode 10h.
  void ResetForMode10h();

 private:
  void Decode();

  std::uint8_t index_ = 0;
  GraphicsRegisters registers_;
  WritePath path_;
};

}  // namespace host::ega
