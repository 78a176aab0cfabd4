// A print job: the pages made between opening and closing a print path,
// and their output in the format the print file's extension names.
//
// Formats: ".SVG" is SVG, ".PNG" is PNG, any other name (".PDF",
// "HARDCOPY.PRN") and the printer "LPT:" get PDF. Narrow paper is US Letter
// (8.5 x 11 in), wide paper US Tabloid (11 x 17 in), each with a quarter-inch
// margin, turned to landscape when the drawing fits it better; the drawing
// is scaled to fit the page and centred, keeping its aspect. A screen print
// fills the page's width.
//
// File mode "Appended": a PDF keeps its pages and gains the new ones after
// them; a PNG keeps its picture and gains the new pages below it; an SVG
// holds one page, so the new pages go to the next free name of the form
// NAME-2.SVG, NAME-3.SVG, ... Output for the printer is always appended to
// what the host printer has received.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "drivers/printer/page.h"
#include "drivers/printer/printer_interface.h"

namespace printer {

enum class OutputFormat : std::uint8_t { kPdf, kSvg, kPng };

// The format a print file's DOS name asks for.
OutputFormat FormatOfName(std::string_view dos_name);

using Page = std::variant<DrawingPage, BandPage>;

struct PageGeometry {
  double width_points = 0;
  double height_points = 0;
  double margin_points = 0;
};
// The page for the settings, before it is turned to fit a drawing.
PageGeometry PaperOf(const PrintSettings& settings);

class PrintJob {
 public:
  PrintJob(const PrintSettings& settings, const PrinterHostServices& services);

  // False (with the status) when the print file cannot be created.
  PrinterStatus Begin();
  void AddPage(Page page) { pages_.push_back(std::move(page)); }
  // Writes the pages; the status says what failed.
  PrinterStatus Finish();

 private:
  PrinterStatus WritePdf(std::vector<std::uint8_t>& out, const std::string& existing);
  PrinterStatus WriteSvg(std::vector<std::uint8_t>& out);
  PrinterStatus WritePng(std::vector<std::uint8_t>& out, const std::string& existing);

  PrintSettings settings_;
  PrinterHostServices services_;
  OutputFormat format_ = OutputFormat::kPdf;
  std::string host_path_;  // empty for the printer
  std::vector<Page> pages_;
};

}  // namespace printer
