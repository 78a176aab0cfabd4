/*
 * Translates a host key, named by its HID usage and the modifiers held, into the character and
 * scan code pair the BIOS would buffer, and maps plain ASCII characters back to such pairs.
 * TranslateHidKey tries the letter, digit, function-key and keypad ranges first, each with its own
 * helper. It then tries the single keys, then the punctuation and editing tables. An unmatched
 * usage or combination gives the default TranslatedKey, whose action is kNone. KeyForCharacter
 * reads the same letter, digit and punctuation tables in reverse.
 */
#include "host/pc_keyboard.h"

#include <array>

namespace host {
namespace {

// HID usages of the keys this table knows.
constexpr std::uint16_t kUsageA = 0x04, kUsageZ = 0x1D;
constexpr std::uint16_t kUsage1 = 0x1E, kUsage0 = 0x27;
constexpr std::uint16_t kUsageEnter = 0x28, kUsageEscape = 0x29, kUsageBackspace = 0x2A;
constexpr std::uint16_t kUsageTab = 0x2B, kUsageSpace = 0x2C;
constexpr std::uint16_t kUsageF1 = 0x3A, kUsageF10 = 0x43;
constexpr std::uint16_t kUsagePrintScreen = 0x46, kUsageScrollLock = 0x47, kUsagePause = 0x48;
constexpr std::uint16_t kUsageKeypadSlash = 0x54, kUsageKeypadEnter = 0x58;
constexpr std::uint16_t kUsageKeypad1 = 0x59, kUsageKeypadPeriod = 0x63;

constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Punctuation keys: usage, scan code, plain, shifted, with Ctrl (0: none),
// with Alt (scan code of the Alt pair, 0: none).
struct PunctuationKey {
  std::uint16_t usage;
  std::uint8_t scan;
  char plain;
  char shifted;
  std::uint8_t ctrl;
  std::uint8_t alt_scan;
};
constexpr PunctuationKey kPunctuation[] = {
    {0x2D, 0x0C, '-', '_', 0x1F, 0x82}, {0x2E, 0x0D, '=', '+', 0, 0x83},
    {0x2F, 0x1A, '[', '{', 0x1B, 0},    {0x30, 0x1B, ']', '}', 0x1D, 0},
    {0x31, 0x2B, '\\', '|', 0x1C, 0},   {0x33, 0x27, ';', ':', 0, 0},
    {0x34, 0x28, '\'', '"', 0, 0},      {0x35, 0x29, '`', '~', 0, 0},
    {0x36, 0x33, ',', '<', 0, 0},       {0x37, 0x34, '.', '>', 0, 0},
    {0x38, 0x35, '/', '?', 0, 0},
};

// Index 0 holds the character for digit 0, which matches how Digit numbers the keys; only indices
// 0 to 9 are ever read.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";  // index = digit

// The editing block and arrows: usage, scan code, scan code with Ctrl.
struct EditingKey {
  std::uint16_t usage;
  std::uint8_t scan;
  std::uint8_t ctrl_scan;
};
constexpr EditingKey kEditing[] = {
    {0x49, 0x52, 0x92},  // Insert
    {0x4A, 0x47, 0x77},  // Home
    {0x4B, 0x49, 0x84},  // Page Up
    {0x4C, 0x53, 0x93},  // Delete
    {0x4D, 0x4F, 0x75},  // End
    {0x4E, 0x51, 0x76},  // Page Down
    {0x4F, 0x4D, 0x74},  // Right
    {0x50, 0x4B, 0x73},  // Left
    {0x51, 0x50, 0x91},  // Down
    {0x52, 0x48, 0x8D},  // Up
};

// Keypad 1-9, 0, "." : scan code, digit with Num Lock, editing key without.
constexpr std::uint8_t kKeypadScan[] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D,
                                        0x47, 0x48, 0x49, 0x52, 0x53};
constexpr char kKeypadChar[] = "1234567890.";

TranslatedKey Key(std::uint8_t character, std::uint8_t scan) {
  return {KeyAction::kKey, {character, scan}};
}

TranslatedKey Letter(std::uint16_t usage, const KeyModifiers& m) {
  // Usage 0x06 gives index 2. That is 'c' plainly, or 'C' when exactly one of Shift and Caps Lock
  // is on. With Ctrl it is control byte 3. With Alt it is character 0, and Alt is tested first, so
  // it wins over Ctrl.
  const int index = usage - kUsageA;
  const std::uint8_t scan = kLetterScan[index];
  if (m.alt) return Key(0, scan);
  if (m.ctrl) return Key(static_cast<std::uint8_t>(index + 1), scan);
  const bool upper = m.shift != m.caps_lock;
  return Key(static_cast<std::uint8_t>((upper ? 'A' : 'a') + index), scan);
}

TranslatedKey Digit(std::uint16_t usage, const KeyModifiers& m) {
  // kUsage1 gives 1, up to 0x26 giving 9, while kUsage0 comes last but means 0. The scan code is
  // the digit plus one, so digit 1 gets 0x02 and digit 0 gets 0x0B.
  const int digit = usage == kUsage0 ? 0 : usage - kUsage1 + 1;
  const auto scan = static_cast<std::uint8_t>(digit == 0 ? 0x0B : digit + 1);
  // With Alt only the scan code counts: 0x78 for digit 1 up to 0x80 for digit 9, then 0x81 for
  // digit 0.
  if (m.alt) return Key(0, static_cast<std::uint8_t>(digit == 0 ? 0x81 : 0x77 + digit));
  if (m.ctrl) {
    if (digit == 2) return Key(0, 0x03);     // Ctrl-2 gives the NUL key
    if (digit == 6) return Key(0x1E, scan);  // Ctrl-6 gives ^^
    return {};
  }
  return Key(static_cast<std::uint8_t>(m.shift ? kShiftedDigits[digit] : '0' + digit), scan);
}

TranslatedKey FunctionKey(std::uint16_t usage, const KeyModifiers& m) {
  // F3 (usage 0x3C) gives index 2 and so scan 0x3D, or 0x56 with Shift, 0x60 with Ctrl and 0x6A
  // with Alt, always with character 0.
  const int index = usage - kUsageF1;
  std::uint8_t base = 0x3B;
  if (m.alt) {
    base = 0x68;
  } else if (m.ctrl) {
    base = 0x5E;
  } else if (m.shift) {
    base = 0x54;
  }
  return Key(0, static_cast<std::uint8_t>(base + index));
}

TranslatedKey Keypad(std::uint16_t usage, const KeyModifiers& m) {
  switch (usage) {
    case kUsageKeypadSlash:
      return Key('/', 0x35);
    case 0x55:
      return Key('*', 0x37);
    case 0x56:
      return Key('-', 0x4A);
    case 0x57:
      return Key('+', 0x4E);
    case kUsageKeypadEnter:
      return Key(m.ctrl ? 0x0A : 0x0D, 0x1C);
    default:
      break;
  }
  const int index = usage - kUsageKeypad1;
  const std::uint8_t scan = kKeypadScan[index];
  // A digit or '.' comes only when exactly one of Num Lock and Shift is on and neither Ctrl nor
  // Alt is held. Otherwise the key acts as its editing key, and with Ctrl its code is found in
  // kEditing by scan code.
  if (m.num_lock != m.shift && !m.ctrl && !m.alt) {
    return Key(static_cast<std::uint8_t>(kKeypadChar[index]), scan);
  }
  if (m.ctrl) {
    for (const EditingKey& key : kEditing) {
      if (key.scan == scan) return Key(0, key.ctrl_scan);
    }
    return {};
  }
  return Key(0, scan);  // keypad 5 without Num Lock has no table entry
}

}  // namespace

TranslatedKey TranslateHidKey(std::uint16_t usage, const KeyModifiers& m) {
  if (usage >= kUsageA && usage <= kUsageZ) return Letter(usage, m);
  if (usage >= kUsage1 && usage <= kUsage0) return Digit(usage, m);
  if (usage >= kUsageF1 && usage <= kUsageF10) return FunctionKey(usage, m);
  if (usage >= kUsageKeypadSlash && usage <= kUsageKeypadPeriod) return Keypad(usage, m);
  switch (usage) {
    case kUsageEnter:
      return Key(m.ctrl ? 0x0A : 0x0D, 0x1C);
    case kUsageEscape:
      return Key(0x1B, 0x01);
    case kUsageBackspace:
      return Key(m.ctrl ? 0x7F : 0x08, 0x0E);
    case kUsageTab:
      if (m.shift) return Key(0, 0x0F);
      return m.ctrl || m.alt ? TranslatedKey{} : Key(0x09, 0x0F);
    case kUsageSpace:
      return Key(' ', 0x39);
    case kUsagePrintScreen:
      if (m.ctrl) return Key(0, 0x72);
      return {KeyAction::kPrintScreen, {}};
    case kUsagePause:
    case kUsageScrollLock:
      // Pause and Scroll Lock give a Break request only with Ctrl; alone they give nothing.
      return m.ctrl ? TranslatedKey{KeyAction::kControlBreak, {}} : TranslatedKey{};
    default:
      break;
  }
  for (const PunctuationKey& key : kPunctuation) {
    if (key.usage != usage) continue;
    // Alt wins over Ctrl, which wins over Shift; a zero table entry means that combination gives
    // no key.
    if (m.alt) return key.alt_scan != 0 ? Key(0, key.alt_scan) : TranslatedKey{};
    if (m.ctrl) return key.ctrl != 0 ? Key(key.ctrl, key.scan) : TranslatedKey{};
    return Key(static_cast<std::uint8_t>(m.shift ? key.shifted : key.plain), key.scan);
  }
  for (const EditingKey& key : kEditing) {
    if (key.usage != usage) continue;
    return Key(0, m.ctrl ? key.ctrl_scan : key.scan);
  }
  return {};
}

BiosKey KeyForCharacter(std::uint8_t character) {
  // Both cases of a letter, a digit and its shifted character, and both characters of a
  // punctuation key share one scan code, since the pair carries the character itself.
  if (character >= 'a' && character <= 'z') {
    return {character, kLetterScan[character - 'a']};
  }
  if (character >= 'A' && character <= 'Z') {
    return {character, kLetterScan[character - 'A']};
  }
  if (character >= '0' && character <= '9') {
    return {character, static_cast<std::uint8_t>(character == '0' ? 0x0B : character - '0' + 1)};
  }
  for (int digit = 0; digit < 10; ++digit) {
    if (kShiftedDigits[digit] == character) {
      return {character, static_cast<std::uint8_t>(digit == 0 ? 0x0B : digit + 1)};
    }
  }
  for (const PunctuationKey& key : kPunctuation) {
    if (key.plain == static_cast<char>(character) || key.shifted == static_cast<char>(character)) {
      return {character, key.scan};
    }
  }
  // These come before the 1 to 26 test, so bytes 8, 9 and 13 get Backspace, Tab and Enter rather
  // than Ctrl plus a letter.
  switch (character) {
    case ' ':
      return {character, 0x39};
    case 0x0D:
      return {character, 0x1C};
    case 0x1B:
      return {character, 0x01};
    case 0x08:
      return {character, 0x0E};
    case 0x09:
      return {character, 0x0F};
    default:
      break;
  }
  // The other bytes 1 to 26 are typed as Ctrl plus a letter, so byte 1 takes the scan code at
  // index 0. Bytes such as 0, 127 or above 127 give {0, 0}.
  if (character >= 1 && character <= 26) return {character, kLetterScan[character - 1]};
  return {0, 0};
}

}  // namespace host
