// The drawers of the worksheet's object kinds other than the header and
// parts, one per kind, each given the record's data.
#pragma once

#include <cstdint>
#include <span>

namespace editing {

void DrawSheet(std::span<const std::uint8_t> data);
void DrawWire(std::span<const std::uint8_t> data);
void DrawBusLine(std::span<const std::uint8_t> data);
void DrawJunction(std::span<const std::uint8_t> data);
void DrawModulePort(std::span<const std::uint8_t> data);
void DrawLabel(std::span<const std::uint8_t> data);
void DrawBusEntry(std::span<const std::uint8_t> data);
void DrawDashed(std::span<const std::uint8_t> data);
void DrawPower(std::span<const std::uint8_t> data);
void DrawTextObject(std::span<const std::uint8_t> data);

}  // namespace editing
