/*
 * Reads and writes macro files against the shared macro buffer. FileCharacters pulls bytes from a
 * ByteSource in 128-byte chunks and hands Reader one character at a time. Reader looks for each
 * "{NAME}=" head, removes the key's old definition, and appends the new body to the buffer.
 * CaptureStart marks where the current definition began, so a definition left unfinished when
 * reading stops is cut off by resetting MacroFill to it. ReadMacroFile opens the DOS file, or
 * failing that the installed data's copy. WriteMacroFile writes MacroFileImage to a ".$$$" file
 * first and only then replaces the named file.
 */
#include "macros/macro_file.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

#include "dos/dos_services.h"
#include "host/data_paths.h"
#include "host/dos_files.h"
#include "macros/macro_capture.h"
#include "ui/body_syntax.h"
#include "ui/key_input.h"
#include "ui/messages.h"

namespace macros {
namespace {

constexpr std::size_t kReadChunk = 128;
// Both end codes are negative while every character is 0 to 7Fh, so callers read "while c >= 0"
// and test the sign to learn that the stream has stopped.
constexpr int kEnd = -1;
constexpr int kFailed = -2;

// The file's characters one at a time through a 128-byte buffer, bit 7
// cleared, ending at 1Ah.
class FileCharacters {
 public:
  explicit FileCharacters(const ByteSource& source) : source_(source) {}

  bool Failed() const { return ended_ == kFailed; }

  int Next() {
    // Once the stream has ended, every later call returns the same code. SkipBody and
    // ReadDefinition can therefore call Next again after the end and still see it.
    if (ended_ != 0) return ended_;
    if (at_ == count_) {
      const int got = source_(chunk_);
      // A negative count from the source becomes kFailed and stays that way; Failed() reports it
      // to Run after the loop.
      if (got < 0) return ended_ = kFailed;
      if (got == 0) return ended_ = kEnd;
      count_ = static_cast<std::size_t>(got);
      at_ = 0;
    }
    // Bit 7 is masked before the 1Ah test, so a byte 9Ah also ends the file.
    const auto c = static_cast<std::uint8_t>(chunk_[at_++] & 0x7F);
    if (c == kEndOfFile) return ended_ = kEnd;
    return c;
  }

 private:
  const ByteSource& source_;
  std::array<std::uint8_t, kReadChunk> chunk_{};
  std::size_t count_ = 0;
  std::size_t at_ = 0;
  int ended_ = 0;
};

// Reads past a body to the "{}" that ends it; false at the file's end.
bool SkipBody(FileCharacters& file) {
  // Control characters are skipped without updating previous, so "{", CR, LF, "}" still counts as
  // the closing "{}".
  int previous = 0;
  for (int c = file.Next(); c >= 0; c = file.Next()) {
    if (c < 0x20) continue;
    if (previous == '{' && c == '}') return true;
    previous = c;
  }
  return false;
}

class Reader {
 public:
  Reader(MacroState& state, const ByteSource& source) : state_(state), file_(source) {}

  MacroReadResult Run() {
    std::optional<int> pending;  // a character read ahead
    for (;;) {
      // Each pass marks the buffer's fill here. A definition that stops part way is dropped when
      // MacroFill is set back to this mark at the end.
      state_.CaptureStart = state_.buffer.MacroFill;
      int c = pending ? *pending : file_.Next();
      pending.reset();
      while (c >= 0 && c != '{') c = file_.Next();
      if (c < 0) break;
      std::string name;
      for (c = file_.Next(); c >= 0 && c != '}'; c = file_.Next()) {
        // Only the first kLongestFileName characters are kept, but reading still runs to the "}".
        // An overlong name then simply fails the lookup.
        if (name.size() < kLongestFileName) name.push_back(static_cast<char>(c));
      }
      if (c < 0) {
        UnexpectedEnd(c);
        break;
      }
      name = ui::UpperName(name);
      c = file_.Next();
      // After "}" comes "=", or the entry is faulty.
      if (c != '=') {
        Fail("<<<Macro ERROR>>> Expected to find \"=\"");
        if (c < 0) break;
        // The character just read is replayed as the next one. For "{F1}{F2}=x{}", the "{" after
        // "{F1}" starts the name F2, and that definition still loads.
        pending = c;  // reading goes on at the next "{", which may be this one
        continue;
      }
      const auto key = ui::KeyOfName(name);
      // An unknown name and a known but unbindable key give different messages. In both cases the
      // body is skipped up to its "{}".
      if (!key || !Bindable(*key)) {
        Fail(!key ? std::string("<<<Macro ERROR>>> Macro Name Undefined")
                  : "<<<Macro Definition ERROR>>> {" + name + "}");
        if (!SkipBody(file_)) break;
        continue;
      }
      if (!ReadDefinition(BindingIndex(*key))) break;
    }
    // A failing read adds its DOS message once, after any others. UnexpectedEnd stays silent for
    // kFailed, so the same stop is not reported twice.
    if (file_.Failed()) Fail(kUnableToRead);
    state_.buffer.MacroFill = state_.CaptureStart;
    return std::move(result_);
  }

 private:
  void Fail(std::string_view message) {
    result_.success = false;
    result_.messages.emplace_back(message);
  }

  // The file ended inside a name or a body; a failing read is reported
  // once reading has stopped.
  void UnexpectedEnd(int c) {
    if (c != kFailed) Fail("<<<Read File ERROR>>> Unexpected EOF");
  }

  // The body appended after the key's new head; false when reading stops.
  bool ReadDefinition(std::size_t index) {
    MacroBuffer& buffer = state_.buffer;
    // The old definition goes first. Deleting it compacts the buffer and lowers MacroFill, which
    // is why CaptureStart is only taken afterwards.
    DeleteBinding(state_, index);
    state_.CaptureStart = buffer.MacroFill;
    // The flag is cleared, so only an overflow during this definition counts.
    buffer.BufferFull = false;
    Append(buffer, DefinitionHead(index));
    int previous = 0;
    for (;;) {
      const int c = file_.Next();
      if (c < 0) {
        UnexpectedEnd(c);
        return false;
      }
      if (c < 0x20) continue;
      Append(buffer, static_cast<std::uint8_t>(c));
      // The closing "{}" is appended before the loop ends, so the stored definition keeps its
      // terminator.
      if (previous == '{' && c == '}') break;
      previous = c;
    }
    // The bytes appended so far are cut off by Run's reset of MacroFill. The key's old definition
    // was already removed, so the key is left unbound.
    if (buffer.BufferFull) {
      Fail(kBufferFullMessage);
      return false;
    }
    // The binding is set only once the whole body is in place. Moving CaptureStart past it keeps
    // Run's reset from removing it.
    buffer.MacroBinding[index] = state_.CaptureStart;
    state_.CaptureStart = buffer.MacroFill;
    return true;
  }

  MacroState& state_;
  FileCharacters file_;
  MacroReadResult result_;
};

// The installed data's copy of a file the working directory does not hold.
std::optional<std::vector<std::uint8_t>> InstalledFile(std::string_view name) {
  const auto path = host::FindDataFile(name);
  if (!path) return std::nullopt;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return std::nullopt;
  // The whole file is read into memory, and the span overload of ReadMacroDefinitions serves it
  // from there.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void ShowMessages(const MacroReadResult& result) {
  for (const std::string& message : result.messages) ui::ShowError(message);
}

// Only an extension after the last "\", ":" or "/" is removed. "MACROS.MAC" becomes "MACROS.$$$",
// and "C:\A.B\MACROS" becomes "C:\A.B\MACROS.$$$".
std::string TemporaryNameFor(std::string_view name) {
  std::string temporary(name);
  const std::size_t slash = temporary.find_last_of("\\:/");
  const std::size_t dot = temporary.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    temporary.resize(dot);
  }
  return temporary + ".$$$";
}

}  // namespace

MacroReadResult ReadMacroDefinitions(MacroState& state, const ByteSource& source) {
  return Reader(state, source).Run();
}

MacroReadResult ReadMacroDefinitions(MacroState& state, std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  // The lambda holds `at` and `bytes` by reference, so it must only be used within this call. It
  // returns 0 once every byte has been served, which ends the file.
  const ByteSource source = [&](std::span<std::uint8_t> chunk) {
    const std::size_t count = std::min(chunk.size(), bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, chunk.begin());
    at += count;
    return static_cast<int>(count);
  };
  return ReadMacroDefinitions(state, source);
}

std::vector<std::uint8_t> MacroFileImage(const MacroBuffer& buffer) {
  std::vector<std::uint8_t> image;
  const std::string_view text = buffer.Text();
  std::uint32_t start = 0;
  while (start < text.size()) {
    // Each definition is split on its own, so no output line spans two definitions. A trailing
    // definition without "{}" runs to MacroFill.
    const std::uint32_t end = DefinitionEnd(buffer, start);
    // A 160-character definition gives lines of 75, 75 and 10 characters, each followed by CR LF.
    for (std::uint32_t line = start; line < end; line += kMacroFileLine) {
      const std::string_view part =
          text.substr(line, std::min<std::size_t>(kMacroFileLine, end - line));
      image.insert(image.end(), part.begin(), part.end());
      image.push_back('\r');
      image.push_back('\n');
    }
    start = end;
  }
  image.push_back(kEndOfFile);
  return image;
}

bool ReadMacroFile(MacroState& state, std::string_view name, MissingFile missing) {
  std::string dos_name(name);
  dos::DosStatus status = 0;
  // Open mode 0 opens the file for reading.
  const std::uint16_t handle = dos::FileOpen(dos_name, 0, status);
  MacroReadResult result;
  if (status == 0) {
    const ByteSource source = [handle](std::span<std::uint8_t> chunk) {
      dos::DosStatus read_status = 0;
      const std::uint16_t count = dos::FileRead(
          handle, chunk.data(), static_cast<std::uint16_t>(chunk.size()), read_status);
      // A read error becomes kFailed; otherwise the DOS count goes through, and 0 ends the file.
      return read_status != 0 ? kFailed : int{count};
    };
    result = ReadMacroDefinitions(state, source);
    dos::DosStatus close_status = 0;
    dos::FileClose(handle, close_status);
  } else if (const auto installed = InstalledFile(name)) {
    result = ReadMacroDefinitions(state, *installed);
  } else if (missing == MissingFile::kFine && (status == 2 || status == 3)) {
    return true;
  } else {
    result.success = false;
    result.messages.emplace_back(kUnableToRead);
  }
  ShowMessages(result);
  return result.success;
}

bool WriteMacroFile(const MacroState& state, std::string_view name) {
  const std::vector<std::uint8_t> image = MacroFileImage(state.buffer);
  std::string final_name(name);
  std::string temporary = TemporaryNameFor(name);
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileCreate(temporary, 0, status);
  bool written = status == 0;
  // The image is written in 128-byte pieces. A short write counts as a failure and stops the loop.
  for (std::size_t at = 0; written && at < image.size(); at += kReadChunk) {
    const auto count = static_cast<std::uint16_t>(std::min(kReadChunk, image.size() - at));
    const std::uint16_t stored = dos::FileWrite(handle, image.data() + at, count, status);
    written = status == 0 && stored == count;
  }
  // The temporary file is closed even after a failed write, and a failed close also counts as
  // failure.
  if (handle != dos::kNoHandle) {
    dos::DosStatus close_status = 0;
    dos::FileClose(handle, close_status);
    written = written && close_status == 0;
  }
  if (written) {
    // The old copy goes only once the new one is complete.
    if (host::DosFileExists(final_name)) {
      std::string old_name = final_name;
      dos::FileDelete(old_name, status);
      written = status == 0;
    }
    if (written) {
      dos::FileRename(temporary, final_name, status);
      written = status == 0;
    }
  }
  if (!written) {
    // On any failure, a temporary file that exists is removed. The named file is left in place
    // unless its delete had already succeeded.
    if (handle != dos::kNoHandle && host::DosFileExists(temporary))
      dos::FileDelete(temporary, status);
    ui::ShowError(kUnableToWrite);
    return false;
  }
  return true;
}

}  // namespace macros
