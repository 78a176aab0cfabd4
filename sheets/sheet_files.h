// The worksheet file operations as the commands use them: the current
// worksheet loaded from and written to its file, and blocks imported and
// exported, each showing its prompts and messages.
#pragma once

#include <cstdint>
#include <string_view>

#include "dos/dos_services.h"
#include "worksheet/hit_test.h"

namespace sheets {

inline constexpr std::string_view kLoadFilePrompt = "load file?";
inline constexpr std::string_view kWriteToFilePrompt = "Write to file?";
inline constexpr std::string_view kWritingPrompt = "Writing ";

// Replaces the worksheet with the file's. A missing file leaves a new
// empty worksheet that keeps the name ("<<<New Worksheet>>>"); any other
// failure shows its message, makes the worksheet new and unnamed and
// answers false. A list that cannot grow abandons the command afterwards.
bool LoadWorksheet(std::string_view name);

// Writes the worksheet under the name (shows "Writing " and the name and
// "Working"); the failure's message when it was not written.
bool SaveWorksheet(std::string_view name);

// Block Import and Export: the file's objects added at the cursor, or the
// objects touching the rectangle written with the end corner as reference.
bool ImportWorksheetFile(std::string_view name, std::int16_t cx, std::int16_t cy);
bool ExportBlock(std::string_view name, const worksheet::HitRectangle& rectangle,
                 std::int16_t x, std::int16_t y);

// Loads the worksheet of the current name; with none, asks "load file?"
// (the first call of the program asks nothing and starts a new unnamed
// worksheet). Returns the DOS status of making a new worksheet (0 when it
// could, or when none was made).
dos::DosStatus OpenWorksheet();

// Writes the worksheet under the current name, asking "Write to file?"
// when it has none; true when it was written.
bool UpdateFile();

}  // namespace sheets
