// Worksheet files and block files: the 32-byte header, the raw object image
// of a worksheet file, the record stream of a block file, the library names
// of the parts after either, and the backup rule.
//
// A worksheet file is the header (image size N, the cursor and the zoom
// scale when saved), the N bytes of the object list exactly as in memory
// with the state flags cleared, then one counted string per part record,
// the part's library name. A block file is the header (image size 0, zoom
// 0, the block's reference point), records one after another ended by an
// end record, then the parts' names. Both readers accept both forms.
//
// This is data code: it shows nothing. An operation returns a FileOutcome,
// and the command that called it shows FileOutcomeMessage. What must be
// said or asked in the middle of a read (a part missing from the libraries,
// the off-sheet question) goes through ReadEvents.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bytes/little_endian.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"

namespace worksheet {

inline constexpr std::size_t kFileHeaderBytes = 32;
inline constexpr std::size_t kMagicBytes = 17;
inline constexpr std::size_t kReservedBytes = 5;
// The largest image a worksheet file may hold (80000h).
inline constexpr std::uint32_t kLargestImageBytes = 0x80000;
// The image is read in pieces of this size straight into the list.
inline constexpr std::uint32_t kImagePieceBytes = 1024;

// "Schematic File" CR LF ^Z.
inline constexpr std::array<std::uint8_t, kMagicBytes> kFileMagic = {
    'S', 'c', 'h', 'e', 'm', 'a', 't', 'i', 'c', ' ', 'F', 'i', 'l', 'e', 0x0D, 0x0A, 0x1A};

struct FileHeader {
  std::array<std::uint8_t, kMagicBytes> Magic;        // 0
  std::array<std::uint8_t, kReservedBytes> Reserved;  // 17: kept from the file last loaded
  bytes::LeLong ImageSize;  // 22: N; 0 in a block file
  bytes::LeWord X;          // 26: cursor x; a block file's reference x
  bytes::LeWord Y;          // 28: cursor y; reference y
  bytes::LeWord Zoom;       // 30: zoom scale; 0 in a block file
};
static_assert(sizeof(FileHeader) == kFileHeaderBytes);

// The four rules of a valid header: the magic matches; the zoom is 0
// exactly when the image size is 0; the zoom is 0, 1, 2, 5, 10 or 20; the
// image size is at most 524288.
bool CheckHeader(const FileHeader& header);

// How a file operation ended.
enum class FileOutcome : std::uint8_t {
  kDone,
  kNotFound,      // load: no such file (the empty worksheet keeps the name)
  kOpenFailed,    // any other failure to open
  kNotAWorksheet, // bad header, or an image whose records do not fit together
  kReadFailed,    // a read failed or the file ended early
  kCloseFailed,
  kListFull,      // the list could not grow: the command is abandoned
  kBackupFailed,  // the .BAK file could not be made: nothing written
  kCreateFailed,  // the new file could not be created or put in place
  kWriteFailed,   // a write stored fewer bytes than asked
};

inline constexpr std::string_view kNewWorksheetNotice = "<<<New Worksheet>>>";
inline constexpr std::string_view kPartNotInLibrary = "<<<ERROR>>> Part Not In Library - ";
inline constexpr std::string_view kOffSheetQuestion = "Delete Objects OFF of the sheet?";

// The message a command shows for an outcome: kNewWorksheetNotice for
// kNotFound, the error texts for the failures, nothing for kDone.
std::string_view FileOutcomeMessage(FileOutcome outcome);

// The answer to the off-sheet question.
enum class OffSheetAnswer : std::uint8_t { kEscape, kNo, kYes };

// What a read reports and asks while it runs.
class ReadEvents {
 public:
  virtual ~ReadEvents() = default;
  // A part's library name is in no loaded library; the part is left out.
  virtual void PartNotInLibrary(std::string_view name) = 0;
  // "Delete Objects OFF of the sheet?", at the first object of a read that
  // lies off the sheet (and after Escape at the next one).
  virtual OffSheetAnswer AskDeleteOffSheet() = 0;
};

// What worksheet files keep besides the list: the reserved header bytes of
// the file last loaded, and the file-open mark of a load or import in
// progress (the handle, kNoHandle when none).
struct WorksheetFileState {
  std::array<std::uint8_t, kReservedBytes> Reserved{};
  std::uint16_t OpenHandle = dos::kNoHandle;
};
WorksheetFileState& WorksheetFiles();

// Closes a file a load or import left open when its command was abandoned,
// and clears the mark. Nothing when none is open.
void CloseOpenWorksheetFile();

// The cursor and zoom a worksheet file records.
struct FilePlace {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t zoom = 1;
};

// Reads a worksheet or block file into the list, which the caller has just
// made a new worksheet. A worksheet file's image replaces the list (grown
// once to N bytes, read in 1024-byte pieces, recounted, part names
// resolved); a block file's records are added at their stored places. On
// kDone `header` is the file's header. On any other outcome the list holds
// whatever was read and the caller makes a new worksheet again.
FileOutcome LoadWorksheetFile(std::string name, ReadEvents& events, FileHeader& header);

// Adds the objects of a worksheet or block file at the cursor: a block
// file's reference point lands on (cx, cy), a worksheet's origin does. On a
// failure the records read so far stay and the parts among them are
// removed; the list is otherwise as it was.
FileOutcome ImportFile(std::string name, std::int16_t cx, std::int16_t cy, ReadEvents& events);

// The same two readers over bytes in memory (fuzzing and benchmarks).
FileOutcome LoadWorksheetBytes(std::span<const std::uint8_t> file, ReadEvents& events,
                               FileHeader& header);
FileOutcome ImportBytes(std::span<const std::uint8_t> file, std::int16_t cx, std::int16_t cy,
                        ReadEvents& events);

// Writes the list as a worksheet file: the header record, every visible
// record with its flags cleared, the end record, then the parts' library
// names. The bytes go to a new file of a temporary name in the same folder;
// only when all of them and the close succeeded is the backup made
// (MakeBackup) and the new file renamed onto the name. Any failure removes
// the temporary file and leaves a file of that name as it was. Clears
// WorksheetModified on kDone and only then.
FileOutcome SaveWorksheetFile(std::string name, const FilePlace& place);

// Writes the visible objects touching the rectangle (never the header) as
// a block file with the reference point, the same safe way.
// WorksheetModified is not changed.
FileOutcome ExportBlockFile(std::string name, const HitRectangle& rectangle, std::int16_t x,
                            std::int16_t y);

// The backup rule: when the option is on and the file exists, any old
// backup is deleted and the file renamed to BackupName. False when that
// fails (the file is then as it was, or already the backup).
bool MakeBackup(std::string name);

// The name with a "." among its last four characters cut there, and ".BAK"
// appended: ALU.SCH and ALU both give ALU.BAK.
std::string BackupName(std::string_view name);

}  // namespace worksheet
