// Worksheets with parts for the file tests, the fuzz corpus and the
// benchmark: two part libraries loaded from bytes made by the library
// writer, parts tied to them by name, and a worksheet holding every kind.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/object_list.h"
#include "worksheet/worksheet_file.h"

namespace worksheet_test {

// Library 0: the sample library (7400 and 74LS00 with the prefixes SN, DM
// and MC, and A1). Library 1: the block parts RES, CAP and DIODE.
std::vector<std::uint8_t> GatesLibraryBytes();
std::vector<std::uint8_t> PassiveLibraryBytes();
// Loads both in that order; false when either is refused.
bool LoadSampleLibraries();

// A part record at (x, y) tied to the library entry of the name; its
// position. The name must be in a loaded library.
worksheet::Position AddPart(std::int16_t x, std::int16_t y, std::string_view library_name,
                            std::uint16_t sequence);

// Every kind of object, with parts from both libraries (7400, RES,
// SN74LS00, CAP in list order), all inside an A-size sheet.
void AddEveryKind();

// The reader's reports, kept; the off-sheet answers given in turn (No when
// none is left).
class RecordedEvents final : public worksheet::ReadEvents {
 public:
  void PartNotInLibrary(std::string_view name) override { missing.emplace_back(name); }
  worksheet::OffSheetAnswer AskDeleteOffSheet() override {
    ++questions;
    if (answers.empty()) return worksheet::OffSheetAnswer::kNo;
    const worksheet::OffSheetAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> missing;
  std::deque<worksheet::OffSheetAnswer> answers;
  int questions = 0;
};

// Memory up to 640 KiB with the program holding 16 paragraphs: room for
// the largest worksheet (512 KiB) beside the libraries.
bool BootConventionalMemory();

// The list's bytes in use.
std::vector<std::uint8_t> ListImage();

}  // namespace worksheet_test
