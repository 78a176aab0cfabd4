// The two control registers of the Hercules card beside the CRT
// controller: the display mode control port (3B8h) and the configuration
// switch (3BFh). Both are write-only; each write is decoded once into
// named fields, and `DisplayState` tells what the card shows.
#pragma once

#include <cstdint>

namespace host::hercules {

struct ModeControl {
  bool graphics = false;       // bit 1: graphics (one bit a pixel) instead of text
  bool video_enabled = false;  // bit 3: the picture is shown; off, the screen is black
  bool blink = false;          // bit 5: attribute bit 7 blinks instead of brightening
  bool second_page = false;    // bit 7: show the page at 8000h instead of 0000h
};

struct ConfigurationSwitch {
  bool allow_graphics = false;   // bit 0: bit 1 of the mode control port takes effect
  bool map_second_page = false;  // bit 1: the page at 8000h is in the memory map,
                                 // and bit 7 of the mode control port takes effect
};

inline constexpr std::uint16_t kModeControlPort = 0x3B8;
inline constexpr std::uint16_t kConfigurationPort = 0x3BF;
inline constexpr std::uint16_t kStatusPort = 0x3BA;

ModeControl DecodeModeControl(std::uint8_t value);
ConfigurationSwitch DecodeConfigurationSwitch(std::uint8_t value);

// What the card shows, the mode control as the configuration switch lets
// it act.
enum class Picture : std::uint8_t { kBlack, kText, kGraphics };
struct DisplayState {
  Picture picture = Picture::kBlack;
  std::uint16_t page_offset = 0;  // 0000h or 8000h
};
DisplayState ResolveDisplay(const ModeControl& mode, const ConfigurationSwitch& configuration);

}  // namespace host::hercules
