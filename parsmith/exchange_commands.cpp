/*
 * Writes the current part to a part exchange text file and reads one back into it. Export first
 * returns to zoom 1 with the cursor on the grid and redraws. It then asks for a name, confirms
 * before writing over an existing file and writes the text in blocks. Import asks before dropping
 * unsaved changes, reads the whole file in blocks and hands the bytes to the exchange text reader.
 * DOS errors are reported through the messages module. When an import error leaves no part to
 * keep, the current part is cleared.
 */
#include "parsmith/exchange_commands.h"

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "partlib/exchange_text.h"
#include "partlib/library_format.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

constexpr std::uint8_t kYes = 2;  // AskNo's "Yes"
constexpr dos::DosStatus kFileNotFound = 2;
constexpr std::uint16_t kReadBlock = 32767;
constexpr std::string_view kUnableToWrite = "<<<DOS Error>>> Unable to write file";
constexpr std::string_view kUnableToClose = "<<<DOS Error>>> Unable to close file";
constexpr std::string_view kUnableToOpen = "<<<DOS Error>>> Unable to open file";
constexpr std::string_view kUnableToRead = "<<<DOS Error>>> Unable to read file";

// The answer to `prompt` with the home directory rule applied; empty when
// nothing was typed.
std::string AskFileName(std::string_view prompt) {
  ui::TextBuffer answer;
  ui::AskText(prompt, answer);
  // An empty answer yields an empty name, which the callers take as a cancel; the home directory
  // rule is applied only to a typed name.
  if (answer.Length() == 0) return {};
  return partlib::WithHomeDirectory(answer.Text());
}

// Opens the export file, asking before an existing one is written over.
// Returns the handle, or kNoHandle when the command ends.
std::uint16_t CreateExportFile(std::string name) {
  dos::DosStatus status = 0;
  // The open is a probe. Status 0 means the file exists, kFileNotFound means the name is free, and
  // any other status is reported as a write failure.
  const std::uint16_t existing = dos::FileOpen(name, 0, status);
  if (status == 0) {
    // The probe handle is closed before the question, and its close status is not checked.
    dos::FileClose(existing, status);
    // Any answer other than Yes ends the command without a message.
    if (ui::AskNo("<<<FILE EXISTS>>> Write over it?") != kYes) return dos::kNoHandle;
  } else if (status != kFileNotFound) {
    ui::ShowError(kUnableToWrite);
    return dos::kNoHandle;
  }
  const std::uint16_t handle = dos::FileCreate(name, 0, status);
  if (status != 0) {
    ui::ShowError(kUnableToWrite);
    return dos::kNoHandle;
  }
  return handle;
}

// A result record is filled in only to reuse ExchangeErrorText's wording of a message with its
// line and column.
void ShowImportError(std::string_view message, std::uint32_t line, std::uint32_t column) {
  partlib::ExchangeReadResult result;
  result.message = message;
  result.line = line;
  result.column = column;
  ui::ShowError(partlib::ExchangeErrorText(result));
}

// The line and column just past the last byte read, for a read that failed
// there.
void EndOf(const std::vector<std::uint8_t>& bytes, std::uint32_t& line, std::uint32_t& column) {
  line = 1;
  column = 1;
  for (const std::uint8_t byte : bytes) {
    if (byte == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

void ShowPartAgain() {
  // Forced, because the zoom or the part's contents may have changed since the last rebuild.
  RebuildBitmaps(Rebuild::kForce);
  Redraw(false, false);
}

}  // namespace

void ExportCommand() {
  LibraryEditor& editor = Editor();
  CurrentPart& part = editor.part;
  if (part.names.empty()) {
    ui::ShowError("<<<Part has NO NAME>>>");
    return;
  }
  // The picture is drawn from the scale-1 rasters.
  editor.zoom = 1;
  // Truncating division rounds toward zero: 37 becomes 30 and -37 becomes -30.
  editor.CursorX = static_cast<std::int16_t>(editor.CursorX / kGridStep * kGridStep);
  editor.CursorY = static_cast<std::int16_t>(editor.CursorY / kGridStep * kGridStep);
  ShowPartAgain();
  const std::string name = AskFileName("Export to?");
  if (name.empty()) {
    ui::ClearPrompt();
    return;
  }
  const std::uint16_t handle = CreateExportFile(name);
  if (handle == dos::kNoHandle) return;
  ui::ShowWorking();
  const std::string text = partlib::ExchangeText(part);
  dos::DosStatus status = 0;
  // The write count is 16-bit, so the text goes out in blocks of at most kReadBlock bytes. For
  // example, 70000 bytes are written as 32767, 32767 and 4466. The loop stops at the first failed
  // write.
  for (std::size_t at = 0; at < text.size() && status == 0; at += kReadBlock) {
    const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(kReadBlock, text.size() - at));
    dos::FileWrite(handle, text.data() + at, count, status);
  }
  if (status != 0) {
    // The close status is discarded so that the write error is the one reported.
    dos::DosStatus ignored = 0;
    dos::FileClose(handle, ignored);
    ui::HideWorking();
    ui::ShowError(kUnableToWrite);
    return;
  }
  dos::FileClose(handle, status);
  ui::HideWorking();
  if (status != 0) {
    ui::ShowError(kUnableToClose);
    return;
  }
  ui::ClearPrompt();
}

void ImportCommand() {
  LibraryEditor& editor = Editor();
  CurrentPart& part = editor.part;
  // The question comes only when the part has unsaved changes; any answer but Yes ends the
  // command.
  if (part.changed && ui::AskNo("Abandon Changes to Current Part?") != kYes) return;
  std::string name = AskFileName("Import From?");
  if (name.empty()) {
    ShowPartAgain();
    return;
  }
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, 0, status);
  if (status != 0) {
    ui::ShowError(kUnableToOpen);
    // After the Abandon question, a file that fails to open leaves an empty part.
    ClearPart(part);
    ShowPartAgain();
    return;
  }
  ui::ShowWorking();
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> block(kReadBlock);
  while (true) {
    // A read shorter than a full block ends the file. A file whose size is an exact multiple of
    // kReadBlock takes one more read that returns 0 bytes.
    const std::uint16_t got = dos::FileRead(handle, block.data(), kReadBlock, status);
    if (status != 0) break;
    bytes.insert(bytes.end(), block.begin(), block.begin() + got);
    if (got < kReadBlock) break;
  }
  ui::HideWorking();
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  if (status != 0) {
    dos::DosStatus ignored = 0;
    dos::FileClose(handle, ignored);
    ClearPart(part);
    // The error position is the end of the bytes gathered before the failing read.
    EndOf(bytes, line, column);
    ShowImportError(kUnableToRead, line, column);
    ShowPartAgain();
    return;
  }
  // The text is parsed before the file is closed. A parse error is reported in place of any close
  // error, and the part is not cleared here in that case.
  const partlib::ExchangeReadResult read = partlib::ReadExchangeText(bytes, part);
  dos::FileClose(handle, status);
  if (!read.ok) {
    ui::ShowError(partlib::ExchangeErrorText(read));
  } else if (status != 0) {
    ClearPart(part);
    EndOf(bytes, line, column);
    // A close failure after a good parse still drops the part that was read.
    ShowImportError(kUnableToClose, line, column);
  } else {
    ui::ClearPrompt();
  }
  ShowPartAgain();
}

}  // namespace parsmith
