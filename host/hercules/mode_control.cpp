/*
 * Turns the mode control and configuration switch bytes into flags and combines them into what the
 * monitor shows. Each configuration bit gates the matching mode bit.
 */
#include "host/hercules/mode_control.h"

namespace host::hercules {

ModeControl DecodeModeControl(std::uint8_t value) {
  ModeControl mode;
  mode.graphics = (value & 0x02) != 0;
  mode.video_enabled = (value & 0x08) != 0;
  mode.blink = (value & 0x20) != 0;
  mode.second_page = (value & 0x80) != 0;
  return mode;
}

ConfigurationSwitch DecodeConfigurationSwitch(std::uint8_t value) {
  ConfigurationSwitch configuration;
  configuration.allow_graphics = (value & 0x01) != 0;
  configuration.map_second_page = (value & 0x02) != 0;
  return configuration;
}

DisplayState ResolveDisplay(const ModeControl& mode, const ConfigurationSwitch& configuration) {
  DisplayState state;
  // With video off, the default-constructed state is returned and the graphics and page bits are
  // ignored.
  if (!mode.video_enabled) return state;
  state.picture =
      mode.graphics && configuration.allow_graphics ? Picture::kGraphics : Picture::kText;
  // The second page shows only when both bits are set: mode 80h with configuration 02h gives
  // offset 8000h.
  state.page_offset =
      mode.second_page && configuration.map_second_page ? std::uint16_t{0x8000} : std::uint16_t{0};
  return state;
}

}  // namespace host::hercules
