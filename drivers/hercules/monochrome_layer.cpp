#include "drivers/hercules/monochrome_layer.h"

#include <algorithm>
#include <array>

#include "drivers/common/arrow_cursor.h"
#include "drivers/common/bitmap_font.h"
#include "drivers/common/display_driver.h"
#include "drivers/common/line_raster.h"
#include "drivers/hercules/private/monochrome_state.h"

namespace drivers::hercules {
namespace {

// Wider than any row of either screen (90 bytes) with the extra byte a
// shifted bitmap row takes.
constexpr int kMaxRowBytes = 128;

MonochromeState& State(DisplayDriver& driver) {
  return *static_cast<MonochromeState*>(driver.adapter_context);
}

// How bits meet a screen byte: set (normal drawing), toggle (the XOR and
// highlight modes, InvertRect) or darken (ClearRect). The one place where
// the write function is applied.
enum class ByteOperation : std::uint8_t { kSet, kToggle, kDarken };

constexpr std::uint8_t Apply(ByteOperation operation, std::uint8_t screen, std::uint8_t bits) {
  switch (operation) {
    case ByteOperation::kSet:
      return static_cast<std::uint8_t>(screen | bits);
    case ByteOperation::kToggle:
      return static_cast<std::uint8_t>(screen ^ bits);
    case ByteOperation::kDarken:
      return static_cast<std::uint8_t>(screen & ~bits);
  }
  return screen;
}

// The drawing mode decides once per call, not per byte, what drawing does.
ByteOperation PenOperation(const DisplayDriver& driver) {
  return driver.write_function == WriteFunction::kXor ? ByteOperation::kToggle
                                                      : ByteOperation::kSet;
}

constexpr std::array<std::uint8_t, kMaxRowBytes> kAllOnes = [] {
  std::array<std::uint8_t, kMaxRowBytes> ones{};
  ones.fill(0xFF);
  return ones;
}();

// The card as the layer reaches it: loads and stores through its bus, rows
// from the RowOffsetTable and the bank steps. The card has no latches, so
// the bus's load-and-store forms are plain stores here.
class Card {
 public:
  explicit Card(DisplayDriver& driver) : layout_(*State(driver).layout), bus_(*State(driver).bus) {}

  const BankedLayout& layout() const { return layout_; }
  std::uint16_t Row(int y) const { return layout_.row_offsets[y]; }
  std::uint16_t Down(std::uint16_t offset) const { return RowDown(layout_, offset); }
  std::uint16_t Up(std::uint16_t offset) const { return RowUp(layout_, offset); }

  // One byte read and written: the set bits of `bits` are the pixels the
  // operation changes.
  void Change(std::uint16_t offset, std::uint8_t bits, ByteOperation operation) const {
    const std::uint8_t screen = bus_.read(bus_.context, offset);
    bus_.write(bus_.context, offset, Apply(operation, screen, bits));
  }
  // `count` consecutive bytes (at most kMaxRowBytes) read, combined and
  // written back.
  void ChangeBytes(std::uint16_t offset, const std::uint8_t* bits, int count,
                   ByteOperation operation) const {
    std::array<std::uint8_t, kMaxRowBytes> screen{};
    Load(offset, screen.data(), count);
    for (int i = 0; i < count; ++i) {
      screen[static_cast<std::size_t>(i)] =
          Apply(operation, screen[static_cast<std::size_t>(i)], bits[i]);
    }
    Store(offset, screen.data(), count);
  }
  // A string store of one value.
  void Fill(std::uint16_t offset, std::uint8_t value, int count) const {
    bus_.read_write_run(bus_.context, offset, value, static_cast<std::uint16_t>(count));
  }
  void Store(std::uint16_t offset, const std::uint8_t* bytes, int count) const {
    bus_.read_write_bytes(bus_.context, offset, bytes, static_cast<std::uint16_t>(count));
  }
  void Load(std::uint16_t offset, std::uint8_t* destination, int count) const {
    bus_.read_bytes(bus_.context, offset, destination, static_cast<std::uint16_t>(count));
  }

  // Columns x1..x2 of the row at `row_offset`: the partial masks at the
  // ends, whole bytes between (stored outright where the operation does not
  // depend on what is there).
  void Span(std::uint16_t row_offset, int x1, int x2, ByteOperation operation) const {
    const int left_byte = x1 >> 3;
    const int right_byte = x2 >> 3;
    const auto left_mask = static_cast<std::uint8_t>(0xFF >> (x1 & 7));
    const auto right_mask = static_cast<std::uint8_t>(0xFF << (7 - (x2 & 7)));
    const auto at = [row_offset](int byte) {
      return static_cast<std::uint16_t>(row_offset + byte);
    };
    if (left_byte == right_byte) {
      Change(at(left_byte), static_cast<std::uint8_t>(left_mask & right_mask), operation);
      return;
    }
    Change(at(left_byte), left_mask, operation);
    const int full = right_byte - left_byte - 1;
    if (full > 0) {
      switch (operation) {
        case ByteOperation::kSet:
          Fill(at(left_byte + 1), 0xFF, full);
          break;
        case ByteOperation::kDarken:
          Fill(at(left_byte + 1), 0x00, full);
          break;
        case ByteOperation::kToggle:
          ChangeBytes(at(left_byte + 1), kAllOnes.data(), full, operation);
          break;
      }
    }
    Change(at(right_byte), right_mask, operation);
  }

 private:
  const BankedLayout& layout_;
  const host::AdapterBus& bus_;
};

std::uint8_t PixelBit(int x) { return static_cast<std::uint8_t>(0x80 >> (x & 7)); }

void SelectPen(DisplayDriver&, std::uint8_t) {}  // the colour reaches no pixel

void Plot(DisplayDriver& driver, int x, int y) {
  const Card card(driver);
  card.Change(static_cast<std::uint16_t>(card.Row(y) + (x >> 3)), PixelBit(x),
              PenOperation(driver));
}

void HorizontalRun(DisplayDriver& driver, int x1, int x2, int y) {
  const Card card(driver);
  card.Span(card.Row(y), x1, x2, PenOperation(driver));
}

void VerticalRun(DisplayDriver& driver, int x, int y1, int y2) {
  const Card card(driver);
  const ByteOperation operation = PenOperation(driver);
  auto offset = static_cast<std::uint16_t>(card.Row(y1) + (x >> 3));
  for (int y = y1; y <= y2; ++y) {
    card.Change(offset, PixelBit(x), operation);
    offset = card.Down(offset);
  }
}

void Line(DisplayDriver& driver, int x1, int y1, int x2, int y2, LinePattern pattern) {
  const Card card(driver);
  const ByteOperation operation = PenOperation(driver);
  RasterLine(x1, y1, x2, y2, pattern, card.layout().max_x, card.layout().max_y,
             [&card, operation](int x, int y) {
               card.Change(static_cast<std::uint16_t>(card.Row(y) + (x >> 3)), PixelBit(x),
                           operation);
             });
}

// A one-column rectangle gives the single-bit mask on every row, the same
// pixels as the line raster's vertical run.
void Rectangle(DisplayDriver& driver, int x1, int y1, int x2, int y2, RectOperation operation) {
  const Card card(driver);
  ByteOperation byte_operation = PenOperation(driver);
  if (operation == RectOperation::kClear) byte_operation = ByteOperation::kDarken;
  if (operation == RectOperation::kInvert) byte_operation = ByteOperation::kToggle;
  std::uint16_t offset = card.Row(y1);
  for (int y = y1; y <= y2; ++y) {
    card.Span(offset, x1, x2, byte_operation);
    offset = card.Down(offset);
  }
}

// Bitmap rows shifted to the bit position of their first column, as on the
// EGA; only the rows and bytes on the screen are written, rows walked
// downward.
void Bitmap(DisplayDriver& driver, int x, int y, const std::uint8_t* first, int rows, int bytes,
            int stride) {
  const Card card(driver);
  const BankedLayout& layout = card.layout();
  const int shift = x & 7;
  const int first_column = x >> 3;
  const int screen_bytes = bytes + (shift != 0 ? 1 : 0);
  const int first_byte = std::max(0, -first_column);
  const int last_byte = std::min(screen_bytes - 1, layout.bytes_per_row - 1 - first_column);
  const int first_row = std::max(0, -y);
  const int last_row = std::min(rows - 1, layout.max_y - y);
  if (first_byte > last_byte || first_row > last_row) return;
  const ByteOperation operation = PenOperation(driver);
  std::array<std::uint8_t, kMaxRowBytes> shifted{};
  std::uint16_t offset = card.Row(y + first_row);
  for (int row = first_row; row <= last_row; ++row) {
    const std::uint8_t* source = first + static_cast<std::ptrdiff_t>(row) * stride;
    for (int j = first_byte; j <= last_byte; ++j) {
      std::uint8_t value = 0;
      if (shift == 0) {
        value = source[j];
      } else {
        const unsigned previous = j > 0 ? source[j - 1] : 0u;
        const unsigned current = j < bytes ? source[j] : 0u;
        value = static_cast<std::uint8_t>(((previous << 8 | current) >> shift) & 0xFF);
      }
      shifted[static_cast<std::size_t>(j - first_byte)] = value;
    }
    card.ChangeBytes(static_cast<std::uint16_t>(offset + first_column + first_byte), shifted.data(),
                     last_byte - first_byte + 1, operation);
    offset = card.Down(offset);
  }
}

// One glyph byte (or its two shifted halves) on the row at `row_offset`,
// the bytes off the screen left out.
void GlyphRow(const Card& card, std::uint16_t row_offset, int x, std::uint8_t bits,
              ByteOperation operation) {
  const int column = x >> 3;
  const int shift = x & 7;
  const auto put = [&](int at, std::uint8_t value) {
    if (at >= 0 && at < card.layout().bytes_per_row) {
      card.Change(static_cast<std::uint16_t>(row_offset + at), value, operation);
    }
  };
  if (shift == 0) {
    put(column, bits);
  } else {
    put(column, static_cast<std::uint8_t>(bits >> shift));
    put(column + 1, static_cast<std::uint8_t>(bits << (8 - shift)));
  }
}

// Eight rows from the baseline upward, walked with the up step from the
// lowest row on the screen.
void Glyph(DisplayDriver& driver, int x, int baseline, std::uint8_t character) {
  const Card card(driver);
  const int max_y = card.layout().max_y;
  const ByteOperation operation = PenOperation(driver);
  const auto code = static_cast<std::uint8_t>(character & 0x7F);
  if (code >= kBitmapFontFirst) {
    const BitmapGlyph& glyph = BitmapGlyphOf(code);
    const int bottom = std::min(baseline, max_y);
    const int top = std::max(baseline - 7, 0);
    if (top <= bottom) {
      std::uint16_t offset = card.Row(bottom);
      for (int y = bottom; y >= top; --y) {
        GlyphRow(card, offset, x, glyph[static_cast<std::size_t>(baseline - y)], operation);
        offset = card.Up(offset);
      }
    }
  }
  const int overbar = baseline - 9;  // two rows above the glyph's top row
  if ((character & 0x80) != 0 && overbar >= 0 && overbar <= max_y) {
    GlyphRow(card, card.Row(overbar), x, 0xFF, operation);
  }
}

// The background saved in the driver's data, then each row ANDed with the
// mask (1s shifted in where the cursor does not reach) and ORed with the
// image, whatever the mode.
void ShowCursorAt(DisplayDriver& driver, int x, int y, int rows) {
  MonochromeState& state = State(driver);
  const Card card(driver);
  const int shift = x & 7;
  state.cursor_offset = static_cast<std::uint16_t>(card.Row(y) + (x >> 3));
  state.cursor_bytes = shift == 0 ? 1 : 2;
  state.cursor_rows = std::min(rows, kArrowCursorRows);
  std::uint16_t offset = state.cursor_offset;
  for (int row = 0; row < state.cursor_rows; ++row) {
    std::uint8_t* saved = &state.cursor_background[static_cast<std::size_t>(row * 2)];
    card.Load(offset, saved, state.cursor_bytes);
    const std::uint8_t mask = kArrowCursorMask[static_cast<std::size_t>(row)];
    const std::uint8_t image = kArrowCursorImage[static_cast<std::size_t>(row)];
    std::array<std::uint8_t, 2> shown{};
    if (shift == 0) {
      shown[0] = static_cast<std::uint8_t>((saved[0] & mask) | image);
    } else {
      const auto mask_left = static_cast<std::uint8_t>((mask >> shift) | (0xFF << (8 - shift)));
      const auto mask_right = static_cast<std::uint8_t>((mask << (8 - shift)) | (0xFF >> shift));
      shown[0] = static_cast<std::uint8_t>((saved[0] & mask_left) | (image >> shift));
      shown[1] = static_cast<std::uint8_t>((saved[1] & mask_right) | (image << (8 - shift)));
    }
    card.Store(offset, shown.data(), state.cursor_bytes);
    offset = card.Down(offset);
  }
}

void HideCursor(DisplayDriver& driver) {
  const MonochromeState& state = State(driver);
  const Card card(driver);
  std::uint16_t offset = state.cursor_offset;
  for (int row = 0; row < state.cursor_rows; ++row) {
    card.Store(offset, &state.cursor_background[static_cast<std::size_t>(row * 2)],
               state.cursor_bytes);
    offset = card.Down(offset);
  }
}

// The region's rows one after another from the start of the WorkBuffer; no
// more rows than its 16384 bytes hold (182 full rows of 90 bytes, 204 of
// 80), and none without a WorkBuffer.
void SaveRegion(DisplayDriver& driver, int x1, int y1, int x2, int y2) {
  MonochromeState& state = State(driver);
  const Card card(driver);
  state.region_offset = static_cast<std::uint16_t>(card.Row(y1) + (x1 >> 3));
  state.region_bytes = (x2 >> 3) - (x1 >> 3) + 1;
  const int room = static_cast<int>(kWorkBufferBytes) / state.region_bytes;
  state.region_rows = driver.work_buffer != nullptr ? std::min(y2 - y1 + 1, room) : 0;
  std::uint16_t offset = state.region_offset;
  for (int row = 0; row < state.region_rows; ++row) {
    card.Load(offset, driver.work_buffer + static_cast<std::ptrdiff_t>(row) * state.region_bytes,
              state.region_bytes);
    offset = card.Down(offset);
  }
}

void RestoreRegion(DisplayDriver& driver) {
  const MonochromeState& state = State(driver);
  const Card card(driver);
  if (driver.work_buffer == nullptr) return;
  std::uint16_t offset = state.region_offset;
  for (int row = 0; row < state.region_rows; ++row) {
    card.Store(offset, driver.work_buffer + static_cast<std::ptrdiff_t>(row) * state.region_bytes,
               state.region_bytes);
    offset = card.Down(offset);
  }
}

// The image bit is the pixel itself: each row copied as it is.
void ReadRows(DisplayDriver& driver, int first_row, int row_count, std::uint8_t* image) {
  const Card card(driver);
  const int bytes_per_row = card.layout().bytes_per_row;
  std::uint16_t offset = card.Row(first_row);
  for (int row = 0; row < row_count; ++row) {
    card.Load(offset, image + static_cast<std::ptrdiff_t>(row) * bytes_per_row, bytes_per_row);
    offset = card.Down(offset);
  }
}

}  // namespace

AdapterLayer MonochromeAdapterLayer(const AdapterConstants& constants, OpenAdapter open,
                                    CloseAdapter close) {
  return AdapterLayer{
      constants, open,   close, SelectPen,    Plot,       HorizontalRun, VerticalRun,   Line,
      Rectangle, Bitmap, Glyph, ShowCursorAt, HideCursor, SaveRegion,    RestoreRegion, ReadRows,
  };
}

}  // namespace drivers::hercules
