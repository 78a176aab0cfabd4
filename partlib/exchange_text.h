// The part exchange text: a part written as hand-editable lines (names,
// reference, size, pins, a picture and the drawing records of each graphic
// body) and read back by a tokenizer and a parser that expects the sections
// in a fixed order. The picture only marks a body as graphic; the rasters
// are rebuilt from the drawing records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "partlib/part_model.h"

namespace partlib {

// The text of a part as Export writes it, every line ending with CR LF.
std::string ExchangeText(const CurrentPart& part);

struct ExchangeReadResult {
  bool ok = false;
  std::string_view message;  // one of the texts below when not ok
  std::uint32_t line = 0;    // the offending token's place, counted from 1
  std::uint32_t column = 0;
};

inline constexpr std::string_view kUnknownObject = "<<<Unknown object>>>";
inline constexpr std::string_view kUnexpectedEnd = "<<<Unexpected END OF FILE>>>";
inline constexpr std::string_view kExpectedEnd = "<<<Expected to find \"END\">>>";
inline constexpr std::string_view kXSizeZero = "<<<X Size must be non-ZERO>>>";
inline constexpr std::string_view kXSizeLimit = "<<<X Size limit is 127>>>";
inline constexpr std::string_view kYSizeZero = "<<<Y Size must be non-ZERO>>>";
inline constexpr std::string_view kYSizeLimit = "<<<Y Size limit is 127>>>";
inline constexpr std::string_view kPackageLimit = "<<<DEVICES PER PACKAGE limit is 16>>>";
inline constexpr std::string_view kBeyondY = "<<<PIN POSITION beyond Y size>>>";
inline constexpr std::string_view kBeyondX = "<<<PIN POSITION beyond X size>>>";
inline constexpr std::string_view kDuplicatePosition = "<<<Duplicate PIN POSITION>>>";
inline constexpr std::string_view kGridNumberTooLong = "<<<Grid Array pin number is too long>>>";
// Limits the current part holds that the file could exceed.
inline constexpr std::string_view kPinCountLimit = "<<<PIN limit is 256>>>";
inline constexpr std::string_view kReferenceTooLong = "<<<Reference limit is 125 characters>>>";
inline constexpr std::string_view kNameListFull = "<<<NAME LIST is full>>>";

// The current part's name list: names, and bytes of name and sheet-path
// text (each a counted string).
inline constexpr std::size_t kExchangeNameLimit = 1022;
inline constexpr std::size_t kExchangeNameTextLimit = 16400;

// Reads an exchange text into `part`. The bytes have bit 7 cleared and lower
// case made capitals; a 1Ah byte ends them. On success the part is loaded
// (its changed mark untouched) with side flags from the pins read; on an
// error the part is cleared (no part loaded) and the result names the
// message and the token's line and column.
ExchangeReadResult ReadExchangeText(std::span<const std::uint8_t> bytes, CurrentPart& part);

// "<message> Line:" + line (5 characters) + " Column:" + column (3).
std::string ExchangeErrorText(const ExchangeReadResult& result);

}  // namespace partlib
