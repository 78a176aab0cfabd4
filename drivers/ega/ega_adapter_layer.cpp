/*
 * Carries out, for the common DisplayDriver, each pixel-level job of a 640 by 350, 16-colour EGA
 * screen. Each operation wraps the host's adapter bus in a short-lived Adapter. It programs the
 * map mask, function select and mode registers, then writes bytes whose set bits are the pixels
 * the function changes; the read before each write loads the latches. Pen drawing reprograms the
 * pen before it writes. The cursor background and the saved region are copied through the latches
 * into plane memory past the displayed rows, and their sizes stay in EgaAdapterState from save to
 * restore.
 */
#include "drivers/ega/ega_adapter_layer.h"

#include <algorithm>
#include <array>

#include "drivers/common/arrow_cursor.h"
#include "drivers/common/bitmap_font.h"
#include "drivers/common/display_driver.h"
#include "drivers/common/line_raster.h"
#include "drivers/ega/ega_registers.h"
#include "drivers/ega/private/ega_state.h"

namespace drivers::ega {
namespace {

// The context must be the EgaAdapterState the driver was loaded with; every operation shares that
// one state through this cast.
EgaAdapterState& Ega(DisplayDriver& driver) {
  return *static_cast<EgaAdapterState*>(driver.adapter_context);
}

// The adapter as the driver programs it: its registers through the index
// and data ports, its memory through the bus.
class Adapter {
 public:
  // Holds a reference to the host's EGA bus, so an Adapter must not outlive the driver's services;
  // copies of it use the same bus.
  explicit Adapter(DisplayDriver& driver) : bus_(*driver.services.ega) {}

  // The values stay in the adapter's registers after the call, so every later write uses this map
  // mask, function and write mode until the next Program.
  void Program(std::uint8_t map_mask, std::uint8_t function, std::uint8_t write_mode) const {
    Out(kSequencerIndexPort, kMapMaskRegister);
    Out(kSequencerDataPort, map_mask);
    Out(kGraphicsIndexPort, kFunctionSelectRegister);
    Out(kGraphicsDataPort, function);
    Out(kGraphicsIndexPort, kModeRegister);
    Out(kGraphicsDataPort, write_mode);
  }
  // Chooses the plane that later reads return; in this layer only ReadRows sets it.
  void SelectReadMap(std::uint8_t plane) const {
    Out(kGraphicsIndexPort, kReadMapSelectRegister);
    Out(kGraphicsDataPort, plane);
  }

  // Reads the byte (loading the latches) and writes `bits`: the set bits
  // are the pixels the function changes.
  void Write(std::uint16_t offset, std::uint8_t bits) const {
    bus_.read_write(bus_.context, offset, bits);
  }
  void WriteRun(std::uint16_t offset, std::uint8_t bits, int count) const {
    bus_.read_write_run(bus_.context, offset, bits, static_cast<std::uint16_t>(count));
  }
  void WriteBytes(std::uint16_t offset, const std::uint8_t* bytes, int count) const {
    bus_.read_write_bytes(bus_.context, offset, bytes, static_cast<std::uint16_t>(count));
  }
  void Copy(std::uint16_t destination, std::uint16_t source, int count) const {
    bus_.copy(bus_.context, destination, source, static_cast<std::uint16_t>(count));
  }
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, int count) const {
    bus_.read_bytes(bus_.context, offset, destination, static_cast<std::uint16_t>(count));
  }

  // The bytes of columns x1..x2 of one row: the partial masks at the ends,
  // FFh between; `complement` writes every mask inverted (for AND).
  void WriteSpan(std::uint16_t row_offset, int x1, int x2, bool complement) const {
    const auto value = [complement](std::uint8_t mask) {
      return static_cast<std::uint8_t>(complement ? ~mask : mask);
    };
    // Example x1 = 3, x2 = 20: byte 0 gets 1Fh (columns 3-7), byte 1 is a run of FFh, byte 2 gets
    // F8h (columns 16-20).
    const int left_byte = x1 >> 3;
    const int right_byte = x2 >> 3;
    const auto left_mask = static_cast<std::uint8_t>(0xFF >> (x1 & 7));
    const auto right_mask = static_cast<std::uint8_t>(0xFF << (7 - (x2 & 7)));
    // When both ends fall in one byte the masks are ANDed, e.g. x1 = 3, x2 = 5 give 1Fh & FCh =
    // 1Ch.
    if (left_byte == right_byte) {
      Write(static_cast<std::uint16_t>(row_offset + left_byte), value(left_mask & right_mask));
      return;
    }
    // Whole end bytes join the run of full bytes.
    int first_full = left_byte + 1;
    int last_full = right_byte - 1;
    // When x1 is on a byte boundary its mask is FFh, so that byte joins the run instead of getting
    // its own write; the same holds when x2 & 7 is 7.
    if (left_mask == 0xFF) {
      first_full = left_byte;
    } else {
      Write(static_cast<std::uint16_t>(row_offset + left_byte), value(left_mask));
    }
    if (right_mask == 0xFF) last_full = right_byte;
    // Adjacent partial end bytes leave an empty run, which is skipped.
    if (first_full <= last_full) {
      WriteRun(static_cast<std::uint16_t>(row_offset + first_full), value(0xFF),
               last_full - first_full + 1);
    }
    if (right_mask != 0xFF) {
      Write(static_cast<std::uint16_t>(row_offset + right_byte), value(right_mask));
    }
  }

 private:
  void Out(std::uint16_t port, std::uint8_t value) const {
    bus_.port_out(bus_.context, port, value);
  }

  const host::AdapterBus& bus_;
};

// Sets the registers for drawing with the pen and the write function.
void ProgramPen(DisplayDriver& driver, const Adapter& adapter) {
  // Every write function other than XOR draws with OR.
  const std::uint8_t function =
      driver.write_function == WriteFunction::kXor ? kFunctionXor : kFunctionOr;
  adapter.Program(Ega(driver).pen_planes, function, kWriteMode0);
}

// Pen drawing reprograms on each call, because a rectangle clear or invert, the cursor and the
// region operations leave all planes programmed.
Adapter PenAdapter(DisplayDriver& driver) {
  const Adapter adapter(driver);
  ProgramPen(driver, adapter);
  return adapter;
}

// Example: pixel (13, 2) is at 2 * 80 + 1 = 161, and its bit is 80h >> 5 = 04h.
std::uint16_t PixelOffset(int x, int y) {
  return static_cast<std::uint16_t>(RowOffset(y) + (x >> 3));
}

std::uint8_t PixelBit(int x) { return static_cast<std::uint8_t>(0x80 >> (x & 7)); }

// Close restores the mode and page saved here. A host without get_display_page counts as page 0.
void Open(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint8_t* error_out) {
  EgaAdapterState& ega = Ega(driver);
  const HostServices& host = driver.services;
  ega.saved_mode = host.get_video_mode();
  ega.saved_page = host.get_display_page != nullptr ? host.get_display_page() : 0;
  host.set_video_mode(kGraphicsMode);  // clears video memory
  AllocateWorkBuffer(driver, buffer_segment_out, error_out);
}

// The page and text cursor are restored only when the host provides those services.
void Close(DisplayDriver& driver) {
  const EgaAdapterState& ega = Ega(driver);
  const HostServices& host = driver.services;
  host.set_video_mode(ega.saved_mode);
  if (host.select_display_page != nullptr) host.select_display_page(ega.saved_page);
  if (host.set_text_cursor != nullptr) host.set_text_cursor(ega.saved_page, 0, 0);
}

// Only the low four bits of the colour count. The table swaps 7 and 8, so the layer's colour map
// can stay the identity.
void SelectPen(DisplayDriver& driver, std::uint8_t drawn_color) {
  Ega(driver).pen_planes = kPlaneMaskOfColor[drawn_color & 0x0F];
}

void Plot(DisplayDriver& driver, int x, int y) {
  PenAdapter(driver).Write(PixelOffset(x, y), PixelBit(x));
}

void HorizontalRun(DisplayDriver& driver, int x1, int x2, int y) {
  PenAdapter(driver).WriteSpan(RowOffset(y), x1, x2, false);
}

void VerticalRun(DisplayDriver& driver, int x, int y1, int y2) {
  const Adapter adapter = PenAdapter(driver);
  for (int y = y1; y <= y2; ++y) adapter.Write(PixelOffset(x, y), PixelBit(x));
}

// RasterLine is given kMaxX and kMaxY and calls the lambda for each pixel it plots; each pixel is
// one read-modify-write of its byte.
void Line(DisplayDriver& driver, int x1, int y1, int x2, int y2, LinePattern pattern) {
  const Adapter adapter = PenAdapter(driver);
  RasterLine(x1, y1, x2, y2, pattern, kMaxX, kMaxY,
             [&adapter](int x, int y) { adapter.Write(PixelOffset(x, y), PixelBit(x)); });
}

// Fill draws into the pen's planes with its function. Clear ANDs all planes with the complemented
// masks, which turns the covered pixels to colour 0. Invert XORs all planes, which turns colour c
// into 15 - c.
void Rectangle(DisplayDriver& driver, int x1, int y1, int x2, int y2, RectOperation operation) {
  const Adapter adapter(driver);
  switch (operation) {
    case RectOperation::kFill:
      ProgramPen(driver, adapter);
      break;
    case RectOperation::kClear:
      adapter.Program(kAllPlanes, kFunctionAnd, kWriteMode0);
      break;
    case RectOperation::kInvert:
      adapter.Program(kAllPlanes, kFunctionXor, kWriteMode0);
      break;
  }
  const bool complement = operation == RectOperation::kClear;
  if (x1 == 0 && x2 == kMaxX) {
    // Whole rows lie one after another: one run writes them all.
    adapter.WriteRun(RowOffset(y1), complement ? 0x00 : 0xFF, (y2 - y1 + 1) * kBytesPerRow);
  } else {
    for (int y = y1; y <= y2; ++y) adapter.WriteSpan(RowOffset(y), x1, x2, complement);
  }
  // Clear and invert return the registers to all planes, OR and write mode 0; fill leaves the pen
  // programmed.
  if (operation != RectOperation::kFill) adapter.Program(kAllPlanes, kFunctionOr, kWriteMode0);
}

// Bitmap rows are shifted to the bit position of their first column: each
// screen byte takes the low bits of the previous source byte and the high
// bits of the current one, and one more byte after the last takes what is
// left. Only the rows and bytes on the screen are written.
void Bitmap(DisplayDriver& driver, int x, int y, const std::uint8_t* first, int rows, int bytes,
            int stride) {
  const Adapter adapter = PenAdapter(driver);
  // Example x = 19: shift 3 and first_column 2. A 2-byte row becomes 3 screen bytes, and the third
  // gets the low 3 bits of source byte 1.
  const int shift = x & 7;
  const int first_column = x >> 3;
  const int screen_bytes = bytes + (shift != 0 ? 1 : 0);
  // A bitmap that starts left of the screen skips its first -first_column screen bytes, and no row
  // goes past byte 79.
  const int first_byte = std::max(0, -first_column);
  const int last_byte = std::min(screen_bytes - 1, kBytesPerRow - 1 - first_column);
  // Rows above row 0 or below kMaxY are skipped in the same way.
  const int first_row = std::max(0, -y);
  const int last_row = std::min(rows - 1, kMaxY - y);
  if (first_byte > last_byte || first_row > last_row) return;
  std::array<std::uint8_t, kBytesPerRow> shifted{};
  for (int row = first_row; row <= last_row; ++row) {
    const std::uint8_t* source = first + static_cast<std::ptrdiff_t>(row) * stride;
    for (int j = first_byte; j <= last_byte; ++j) {
      if (shift == 0) {
        shifted[static_cast<std::size_t>(j - first_byte)] = source[j];
      } else {
        // Screen byte 0 takes zeros as its previous bits, and the extra last byte takes zeros as
        // its current bits.
        const unsigned previous = j > 0 ? source[j - 1] : 0u;
        const unsigned current = j < bytes ? source[j] : 0u;
        shifted[static_cast<std::size_t>(j - first_byte)] =
            static_cast<std::uint8_t>(((previous << 8 | current) >> shift) & 0xFF);
      }
    }
    // (y + row) * kBytesPerRow equals RowOffset(y + row).
    adapter.WriteBytes(
        static_cast<std::uint16_t>((y + row) * kBytesPerRow + first_column + first_byte),
        shifted.data(), last_byte - first_byte + 1);
  }
}

// One glyph byte (or its two shifted halves) on a row, the bytes off the
// screen left out.
void GlyphRow(const Adapter& adapter, int x, int y, std::uint8_t bits) {
  // A row off the screen is dropped whole; of the shifted halves, only those in byte columns 0-79
  // are written.
  if (y < 0 || y > kMaxY) return;
  const int column = x >> 3;
  const int shift = x & 7;
  const auto put = [&](int at, std::uint8_t value) {
    if (at >= 0 && at < kBytesPerRow) {
      adapter.Write(static_cast<std::uint16_t>(RowOffset(y) + at), value);
    }
  };
  if (shift == 0) {
    put(column, bits);
  } else {
    put(column, static_cast<std::uint8_t>(bits >> shift));
    // Example shift 3: the glyph's left five bits go into the low bits of the first byte and its
    // right three bits into the top of the next.
    put(column + 1, static_cast<std::uint8_t>(bits << (8 - shift)));
  }
}

void Glyph(DisplayDriver& driver, int x, int baseline, std::uint8_t character) {
  const Adapter adapter = PenAdapter(driver);
  const auto code = static_cast<std::uint8_t>(character & 0x7F);
  // Codes below kBitmapFontFirst have no bitmap, so they draw at most the overbar.
  if (code >= kBitmapFontFirst) {
    const BitmapGlyph& glyph = BitmapGlyphOf(code);
    // Glyph row 0 lies on the baseline and row 7 lies seven rows above it.
    for (int row = 0; row < 8; ++row) GlyphRow(adapter, x, baseline - row, glyph[row]);
  }
  // Bit 7 of the character asks for a full-cell bar two rows above glyph row 7.
  if (character & 0x80) GlyphRow(adapter, x, baseline - 9, 0xFF);  // the overbar
}

// Saves the background, then masks and draws. HideCursor copies the saved bytes back to
// cursor_offset, so shows and hides must alternate, or the cursor image is saved as background.
void ShowCursorAt(DisplayDriver& driver, int x, int y, int rows) {
  EgaAdapterState& ega = Ega(driver);
  const Adapter adapter(driver);
  const int shift = x & 7;
  ega.cursor_offset = PixelOffset(x, y);
  // A cursor off a byte boundary covers two bytes per row, e.g. x = 13 covers bytes 1 and 2.
  ega.cursor_bytes = shift == 0 ? 1 : 2;
  ega.cursor_rows = rows;
  const auto row_offset = [&ega](int row) {
    return static_cast<std::uint16_t>(ega.cursor_offset + row * kBytesPerRow);
  };
  // In write mode 1 each copied byte carries all four planes through the latches, so one Copy
  // keeps the full colour of eight pixels.
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode1);
  for (int row = 0; row < rows; ++row) {
    adapter.Copy(static_cast<std::uint16_t>(kCursorSaveOffset + row * ega.cursor_bytes),
                 row_offset(row), ega.cursor_bytes);
  }
  // The mask with 1s shifted in where the cursor does not reach, then the
  // image, into every plane.
  const auto draw = [&](const auto& shape, std::uint8_t function, bool fill_with_ones) {
    adapter.Program(kAllPlanes, function, kWriteMode0);
    for (int row = 0; row < rows; ++row) {
      const std::uint8_t bits = shape[static_cast<std::size_t>(row)];
      if (shift == 0) {
        adapter.Write(row_offset(row), bits);
        continue;
      }
      // Example shift 3: high_fill E0h keeps the three columns left of the cursor in the first
      // byte through the AND, and low_fill 1Fh keeps the five columns past it in the second byte.
      const auto high_fill = static_cast<std::uint8_t>(fill_with_ones ? 0xFF << (8 - shift) : 0);
      const auto low_fill = static_cast<std::uint8_t>(fill_with_ones ? 0xFF >> shift : 0);
      adapter.Write(row_offset(row), static_cast<std::uint8_t>((bits >> shift) | high_fill));
      adapter.Write(static_cast<std::uint16_t>(row_offset(row) + 1),
                    static_cast<std::uint8_t>((bits << (8 - shift)) | low_fill));
    }
  };
  // Zeros of the mask clear pixels to colour 0; then ones of the image set pixels to colour 15 in
  // all planes.
  draw(kArrowCursorMask, kFunctionAnd, true);
  draw(kArrowCursorImage, kFunctionOr, false);
}

void HideCursor(DisplayDriver& driver) {
  const EgaAdapterState& ega = Ega(driver);
  const Adapter adapter(driver);
  // Before any cursor is shown, cursor_rows is 0, so nothing is copied.
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode1);
  for (int row = 0; row < ega.cursor_rows; ++row) {
    adapter.Copy(static_cast<std::uint16_t>(ega.cursor_offset + row * kBytesPerRow),
                 static_cast<std::uint16_t>(kCursorSaveOffset + row * ega.cursor_bytes),
                 ega.cursor_bytes);
  }
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode0);
}

void SaveRegion(DisplayDriver& driver, int x1, int y1, int x2, int y2) {
  EgaAdapterState& ega = Ega(driver);
  const Adapter adapter(driver);
  ega.region_offset = PixelOffset(x1, y1);
  // Whole bytes are saved, e.g. x1 = 5, x2 = 20 give bytes 0 to 2, 3 bytes per row.
  ega.region_bytes = (x2 >> 3) - (x1 >> 3) + 1;
  ega.region_rows = y2 - y1 + 1;
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode1);
  // Rows are packed region_bytes apart. Only one region is held, so a second SaveRegion replaces
  // the first.
  for (int row = 0; row < ega.region_rows; ++row) {
    adapter.Copy(static_cast<std::uint16_t>(kRegionSaveOffset + row * ega.region_bytes),
                 static_cast<std::uint16_t>(ega.region_offset + row * kBytesPerRow),
                 ega.region_bytes);
  }
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode0);
}

void RestoreRegion(DisplayDriver& driver) {
  const EgaAdapterState& ega = Ega(driver);
  const Adapter adapter(driver);
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode1);
  for (int row = 0; row < ega.region_rows; ++row) {
    adapter.Copy(static_cast<std::uint16_t>(ega.region_offset + row * kBytesPerRow),
                 static_cast<std::uint16_t>(kRegionSaveOffset + row * ega.region_bytes),
                 ega.region_bytes);
  }
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode0);
}

// Each image byte is the OR of the four planes' bytes, read with the read
// map select at 3, 2, 1 and 0: set wherever the pixel is not colour 0.
void ReadRows(DisplayDriver& driver, int first_row, int row_count, std::uint8_t* image) {
  const Adapter adapter(driver);
  // Leaves the read map select at plane 0 when done.
  adapter.Program(kAllPlanes, kFunctionOr, kWriteMode0);
  std::array<std::uint8_t, kBytesPerRow> plane_row{};
  // The image must start zeroed, because plane bytes are ORed into it; it receives row_count rows
  // of 80 bytes.
  for (int row = 0; row < row_count; ++row) {
    std::uint8_t* out = image + static_cast<std::ptrdiff_t>(row) * kBytesPerRow;
    for (int plane = 3; plane >= 0; --plane) {
      adapter.SelectReadMap(static_cast<std::uint8_t>(plane));
      adapter.ReadBytes(RowOffset(first_row + row), plane_row.data(), kBytesPerRow);
      for (int i = 0; i < kBytesPerRow; ++i) out[i] |= plane_row[static_cast<std::size_t>(i)];
    }
  }
}

// Colours pass through unchanged here, because SelectPen applies the 7/8 swap.
constexpr ColorMap kIdentityColorMap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The entries must follow the field order of AdapterLayer.
const AdapterLayer kEgaLayer = {
    AdapterConstants{kMaxX, kMaxY, 640, kBytesPerRow, "Enhanced Graphics Adapter 640x350 16 color",
                     "   V3.01    2-JAN-88\r\n", kIdentityColorMap},
    Open,
    Close,
    SelectPen,
    Plot,
    HorizontalRun,
    VerticalRun,
    Line,
    Rectangle,
    Bitmap,
    Glyph,
    ShowCursorAt,
    HideCursor,
    SaveRegion,
    RestoreRegion,
    ReadRows,
};

}  // namespace

// Every EgaDriver shares this one constant table.
const AdapterLayer& EgaAdapterLayer() { return kEgaLayer; }

}  // namespace drivers::ega
