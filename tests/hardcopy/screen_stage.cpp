/*
 * Runs one real display driver on an emulated card as the screen. ScreenDispatch sits in the
 * screen slot, records every text drawn, then forwards the call. The Stage singleton owns the
 * driver and keeps screen pointing into it. StartScreen must come before any drawing; StopScreen
 * closes the driver and frees it, clearing the pointer together with the object it points into.
 */
#include "tests/hardcopy/screen_stage.h"

#include <algorithm>
#include <memory>

#include "drivers/att6300/att6300_driver.h"
#include "drivers/common/dispatcher.h"
#include "drivers/ega/ega_driver.h"
#include "drivers/hercules/hercules_driver.h"
#include "host/att6300/att6300_adapter.h"
#include "host/ega/ega_adapter.h"
#include "host/hercules/hercules_adapter.h"
#include "host/timer.h"
#include "shell/driver_loading.h"
#include "ui/painter.h"

namespace hardcopy_test {
namespace {

using drivers::DriverFunction;

// At most one of the three driver objects is set at a time; screen points into that one or is
// null.
struct Stage {
  std::unique_ptr<drivers::ega::EgaDriver> ega;
  std::unique_ptr<drivers::hercules::HerculesDriver> hercules;
  std::unique_ptr<drivers::att6300::Att6300Driver> att6300;
  drivers::DisplayDriver* screen = nullptr;
  std::vector<std::string> texts;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

drivers::DriverResult ScreenDispatch(std::uint16_t function, const drivers::DriverArg* args,
                                     std::size_t count) {
  Stage& stage = TheStage();
  const auto f = static_cast<DriverFunction>(function);
  if ((f == DriverFunction::kDrawText || f == DriverFunction::kDrawTextRel) && count > 0) {
    // The first argument points to a counted text: its length byte, then the characters.
    const auto* text = static_cast<const std::uint8_t*>(args[0].pointer);
    stage.texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  // Timer queries get an empty result here and never reach the driver; with no screen started,
  // every call after the text capture gets one too.
  if (f == DriverFunction::kGetTimer || stage.screen == nullptr) return {};
  return drivers::Dispatch(*stage.screen, function, args, count);
}

}  // namespace

ScreenExtent StartScreen(Card card) {
  // Closes any earlier screen first, so switching cards leaves no driver open.
  StopScreen();
  Stage& stage = TheStage();
  host::InstallEgaAdapter();
  host::InstallHerculesAdapter();
  host::InstallAtt6300Adapter();
  host::SetTickVector({});
  const drivers::HostServices services = shell::DriverHostServices(0);
  switch (card) {
    case Card::kEga:
      stage.ega = std::make_unique<drivers::ega::EgaDriver>(services);
      stage.screen = &stage.ega->driver();
      break;
    case Card::kHercules:
      stage.hercules = std::make_unique<drivers::hercules::HerculesDriver>(services);
      stage.screen = &stage.hercules->driver();
      break;
    case Card::kAtt6300:
      stage.att6300 = std::make_unique<drivers::att6300::Att6300Driver>(services);
      stage.screen = &stage.att6300->driver();
      break;
  }
  // Clears every driver slot before putting ScreenDispatch in the screen slot, so no driver from
  // an earlier test remains.
  ui::Drivers() = ui::DriverSlots{};
  ui::Drivers().ScreenDriver = ScreenDispatch;
  ui::SelectScreenDriver();
  const ui::Painter screen = ui::CurrentPainter();
  std::uint16_t segment = 0;
  std::uint8_t status = 0;
  screen.OpenGraphics(&segment, 20, &status);
  ScreenExtent extent;
  screen.GetScreenExtent(&extent.max_x, &extent.max_y);
  // Drops the texts drawn while opening, so recording starts empty.
  stage.texts.clear();
  return extent;
}

void StopScreen() {
  Stage& stage = TheStage();
  // Closes graphics while the driver still exists; the resets below destroy the object that screen
  // points into.
  if (stage.screen != nullptr) drivers::CloseGraphics(*stage.screen);
  stage.screen = nullptr;
  stage.ega.reset();
  stage.hercules.reset();
  stage.att6300.reset();
}

const std::vector<std::string>& ScreenTexts() { return TheStage().texts; }
void ClearScreenTexts() { TheStage().texts.clear(); }

std::size_t TimesShown(std::string_view message) {
  const std::vector<std::string>& texts = TheStage().texts;
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), message));
}

std::size_t MessagesShown() {
  const std::vector<std::string>& texts = TheStage().texts;
  return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [](const auto& t) {
    // Counts each text that holds "<<<" anywhere in it, once per text.
    return t.find("<<<") != std::string::npos;
  }));
}

}  // namespace hardcopy_test
