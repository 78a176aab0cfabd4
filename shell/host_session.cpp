#include "shell/host_session.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/machine.h"
#include "host/screen/screen.h"
#include "shell/shutdown.h"
#include "ui/driver_calls.h"
#include "ui/host_input.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_script.h"

namespace shell {
namespace {

std::string PlaceOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void OnScreenshotStep(const std::string& path) {
  if (!host::WriteScreenshot(path)) {
    std::fprintf(stderr, "racod: the key script's screenshot %s could not be written\n",
                 path.c_str());
  }
}

void OnWaitStep(std::uint32_t ticks) {
  for (std::uint32_t i = 0; i < ticks; ++i) ui::WaitForTick();
}

// Headless, nobody else can type: the session is over. The picture asked
// for is taken before the graphics close.
void OnScriptEnd() {
  if (host::ActiveScreen() != host::ScreenKind::kHeadless) return;
  host::WriteRequestedScreenshot();
  ui::CallDriver(drivers::DriverFunction::kCloseGraphics);
  ui::RemoveHandlers();
  host::TerminateProgram(kScriptEndExitCode);
}

}  // namespace

KeyScriptLoad ReadKeyScript(std::string_view setting) {
  KeyScriptLoad load;
  std::string text(setting);
  std::string source = "RACOD_KEYS";
  if (setting.starts_with("@")) {
    const std::string path(setting.substr(1));
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      load.fault = "RACOD_KEYS: the key script file \"" + path + "\" cannot be read";
      return load;
    }
    text.assign(std::istreambuf_iterator<char>(file), {});
    source = path;
  }
  ui::KeyScriptResult parsed = ui::ParseKeyScript(text);
  if (!parsed.ok) {
    load.fault = source + ", " + PlaceOf(text, parsed.error_offset) + ": " + parsed.error;
    return load;
  }
  for (host::ScriptStep& step : parsed.steps) {
    const bool is_break = std::holds_alternative<host::ScriptBreak>(step);
    load.steps.push_back(std::move(step));
    if (is_break) load.steps.emplace_back(host::BiosKey{0, 0});
  }
  load.ok = true;
  return load;
}

void LoadKeyScriptFromEnvironment() {
  // Without a script the session still has one, an empty one: headless,
  // where nobody can type, the program then ends at its first look at the
  // keyboard instead of waiting for ever.
  host::QueueScriptStep(host::ScriptWait{0});
  const std::optional<std::string> setting = host::GetEnvironment("RACOD_KEYS");
  if (!setting || setting->empty()) return;
  KeyScriptLoad load = ReadKeyScript(*setting);
  if (!load.ok) {
    std::fprintf(stderr, "racod: bad key script: %s\n", load.fault.c_str());
    host::TerminateProgram(kBadScriptExitCode);
  }
  for (host::ScriptStep& step : load.steps) host::QueueScriptStep(std::move(step));
}

void InstallHostSessionHandlers() {
  host::SetScreenshotHandler(OnScreenshotStep);
  host::SetWaitHandler(OnWaitStep);
  host::SetScriptEndHandler(OnScriptEnd);
  host::SetHostInputHandler(ui::TakeHostInput);
}

}  // namespace shell
