/*
 * Turns a key script, written in the macro body syntax, into the host's queue of keyboard and
 * mouse steps. ParseKeyScript walks the text word by word with ReadBodyWord. It turns characters
 * and key names into BIOS key pairs through KeyNameTable and ScanCodeTable, and host words into
 * mouse, break, wait and screenshot steps. The mask of buttons held is carried through the whole
 * script. ReadKeyScript takes the setting or the file it names and turns a failing offset into a
 * line and column. LoadKeyScriptFromEnvironment queues the result or ends the program.
 */
#include "ui/key_script.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/machine.h"
#include "host/pc_keyboard.h"
#include "ui/body_syntax.h"
#include "ui/key_names.h"

namespace ui {
namespace {

// Splits on spaces only. Runs of spaces, and leading or trailing ones, yield no empty words, so
// "MOVE  3 -2" gives three words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number within [low, high]. from_chars takes no leading "+" and, in base
// 16, no "0x", so "1A" passes as 26 while "0x1A" fails because parsing stops at the "x".
bool ParseInt(const std::string& word, int base, long low, long high, long& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return error == std::errc() && end == word.data() + word.size() && value >= low &&
         value <= high;
}

std::uint8_t ButtonMask(const std::string& word) {
  // A single letter in any case; anything else gives 0, which the caller reports as an error.
  const std::string upper = UpperName(word);
  if (upper == "L") return 1;
  if (upper == "R") return 2;
  if (upper == "M") return 4;
  return 0;
}

// A "{!...}" host word; appends its steps or returns an error text.
std::string HostWord(std::string_view body, std::uint8_t& buttons,
                     std::vector<host::ScriptStep>& steps) {
  const std::vector<std::string> words = Words(body);
  if (words.empty()) return "an empty host word";
  // Only the verb is upper-cased; the SHOT file name keeps its case.
  const std::string verb = UpperName(words[0]);
  long a = 0, b = 0;
  if (verb == "MOVE") {
    if (words.size() != 3 || !ParseInt(words[1], 10, -32768, 32767, a) ||
        !ParseInt(words[2], 10, -32768, 32767, b)) {
      return "{!MOVE dx dy} takes two numbers";
    }
    steps.emplace_back(host::ScriptMouseMove{static_cast<int>(a), static_cast<int>(b)});
  } else if (verb == "PRESS" || verb == "RELEASE" || verb == "CLICK") {
    // The mask carries over from earlier words, and each ScriptButtons step holds every button
    // down rather than a change. {!PRESS L} then {!CLICK R} gives masks 1, 3, 1, so L stays held
    // through the click.
    const std::uint8_t mask = words.size() == 2 ? ButtonMask(words[1]) : 0;
    if (mask == 0) return "{!" + verb + "} takes L, M or R";
    if (verb != "RELEASE") {
      buttons = static_cast<std::uint8_t>(buttons | mask);
      steps.emplace_back(host::ScriptButtons{buttons});
    }
    if (verb != "PRESS") {
      buttons = static_cast<std::uint8_t>(buttons & ~mask);
      steps.emplace_back(host::ScriptButtons{buttons});
    }
  } else if (verb == "BREAK" && words.size() == 1) {
    steps.emplace_back(host::ScriptBreak{});
  } else if (verb == "PRTSC" && words.size() == 1) {
    steps.emplace_back(host::ScriptPrintScreen{});
  } else if (verb == "KEY") {
    if (words.size() != 3 || !ParseInt(words[1], 16, 0, 255, a) ||
        !ParseInt(words[2], 16, 0, 255, b)) {
      return "{!KEY cc ss} takes two hexadecimal bytes";
    }
    steps.emplace_back(host::BiosKey{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  } else if (verb == "WAIT") {
    // Waits from 0 to 1000000 ticks are accepted.
    if (words.size() != 2 || !ParseInt(words[1], 10, 0, 1000000, a)) {
      return "{!WAIT ticks} takes a number of ticks";
    }
    steps.emplace_back(host::ScriptWait{static_cast<std::uint32_t>(a)});
  } else if (verb == "SHOT") {
    if (words.size() != 2) return "{!SHOT file.png} takes one file name";
    steps.emplace_back(host::ScriptScreenshot{words[1]});
  } else {
    // Also reached by BREAK or PRTSC followed by more words.
    return "unknown host word \"" + words[0] + "\"";
  }
  return {};
}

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

}  // namespace

std::optional<host::BiosKey> BiosKeyForName(std::string_view name) {
  const auto index = LookupKeyName(name);
  if (!index) return std::nullopt;
  // Indices below 20h are control characters. The four from 1Ch to 1Fh get fixed (character, scan)
  // pairs here; the rest come from host::KeyForCharacter. Index 0 cannot arrive, since
  // LookupKeyName never returns it.
  if (*index < 0x20) {
    switch (*index) {
      case 0x1C:
        return host::BiosKey{0x1C, 0x2B};
      case 0x1D:
        return host::BiosKey{0x1D, 0x1B};
      case 0x1E:
        return host::BiosKey{0x1E, 0x07};
      case 0x1F:
        return host::BiosKey{0x1F, 0x0C};
      default:
        return host::KeyForCharacter(static_cast<std::uint8_t>(*index));
    }
  }
  // Other names are extended keys: character 0 with the scan code that ScanCodeTable maps to the
  // index. "F1", index 46h, gives {0, 3Bh}. Every index from 20h to 7Fh except MMB's 73h has such
  // a scan code.
  for (std::size_t scan = 0; scan < ScanCodeTable.size(); ++scan) {
    if (ScanCodeTable[scan] == *index) return host::BiosKey{0, static_cast<std::uint8_t>(scan)};
  }
  return std::nullopt;  // MMB: a mouse button, not a key
}

KeyScriptResult ParseKeyScript(std::string_view text) {
  KeyScriptResult result;
  std::uint8_t buttons = 0;
  // Every failure clears the steps, so a caller gets either the whole script or none of it, plus
  // the offset of the word that failed.
  auto fail = [&](std::size_t offset, std::string why) {
    result.ok = false;
    result.error_offset = offset;
    result.error = std::move(why);
    result.steps.clear();
    return result;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    // Control characters between words are skipped, which lets a script span lines.
    if (static_cast<std::uint8_t>(text[i]) < 0x20) {
      ++i;
      continue;
    }
    // The words are those of macro bodies (ui/body_syntax.h); what a
    // keyboard cannot type, and the playback commands, are refused.
    const BodyWord word = ReadBodyWord(text, i);
    std::optional<std::string_view> name;  // a key given by its name
    switch (word.kind) {
      case BodyWordKind::kCharacter: {
        const host::BiosKey key = host::KeyForCharacter(word.character);
        // KeyForCharacter returning character 0 is taken as a character no key types.
        if (key.character == 0) return fail(i, "a character no key types");
        result.steps.emplace_back(key);
        break;
      }
      case BodyWordKind::kUnclosed:
        return fail(i, "a \"{\" without its \"}\"");
      case BodyWordKind::kHostWord: {
        const std::string error = HostWord(word.text, buttons, result.steps);
        if (!error.empty()) return fail(i, error);
        break;
      }
      case BodyWordKind::kCommand:
        if (IsPlaybackCommand(word.command)) {
          return fail(i, "\"" + std::string(text.substr(i, 3)) +
                             "\" is a playback command of macros, not a key");
        }
        // A command that is not a playback command is read as the key named by the one character
        // after its first, and looked up below like a {name}.
        name = text.substr(i + 1, 1);
        break;
      case BodyWordKind::kName:
        name = word.text;
        break;
    }
    if (name) {
      // A middle-button press and release layered over the buttons already held; the carried mask
      // itself is not changed.
      if (UpperName(*name) == "MMB") {
        result.steps.emplace_back(host::ScriptButtons{static_cast<std::uint8_t>(buttons | 4)});
        result.steps.emplace_back(host::ScriptButtons{buttons});
      } else {
        // Names are upper-cased first, so {enter} and {ENTER} are the same key. The error message
        // quotes the name as written.
        const auto key = BiosKeyForName(UpperName(*name));
        if (!key) return fail(i, "unknown key name \"{" + std::string(*name) + "}\"");
        result.steps.emplace_back(*key);
      }
    }
    i += word.length;
  }
  return result;
}

KeyScriptLoad ReadKeyScript(std::string_view setting) {
  KeyScriptLoad load;
  std::string text(setting);
  std::string source = "RACOD_KEYS";
  // "@path" reads the file in binary mode. The fault then names the path instead of RACOD_KEYS,
  // and line and column count within the file's text.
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
  KeyScriptResult parsed = ParseKeyScript(text);
  if (!parsed.ok) {
    load.fault = source + ", " + PlaceOf(text, parsed.error_offset) + ": " + parsed.error;
    return load;
  }
  load.steps = std::move(parsed.steps);
  load.ok = true;
  return load;
}

void LoadKeyScriptFromEnvironment() {
  // The zero-tick wait is queued before anything else. It comes ahead of the script's steps, and
  // stays the only step when RACOD_KEYS is unset or empty.
  host::QueueScriptStep(host::ScriptWait{0});
  const std::optional<std::string> setting = host::GetEnvironment("RACOD_KEYS");
  if (!setting || setting->empty()) return;
  KeyScriptLoad load = ReadKeyScript(*setting);
  if (!load.ok) {
    // The fault already holds the source and place; the program then ends with kBadScriptExitCode.
    std::fprintf(stderr, "racod: bad key script: %s\n", load.fault.c_str());
    host::TerminateProgram(kBadScriptExitCode);
  }
  for (host::ScriptStep& step : load.steps) host::QueueScriptStep(std::move(step));
}

}  // namespace ui
