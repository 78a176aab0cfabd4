// How a display driver reaches an emulated graphics adapter: its I/O ports
// and the bytes of its video memory window, the way the processor reaches
// them (IN, OUT, a load, a store, and the string instructions over a run of
// bytes).
//
// A driver module gets this table from the host instead of linking the
// adapter, so the adapter it draws on is the one the host shows. Offsets are
// 16-bit offsets into the adapter's memory segment and wrap at 64 KiB as a
// segment does; no operation can reach memory outside the adapter.
#pragma once

#include <cstdint>

namespace host {

struct AdapterBus {
  void* context = nullptr;

  // OUT and IN on one port.
  void (*port_out)(void* context, std::uint16_t port, std::uint8_t value) = nullptr;
  std::uint8_t (*port_in)(void* context, std::uint16_t port) = nullptr;

  // A load and a store of one byte.
  std::uint8_t (*read)(void* context, std::uint16_t offset) = nullptr;
  void (*write)(void* context, std::uint16_t offset, std::uint8_t value) = nullptr;

  // A load followed by a store to the same byte, as a driver does to feed an
  // adapter's latches before it writes; the run form does it for `count`
  // consecutive bytes with one value, the bytes form with one value each.
  void (*read_write)(void* context, std::uint16_t offset, std::uint8_t value) = nullptr;
  void (*read_write_run)(void* context, std::uint16_t offset, std::uint8_t value,
                         std::uint16_t count) = nullptr;
  void (*read_write_bytes)(void* context, std::uint16_t offset, const std::uint8_t* values,
                           std::uint16_t count) = nullptr;

  // A string move inside the window (load from `source`, store to
  // `destination`, byte by byte upwards) and a string move out of it.
  void (*copy)(void* context, std::uint16_t destination, std::uint16_t source,
               std::uint16_t count) = nullptr;
  void (*read_bytes)(void* context, std::uint16_t offset, std::uint8_t* destination,
                     std::uint16_t count) = nullptr;
};

}  // namespace host

namespace host {

// The bus of a card whose memory has no latches, so a load before a store
// changes nothing: `Card` provides Read, Write, WriteRun, WriteBytes, Copy
// and ReadBytes over its window, and PortOut/PortIn when it decodes ports
// (a card without them ignores OUT and reads FFh from every port).
template <typename Card>
AdapterBus PlainMemoryBus(Card* card) {
  AdapterBus bus;
  bus.context = card;
  if constexpr (requires(Card& c) { c.PortOut(std::uint16_t{}, std::uint8_t{}); }) {
    bus.port_out = [](void* context, std::uint16_t port, std::uint8_t value) {
      static_cast<Card*>(context)->PortOut(port, value);
    };
    bus.port_in = [](void* context, std::uint16_t port) {
      return static_cast<Card*>(context)->PortIn(port);
    };
  } else {
    bus.port_out = [](void*, std::uint16_t, std::uint8_t) {};
    bus.port_in = [](void*, std::uint16_t) -> std::uint8_t { return 0xFF; };
  }
  bus.read = [](void* context, std::uint16_t offset) {
    return static_cast<Card*>(context)->Read(offset);
  };
  bus.write = [](void* context, std::uint16_t offset, std::uint8_t value) {
    static_cast<Card*>(context)->Write(offset, value);
  };
  bus.read_write = bus.write;
  bus.read_write_run = [](void* context, std::uint16_t offset, std::uint8_t value,
                          std::uint16_t count) {
    static_cast<Card*>(context)->WriteRun(offset, value, count);
  };
  bus.read_write_bytes = [](void* context, std::uint16_t offset, const std::uint8_t* values,
                            std::uint16_t count) {
    static_cast<Card*>(context)->WriteBytes(offset, values, count);
  };
  bus.copy = [](void* context, std::uint16_t destination, std::uint16_t source,
                std::uint16_t count) { static_cast<Card*>(context)->Copy(destination, source, count); };
  bus.read_bytes = [](void* context, std::uint16_t offset, std::uint8_t* destination,
                      std::uint16_t count) {
    static_cast<Card*>(context)->ReadBytes(offset, destination, count);
  };
  return bus;
}

}  // namespace host
