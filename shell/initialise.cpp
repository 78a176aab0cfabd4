/*
 * Builds the running program's start-up from its profile. The configuration file is read into a 32
 * KiB block that later becomes the macro buffer. The buffers are then sized, the display driver
 * and printer module bound, part libraries loaded and graphics opened. The steps share the
 * ShellState from Shell() and depend on Initialise's order: SetUpBuffers resizes the block
 * LoadConfiguration allocated and reads its parsed values, and graphics can open only after the
 * driver is bound. Each failure ends through ShutdownAndExit with a DOS status or 10.
 * PeekConfiguredMemoryKib parses the file on its own, before any arena block exists, for the
 * machine boot.
 */
#include "shell/initialise.h"

#include <cstring>
#include <string>

#include "dos/console_channels.h"
#include "host/memory_arena.h"
#include "partlib/loaded_libraries.h"
#include "hardcopy/printer_binding.h"
#include "shell/driver_loading.h"
#include "shell/library_loading.h"
#include "shell/program.h"
#include "shell/shutdown.h"
#include "shell/worksheet_editor.h"
#include "ui/painter.h"

namespace shell {
namespace {

// Exit status for a configuration or driver that was read but is not accepted.
constexpr dos::DosStatus kIncompatible = 10;

void ConsoleLine(std::string_view text) {
  dos::WriteText(dos::kConsoleChannel, text);
  dos::WriteLine(dos::kConsoleChannel);
}

const ProgramProfile& Profile() { return *Shell().profile; }

// Reads the configuration file into the overlay block, as the overlay would
// be loaded there. Returns the number of bytes read; `status` is 2 when there
// is no file, 8 when it does not fit the block.
std::size_t ReadConfigurationFile(std::uint16_t block, dos::DosStatus& status) {
  std::string name(kConfigurationFile);
  const std::uint16_t handle = dos::FileOpen(name, 0, status);
  if (status != 0) return 0;
  std::span<std::uint8_t> bytes = host::ArenaBlock(block);
  const std::uint16_t count =
      dos::FileRead(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size() - 1), status);
  if (status == 0 && count == bytes.size() - 1) {
    std::uint8_t extra;
    dos::DosStatus extra_status;
    // Only whether a further byte arrives matters; the probe's own status is ignored.
    if (dos::FileRead(handle, &extra, 1, extra_status) != 0) status = 8;  // "Memory Limit"
  }
  dos::DosStatus close_status;
  // The close status is kept apart so it cannot overwrite the read's status.
  dos::FileClose(handle, close_status);
  return status == 0 ? count : 0;
}

void FailConfigurationLoad(dos::DosStatus status) {
  // Only a profile with this flag names the file; either way the program exits with the DOS
  // status.
  if (Profile().names_unreadable_configuration) {
    dos::WriteText(dos::kConsoleChannel, "While loading \"");
    dos::WriteText(dos::kConsoleChannel, kConfigurationFile);
    ConsoleLine("\"");
  }
  ShutdownAndExit(status);
}

}  // namespace

void LoadConfiguration() {
  ShellState& shell = Shell();
  dos::DosStatus status = 0;
  // The block is allocated before reading and is kept: SetUpBuffers later shrinks it to the macro
  // buffer, so the parsed configuration must not point into it.
  shell.macro_segment = dos::MemAlloc(kOverlayBlockParagraphs, status);
  if (status != 0) ShutdownAndExit(status);

  dos::WriteText(dos::kConsoleChannel, "Loading \"");
  dos::WriteText(dos::kConsoleChannel, kConfigurationFile);
  ConsoleLine("\"");

  const std::size_t length = ReadConfigurationFile(shell.macro_segment, status);
  // Status 2 (file not found) selects the built-in defaults; any other status, including 8 for an
  // oversized file, ends the program.
  if (status == 2) {
    shell.config = DefaultConfiguration();  // no file: the built-in installation
  } else if (status != 0) {
    FailConfigurationLoad(status);
  } else {
    const std::span<std::uint8_t> block = host::ArenaBlock(shell.macro_segment);
    // The text views the arena block only while it is parsed; the resulting Configuration is moved
    // into the shell state, independent of the block.
    const std::string_view text(reinterpret_cast<const char*>(block.data()), length);
    ConfigurationResult result = ParseConfiguration(text);
    if (!result.configuration) {
      ConsoleLine("This file is incompatible.");
      std::string where(kConfigurationFile);
      if (result.fault.line > 0) where += " line " + std::to_string(result.fault.line);
      ConsoleLine(where + ": " + result.fault.reason);
      ShutdownAndExit(kIncompatible);
    }
    shell.config = std::move(*result.configuration);
  }
  // Applied on every path, defaults included.
  host::SetMonochromeColour(shell.config.MonoColour);
}

void SetUpBuffers() {
  ShellState& shell = Shell();
  dos::DosStatus status = 0;
  // MacroBufferParagraphs raises the size to at least 8192 bytes and rounds up to paragraphs; the
  // configuration block is resized in place to that.
  const std::uint16_t macro_paragraphs = MacroBufferParagraphs(shell.config.MacroBufferBytes);
  dos::MemResize(shell.macro_segment, macro_paragraphs, status);
  if (status != 0) ShutdownAndExit(status);
  // Kept in 32 bits because a paragraph count times 16 can exceed 16 bits.
  shell.macro_capacity_bytes = std::uint32_t{macro_paragraphs} * 16;

  if (Profile().worksheets) {
    const std::uint16_t paragraphs = HierarchyBufferParagraphs(shell.config.HierarchyBufferBytes);
    shell.hierarchy_segment = dos::MemAlloc(paragraphs, status);
    if (status != 0) ShutdownAndExit(status);
    shell.hierarchy_capacity_bytes = std::uint32_t{paragraphs} * 16;
    host::ArenaBlock(shell.hierarchy_segment)[0] = 0;
  }

  constexpr std::string_view kHome = "Racod\\";
  shell.LibraryDirectory.fill(0);
  // Length-prefixed: byte 0 holds 6, the length of "Racod\", followed by its six characters; the
  // rest stay 0 from the fill.
  shell.LibraryDirectory[0] = static_cast<std::uint8_t>(kHome.size());
  std::memcpy(shell.LibraryDirectory.data() + 1, kHome.data(), kHome.size());
  // Needs the parsed configuration, so it must follow LoadConfiguration.
  if (Profile().worksheets) shell.sheet_tables = DeriveSheetTables(shell.config.SheetSizes);
}

void BindDisplayDriver() {
  ShellState& shell = Shell();
  const std::string path = "Racod\\" + std::string(shell.config.Driver());
  dos::WriteText(dos::kConsoleChannel, "Loading \"");
  dos::WriteText(dos::kConsoleChannel, path);
  // The line is ended only after the load attempt, so the error message below starts on its own
  // line.
  dos::WriteText(dos::kConsoleChannel, "\"");

  dos::DosStatus status = 0;
  drivers::DriverEntryRecord record;
  shell.driver_segment = dos::MemAlloc(kOverlayBlockParagraphs, status);
  // The load is skipped if the block could not be allocated; either failure status ends the
  // program.
  if (status == 0) status = LoadDriverModule(path, shell.driver_segment, record);
  dos::WriteLine(dos::kConsoleChannel);
  if (status != 0) {
    ConsoleLine("An Error was encountered during the loading of this driver");
    ShutdownAndExit(status);
  }
  // A module that loads but reports another interface version or no dispatcher is refused with the
  // profile's message and status 10.
  if (record.DriverInterfaceVersion != drivers::kDriverInterfaceVersion ||
      record.Dispatcher == nullptr) {
    ConsoleLine(Profile().incompatible_driver_message);
    ShutdownAndExit(kIncompatible);
  }
  // The slot is filled before SelectScreenDriver is called.
  ui::Drivers().ScreenDriver = record.Dispatcher;
  ui::SelectScreenDriver();
  dos::WriteLine(dos::kConsoleChannel);
}

void BindPrinterModule() {
  const std::string path = "Racod\\" + std::string(Shell().config.Printer());
  if (!hardcopy::LoadPrinterModule(path)) return;  // PrinterPresent stays false
  if (Profile().worksheets) ui::Drivers().HardcopySlot = hardcopy::Printer().drawing;
}

void LoadConfiguredLibraries() {
  for (const std::string& name : Shell().config.Libraries) {
    // A skipped library returns 0 and start-up continues; only a DOS error stops it.
    const dos::DosStatus status = AnnounceAndLoadLibrary("Racod\\", name);
    if (status != 0) ShutdownAndExit(status);
  }
}

void ReinitialiseDisplay() {
  ShellState& shell = Shell();
  const ui::Painter painter = ui::CurrentPainter();
  const std::uint16_t max_scale = Profile().max_scale;
  std::uint8_t status = 0;
  // The driver writes its buffer segment into the shell state and reports failure through
  // `status`.
  painter.OpenGraphics(&shell.driver_buffer_segment, max_scale, &status);
  if (status != 0) {
    // Graphics are closed before the console message and exit.
    painter.CloseGraphics();
    ConsoleLine(Profile().driver_failure_message);
    ShutdownAndExit(status);
  }
}

void StartGraphicsScreen() {
  ShellState& shell = Shell();
  const ui::Painter painter = ui::CurrentPainter();
  painter.GetScreenExtent(&shell.ScreenMaxX, &shell.ScreenMaxY);
  painter.SetWindow(0, 0, ui::Wrap16(shell.ScreenMaxX), ui::Wrap16(shell.ScreenMaxY));
  painter.SetViewportOrigin(0, 0);
  painter.SetScale(1);
  painter.ClearRect(0, 0, 0x3FFF, 0x3FFF);

  // The driver opens with colour 0, in which the banner would be drawn
  // black on black; it takes the prompt line's colour instead. The
  // interaction framework has no colour table yet: the configuration's
  // serves.
  painter.SetColourValue(ui::ColourOf(shell.config.ColourTable, ui::ColourRole::kPrompt));
  painter.DrawText(shell.profile->banner, 0, 18);
  painter.ShowDriverBanner();
}

void Initialise() {
  // The banner goes to the console first; the editor's own setup runs before the configuration is
  // read.
  ConsoleLine(Shell().profile->banner);
  if (Profile().editor_setup != nullptr) Profile().editor_setup();
  LoadConfiguration();
  SetUpBuffers();
  BindDisplayDriver();
  BindPrinterModule();
  if (Profile().worksheets) LoadConfiguredLibraries();
  ReinitialiseDisplay();
  StartGraphicsScreen();
  // The prompt line keeps the top 10 rows; drawing starts below it.
  ui::CurrentPainter().SetViewportOrigin(0, 10);
  // The schematic editor opens on a new, unnamed worksheet.
  if (Profile().starts_worksheet_editor) StartWorksheetEditor();
}

std::uint16_t PeekConfiguredMemoryKib() {
  std::string name(kConfigurationFile);
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, 0, status);
  if (status != 0) return kDefaultMemoryKib;
  // At most 32768 bytes are read, the size of the overlay block.
  std::string text(32768, '\0');
  const std::uint16_t count =
      dos::FileRead(handle, text.data(), static_cast<std::uint16_t>(text.size()), status);
  dos::FileClose(handle, status);
  text.resize(count);
  const ConfigurationResult result = ParseConfiguration(text);
  // Any parse fault falls back to the default; LoadConfiguration reports it later.
  return result.configuration ? result.configuration->MemoryKib : kDefaultMemoryKib;
}

}  // namespace shell
