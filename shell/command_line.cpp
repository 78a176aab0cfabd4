/*
 * Turns a DOS command tail into switch flags and one start-up name, and builds such a tail from
 * the host's arguments. Name reads the zero-filled name buffer up to its first zero byte.
 */
#include "shell/command_line.h"

#include <cstring>

namespace shell {

std::string_view CommandLine::Name() const {
  return {StartupName.data(), ::strnlen(StartupName.data(), StartupName.size())};
}

CommandLine ScanCommandTail(std::string_view tail) {
  CommandLine line;
  std::size_t i = 0;
  while (i < tail.size()) {
    const char c = tail[i];
    if (c == ' ') {
      ++i;
    } else if (c == '/') {
      ++i;
      // A "/" at the very end of the tail ends the scan with no switch set.
      if (i == tail.size()) break;
      char letter = tail[i++];
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      // A "/" followed by a non-letter, such as "/3", uses up that character but sets nothing.
      if (letter >= 'A' && letter <= 'Z') line.SwitchFlags[letter - 'A'] = kTrue;
    } else {
      // Each new word clears the buffer first, so the last word in the tail is the one kept.
      line.StartupName.fill('\0');
      std::size_t length = 0;
      while (i < tail.size() && tail[i] != ' ' && tail[i] != '/') {
        // At most 127 characters are kept, so at least one zero byte always follows; the rest of a
        // longer word is skipped.
        if (length + 1 < line.StartupName.size()) line.StartupName[length++] = tail[i];
        ++i;
      }
    }
  }
  return line;
}

std::string CommandTailFromArguments(int argc, char** argv) {
  constexpr std::size_t kMaxTail = 126;
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    tail += ' ';
    tail += argv[i];
  }
  if (tail.size() > kMaxTail) tail.resize(kMaxTail);
  return tail;
}

}  // namespace shell
