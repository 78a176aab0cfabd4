/*
 * Turns the pages a PrintJob collects into one output, PDF, SVG or PNG bytes made with cairo, and
 * writes it to a host file through a temporary file or hands it to the host printer. The
 * constructor picks the format from the print file's name, Begin checks that the destination can
 * be written, AddPage collects pages, and Finish runs the matching writer. Drawing pages are
 * replayed from their cairo recording, clipped to the world window and fitted inside the paper's
 * margins. Band pages become one-bit images scaled with nearest-neighbour filtering. When
 * appending, an existing PDF's pages are re-rendered through poppler ahead of the new ones, an
 * existing PNG is stacked above them, and SVG pages take the next unused numbered names.
 */
#include "drivers/printer/print_job.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <poppler.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace printer {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMarginPoints = 18;  // a quarter inch
// Letter is 612 x 792 points and Tabloid 792 x 1224, each with an 18-point margin on every side.
constexpr PageGeometry kLetter{8.5 * kPointsPerInch, 11 * kPointsPerInch, kMarginPoints};
constexpr PageGeometry kTabloid{11 * kPointsPerInch, 17 * kPointsPerInch, kMarginPoints};
// Used by WritePng whenever png_dots_per_inch is 0.
constexpr std::uint16_t kDefaultDotsPerInch = 150;

// The cairo write callback: each chunk the surface emits is appended to the vector passed as
// closure, so a whole file is built in memory before it is written anywhere. It never reports a
// failure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Out of memory becomes kMemoryLimit; every other cairo failure becomes kCannotWrite.
PrinterStatus StatusOf(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return PrinterStatus::kOk;
  if (status == CAIRO_STATUS_NO_MEMORY) return PrinterStatus::kMemoryLimit;
  return PrinterStatus::kCannotWrite;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The page a drawing goes on: the paper, turned when the drawing's shape
// fits the other way better (a page of a fixed size is never turned).
PageGeometry PageFor(const PrintSettings& settings, const WorldWindow& window) {
  PageGeometry page = PaperOf(settings);
  if (settings.page_width_points != 0) return page;
  const bool drawing_wide = window.Width() > window.Height();
  const bool page_wide = page.width_points > page.height_points;
  // For example, a window 400 wide and 300 high on Letter turns the page to 792 x 612. A square
  // window counts as not wide, so the page stays portrait.
  if (drawing_wide != page_wide) std::swap(page.width_points, page.height_points);
  return page;
}

// Scale and offset that fit a w x h picture into the page's printable area,
// centred, keeping its aspect.
struct Fit {
  double scale = 1, x = 0, y = 0;
};
// For example, on portrait Letter the area is 576 x 756, and a 400 x 300 picture gets scale
// min(1.44, 2.52) = 1.44. It then fills 576 x 432, so x = 18 and y = 18 + (756 - 432) / 2 = 180.
Fit FitInto(const PageGeometry& page, double w, double h) {
  const double area_w = page.width_points - 2 * page.margin_points;
  const double area_h = page.height_points - 2 * page.margin_points;
  Fit fit;
  fit.scale = std::min(area_w / w, area_h / h);
  fit.x = page.margin_points + (area_w - w * fit.scale) / 2;
  fit.y = page.margin_points + (area_h - h * fit.scale) / 2;
  return fit;
}

// Each bit of the band is one pixel, most significant bit leftmost: a set bit is black and a clear
// bit white. The image is bytes_per_row * 8 pixels wide.
SurfaceHandle BandImage(const BandPage& band) {
  const int width = band.bytes_per_row * 8;
  const int height = static_cast<int>(band.RowCount());
  // An empty band still gets a one-row surface, which the loop leaves white because y < height is
  // false.
  SurfaceHandle image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, std::max(height, 1)));
  // Cairo requires a flush before its pixel data is written directly, and mark_dirty after.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  // Data is null when the surface could not be made; the error surface is returned unpainted.
  if (data == nullptr) return image;
  for (int y = 0; y < std::max(height, 1); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      // For example, x = 10 reads byte 1 of the row with mask 0x80 >> 2 = 0x20.
      const bool ink = y < height && (band.rows[std::size_t(y) * band.bytes_per_row + x / 8] &
                                      (0x80 >> (x % 8))) != 0;
      row[x] = ink ? 0x000000 : 0xFFFFFF;
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

void PaintWhite(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

void PaintDrawing(cairo_t* cr, const DrawingPage& page, const PageGeometry& geometry) {
  PaintWhite(cr);
  const Fit fit = FitInto(geometry, page.window.Width(), page.window.Height());
  // Save and restore keep the transform and clip from reaching the next page, because WritePdf
  // reuses one context for all pages.
  cairo_save(cr);
  cairo_translate(cr, fit.x, fit.y);
  cairo_scale(cr, fit.scale, fit.scale);
  cairo_rectangle(cr, 0, 0, page.window.Width(), page.window.Height());
  cairo_clip(cr);
  // Offsetting the recording by the window's minimum corner puts that corner at the origin, so the
  // clip rectangle shows exactly the window.
  cairo_set_source_surface(cr, page.recording.get(), -page.window.x_min, -page.window.y_min);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A screen print on a page: its pixels kept square and sharp.
void PaintBands(cairo_t* cr, const BandPage& band, const PageGeometry& geometry) {
  PaintWhite(cr);
  // An empty band leaves a white page.
  if (band.RowCount() == 0) return;
  SurfaceHandle image = BandImage(band);
  const double w = band.bytes_per_row * 8.0;
  const double h = double(band.RowCount());
  const Fit fit = FitInto(geometry, w, h);
  cairo_save(cr);
  cairo_translate(cr, fit.x, fit.y);
  cairo_scale(cr, fit.scale, fit.scale);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The geometry of a page in the vector formats: paper for a drawing, for a
// screen print the paper's width filled from the top (PDF) or one point per
// pixel (SVG).
PageGeometry GeometryOf(const Page& page, const PrintSettings& settings, OutputFormat format) {
  if (const auto* drawing = std::get_if<DrawingPage>(&page)) {
    return PageFor(settings, drawing->window);
  }
  const auto& band = std::get<BandPage>(page);
  if (format == OutputFormat::kPdf) {
    PageGeometry paper = PaperOf(settings);
    // A screen print in a PDF gets landscape paper unless the settings fix the page size.
    if (settings.page_width_points == 0 && paper.width_points < paper.height_points) {
      std::swap(paper.width_points, paper.height_points);  // a screen is wider than high
    }
    return paper;
  }
  // In SVG a screen print is one point per pixel with no margin, and at least one row high, as in
  // BandImage.
  return {band.bytes_per_row * 8.0, double(std::max<std::size_t>(band.RowCount(), 1)), 0};
}

void PaintPage(cairo_t* cr, const Page& page, const PageGeometry& geometry) {
  if (const auto* drawing = std::get_if<DrawingPage>(&page)) {
    PaintDrawing(cr, *drawing, geometry);
  } else {
    PaintBands(cr, std::get<BandPage>(page), geometry);
  }
}

// Writes through a temporary file beside the target and renames it over
// the target, so a failed write leaves the previous file as it was.
PrinterStatus ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary file lies in the same folder as the target, named after it with ".$$$" appended.
  const std::string temporary = path + ".$$$";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return PrinterStatus::kCannotWrite;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    // A short write gives kCannotWrite; a complete write whose close failed gives kCannotClose.
    return written ? PrinterStatus::kCannotClose : PrinterStatus::kCannotWrite;
  }
  // If the rename fails, the target keeps its old contents and the temporary file is removed.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return PrinterStatus::kCannotClose;
  }
  return PrinterStatus::kOk;
}

// For example, "out/PLOT.SVG" with number 3 gives "out/PLOT-3.SVG".
std::string NumberedName(const std::string& path, int number) {
  const std::filesystem::path p(path);
  return (p.parent_path() /
          (p.stem().string() + "-" + std::to_string(number) + p.extension().string()))
      .string();
}

}  // namespace

// The match ignores case, so "plot.svg" gives kSvg. A name without either ending, or an empty
// name, gives kPdf.
OutputFormat FormatOfName(std::string_view dos_name) {
  const std::string upper = Upper(dos_name);
  const auto ends_with = [&upper](std::string_view ending) {
    return upper.size() >= ending.size() &&
           upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (ends_with(".SVG")) return OutputFormat::kSvg;
  if (ends_with(".PNG")) return OutputFormat::kPng;
  return OutputFormat::kPdf;
}

PageGeometry PaperOf(const PrintSettings& settings) {
  // A custom page is used only when both width and height are nonzero; its margin is taken as
  // given, even 0.
  if (settings.page_width_points != 0 && settings.page_height_points != 0) {
    return {double(settings.page_width_points), double(settings.page_height_points),
            double(settings.margin_points)};
  }
  return settings.paper == PaperWidth::kWide ? kTabloid : kLetter;
}

PrintJob::PrintJob(const PrintSettings& settings, const PrinterHostServices& services)
    : settings_(settings), services_(services) {
  // Forcing the last byte to zero keeps the name read as a C string inside the 80-byte array.
  settings_.file_name.back() = '\0';
  if (settings_.destination == PrintDestination::kFile) {
    // Only a file destination looks at the name; the printer keeps kPdf.
    format_ = FormatOfName(settings_.file_name.data());
  }
}

PrinterStatus PrintJob::Begin() {
  if (settings_.destination == PrintDestination::kPrinter) {
    // Output for the printer needs only the host's write_to_printer; without it the result is
    // kDosError.
    return services_.write_to_printer != nullptr ? PrinterStatus::kOk : PrinterStatus::kDosError;
  }
  char path[4096];
  if (services_.host_path == nullptr ||
      !services_.host_path(settings_.file_name.data(), path, sizeof path) || path[0] == '\0') {
    return PrinterStatus::kCannotCreate;
  }
  // A non-empty host_path_ is what Finish later uses to tell a file from the printer.
  host_path_ = path;
  // The file must be writable, or creatable in its folder.
  std::error_code error;
  // Filesystem errors are caught in `error`; exists then reports false, so the check falls through
  // to the folder.
  if (std::filesystem::exists(host_path_, error)) {
    if (std::filesystem::is_directory(host_path_, error)) return PrinterStatus::kCannotCreate;
    return ::access(host_path_.c_str(), W_OK) == 0 ? PrinterStatus::kOk
                                                   : PrinterStatus::kCannotCreate;
  }
  std::filesystem::path folder = std::filesystem::path(host_path_).parent_path();
  // A bare file name is checked against the current folder.
  if (folder.empty()) folder = ".";
  return ::access(folder.c_str(), W_OK) == 0 ? PrinterStatus::kOk : PrinterStatus::kCannotCreate;
}

PrinterStatus PrintJob::WritePdf(std::vector<std::uint8_t>& out, const std::string& existing) {
  // The 612 x 792 size is only a starting value; each page sets its own size before it is drawn.
  SurfaceHandle surface(cairo_pdf_surface_create_for_stream(AppendBytes, &out, 612, 792));
  cairo_t* cr = cairo_create(surface.get());
  if (!existing.empty()) {
    // The pages already in the file, carried over as they are drawn.
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(existing.c_str(), nullptr, &error);
    PopplerDocument* document =
        uri != nullptr ? poppler_document_new_from_file(uri, nullptr, &error) : nullptr;
    g_free(uri);
    // When the old file cannot be opened as a PDF, nothing reaches ReplaceFile, so the file is
    // left as it is.
    if (document == nullptr) {
      if (error != nullptr) g_error_free(error);
      cairo_destroy(cr);
      return PrinterStatus::kCannotWrite;  // not a PDF: left as it is
    }
    for (int i = 0; i < poppler_document_get_n_pages(document); ++i) {
      PopplerPage* page = poppler_document_get_page(document, i);
      double width = 0, height = 0;
      poppler_page_get_size(page, &width, &height);
      // Each carried-over page keeps its own size.
      cairo_pdf_surface_set_size(surface.get(), width, height);
      cairo_save(cr);
      poppler_page_render_for_printing(page, cr);
      cairo_restore(cr);
      cairo_show_page(cr);
      g_object_unref(page);
    }
    g_object_unref(document);
  }
  for (const Page& page : pages_) {
    const PageGeometry geometry = GeometryOf(page, settings_, OutputFormat::kPdf);
    cairo_pdf_surface_set_size(surface.get(), geometry.width_points, geometry.height_points);
    PaintPage(cr, page, geometry);
    cairo_show_page(cr);
  }
  // The context's error comes first; otherwise the surface's status after finish counts, because
  // finishing flushes the last bytes through AppendBytes.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface.get());
  const cairo_status_t finished = cairo_surface_status(surface.get());
  return StatusOf(status != CAIRO_STATUS_SUCCESS ? status : finished);
}

PrinterStatus PrintJob::WriteSvg(std::vector<std::uint8_t>& out) {
  // One page per file: the caller writes each page's bytes.
  const Page& page = pages_.front();
  const PageGeometry geometry = GeometryOf(page, settings_, OutputFormat::kSvg);
  SurfaceHandle surface(cairo_svg_surface_create_for_stream(
      AppendBytes, &out, geometry.width_points, geometry.height_points));
  cairo_t* cr = cairo_create(surface.get());
  PaintPage(cr, page, geometry);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface.get());
  const cairo_status_t finished = cairo_surface_status(surface.get());
  return StatusOf(status != CAIRO_STATUS_SUCCESS ? status : finished);
}

PrinterStatus PrintJob::WritePng(std::vector<std::uint8_t>& out, const std::string& existing) {
  const double dpi =
      settings_.png_dots_per_inch != 0 ? settings_.png_dots_per_inch : kDefaultDotsPerInch;
  // Each page as a picture: a drawing on its paper at the resolution, a
  // screen print one pixel per screen pixel. They are stacked downwards.
  std::vector<SurfaceHandle> pictures;
  if (!existing.empty()) {
    // An unreadable old PNG fails with kCannotWrite, so that file is not touched.
    SurfaceHandle old(cairo_image_surface_create_from_png(existing.c_str()));
    if (cairo_surface_status(old.get()) != CAIRO_STATUS_SUCCESS) {
      return PrinterStatus::kCannotWrite;  // not a PNG: left as it is
    }
    // The old picture goes first, so it sits at the top of the sheet.
    pictures.push_back(std::move(old));
  }
  for (const Page& page : pages_) {
    if (const auto* band = std::get_if<BandPage>(&page)) {
      pictures.push_back(BandImage(*band));
      continue;
    }
    const PageGeometry geometry = GeometryOf(page, settings_, OutputFormat::kPng);
    // For example, at 150 dpi k is about 2.083, and portrait Letter (612 x 792 points) becomes
    // 1275 x 1650 pixels.
    const double k = dpi / kPointsPerInch;
    const int width = std::max(1, static_cast<int>(std::lround(geometry.width_points * k)));
    const int height = std::max(1, static_cast<int>(std::lround(geometry.height_points * k)));
    SurfaceHandle picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(picture.get());
    // With this scale, PaintPage can keep working in points.
    cairo_scale(cr, k, k);
    PaintPage(cr, page, geometry);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) return StatusOf(status);
    pictures.push_back(std::move(picture));
  }
  // The sheet is as wide as the widest picture and as high as all of them together. Narrower
  // pictures sit at the left with white beside them.
  int width = 0, height = 0;
  for (const SurfaceHandle& picture : pictures) {
    width = std::max(width, cairo_image_surface_get_width(picture.get()));
    height += cairo_image_surface_get_height(picture.get());
  }
  SurfaceHandle sheet(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1)));
  cairo_t* cr = cairo_create(sheet.get());
  PaintWhite(cr);
  double y = 0;
  for (const SurfaceHandle& picture : pictures) {
    cairo_set_source_surface(cr, picture.get(), 0, y);
    cairo_paint(cr);
    y += cairo_image_surface_get_height(picture.get());
  }
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) return StatusOf(status);
  return StatusOf(cairo_surface_write_to_png_stream(sheet.get(), AppendBytes, &out));
}

PrinterStatus PrintJob::Finish() {
  // Without pages, nothing is written and no file is made.
  if (pages_.empty()) return PrinterStatus::kOk;
  const bool appending = settings_.file_mode == FileMode::kAppended && !host_path_.empty();
  std::error_code error;
  // An existing but empty file counts as absent, so PDF and PNG output starts fresh instead of
  // failing to read it.
  const bool exists = !host_path_.empty() && std::filesystem::exists(host_path_, error) &&
                      std::filesystem::file_size(host_path_, error) > 0;
  std::vector<std::uint8_t> bytes;
  PrinterStatus status = PrinterStatus::kOk;
  switch (format_) {
    case OutputFormat::kPdf:
      status = WritePdf(bytes, appending && exists ? host_path_ : std::string());
      break;
    case OutputFormat::kPng:
      status = WritePng(bytes, appending && exists ? host_path_ : std::string());
      break;
    case OutputFormat::kSvg: {
      // One file per page; appending starts after the names already taken.
      int number = 1;
      const auto taken = [&](int n) {
        return std::filesystem::exists(n == 1 ? host_path_ : NumberedName(host_path_, n), error);
      };
      // For example, if PLOT.SVG and PLOT-2.SVG exist, the first new page goes to PLOT-3.SVG. In
      // replaced mode numbering starts at 1 and overwrites the names in turn.
      if (appending) {
        while (taken(number)) ++number;
      }
      // The pages are moved out so that WriteSvg, which reads pages_.front(), sees one page per
      // call.
      std::vector<Page> pages = std::move(pages_);
      for (Page& page : pages) {
        pages_.clear();
        pages_.push_back(std::move(page));
        bytes.clear();
        status = WriteSvg(bytes);
        // Files already written before a failure stay in place.
        if (status != PrinterStatus::kOk) return status;
        status = ReplaceFile(number == 1 ? host_path_ : NumberedName(host_path_, number), bytes);
        if (status != PrinterStatus::kOk) return status;
        ++number;
      }
      pages_.clear();
      return PrinterStatus::kOk;
    }
  }
  if (status != PrinterStatus::kOk) return status;
  // The pages are cleared only after a successful write.
  pages_.clear();
  if (host_path_.empty()) {
    // Printer output is always PDF, because format_ stays kPdf. This relies on Begin having found
    // write_to_printer set.
    return services_.write_to_printer(bytes.data(), bytes.size()) ? PrinterStatus::kOk
                                                                  : PrinterStatus::kCannotWrite;
  }
  return ReplaceFile(host_path_, bytes);
}

}  // namespace printer
