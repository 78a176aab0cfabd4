// The real printer module: loading it, and what it writes. A worksheet with
// one object of every kind is made into PDF (read back by pdfinfo and
// pdftoppm), SVG (parsed) and PNG; the PNG of the screen's drawing area is
// compared with the screen's own picture of the same worksheet, and a
// print screen to PNG with the screen pixel for pixel.
#include "drivers/printer/printer_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "editing/worksheet_drawing.h"
#include "hardcopy/hardcopy_command.h"
#include "hardcopy/print_screen.h"
#include "hardcopy/printer_binding.h"
#include "host/memory_arena.h"
#include "host/png_file.h"
#include "tests/hardcopy/sample_sheet.h"
#include "tests/hardcopy/screen_stage.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/support/stage.h"
#include "ui/command_abort.h"
#include "ui/painter.h"
#include "worksheet/sheet_geometry.h"

namespace hardcopy_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ink in a picture the module wrote: a dark pixel.
bool Ink(const host::Frame& frame, int x, int y) {
  const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
  return ((pixel >> 8) & 0xFF) < 128;
}

std::size_t InkCount(const host::Frame& frame) {
  std::size_t count = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) count += Ink(frame, x, y) ? 1 : 0;
  }
  return count;
}

// The screen's lit pixels, read back through the driver as a print does.
struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<bool> lit;
  bool At(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)]; }
};

ScreenPicture ReadScreenPicture(const ScreenExtent& extent) {
  ScreenPicture picture;
  picture.width = extent.max_x + 1;
  picture.height = extent.max_y + 1;
  picture.lit.assign(static_cast<std::size_t>(picture.width * picture.height), false);
  const ui::Painter screen(ui::Drivers().ScreenDriver);
  for (int y = 0; y < picture.height; ++y) {
    drivers::RowImageRecord record;
    screen.ReadScreenRows(static_cast<std::uint16_t>(y), 1, &record);
    const std::uint8_t* row = host::ArenaAddress(record.segment, record.offset);
    for (int x = 0; x < picture.width; ++x) {
      picture.lit[static_cast<std::size_t>(y * picture.width + x)] =
          (row[x / 8] & (0x80 >> (x % 8))) != 0;
    }
  }
  return picture;
}

// How far a picture on paper and the screen's picture (its drawing area
// starting `top` rows down) show the same drawing: the lit screen pixels
// with ink within one pixel on paper, and the inked paper pixels with a lit
// screen pixel within one pixel.
struct Likeness {
  std::size_t lit = 0, lit_matched = 0, inked = 0, ink_matched = 0;
  double LitShare() const { return lit == 0 ? 1.0 : double(lit_matched) / double(lit); }
  double InkShare() const { return inked == 0 ? 1.0 : double(ink_matched) / double(inked); }
};

Likeness Compare(const ScreenPicture& picture, int top, const host::Frame& paper) {
  const int width = paper.width, height = paper.height;
  const auto near = [&](int x, int y, const auto& test) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && test(nx, ny)) return true;
      }
    }
    return false;
  };
  const auto lit_at = [&](int x, int y) { return picture.At(x, y + top); };
  const auto ink_at = [&](int x, int y) { return Ink(paper, x, y); };
  Likeness likeness;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (lit_at(x, y)) {
        ++likeness.lit;
        likeness.lit_matched += near(x, y, ink_at) ? 1 : 0;
      }
      if (ink_at(x, y)) {
        ++likeness.inked;
        likeness.ink_matched += near(x, y, lit_at) ? 1 : 0;
      }
    }
  }
  return likeness;
}

class PrinterModuleTest : public worksheet_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    extent_ = StartScreen(Card::kEga);
    printer::PrinterEntryRecord record;
    printer::EnterPrinterModule(record, hardcopy::PrinterServicesOfHost());
    hardcopy::BindPrinter(record);
    ui::Drivers().HardcopySlot = record.drawing;
    hardcopy::ResetHardcopySettings();
    printer_file_ = (folder_.path() / "PRINTER.OUT").string();
    ::setenv("RACOD_PRINTER", printer_file_.c_str(), 1);
    StartNewWorksheet();
    AddEveryKind();
  }
  void TearDown() override {
    ::unsetenv("RACOD_PRINTER");
    hardcopy::ResetPrinter();
    StopScreen();
    StageTest::TearDown();
  }

  // A hardcopy to the print file `name` with the settings as they are.
  void HardcopyTo(const std::string& name) {
    hardcopy::Settings().Destination = printer::PrintDestination::kFile;
    hardcopy::Settings().PrintFile = name;
    ClearScreenTexts();
    hardcopy::MakeHardcopy();
    EXPECT_EQ(MessagesShown(), 0u) << (ScreenTexts().empty() ? "" : ScreenTexts().back());
  }

  fs::path PathOf(const std::string& name) const { return folder_.path() / name; }

  // A tool of the system (poppler-utils, python3) run in the test's folder.
  testing_support::ProgramRun Tool(std::vector<std::string> argv) {
    const auto program = testing_support::FindProgram(argv.front());
    EXPECT_TRUE(program.has_value()) << argv.front() << " is not installed";
    if (!program) return {};
    argv.front() = *program;
    return testing_support::RunIn(argv, {}, folder_.path(), 60s);
  }

  testing_support::TestFolder folder_;
  ScreenExtent extent_;
  std::string printer_file_;
};

TEST(PrinterModuleLoading, TheModuleIsFoundAsTheDriversAreAndAMissingOneIsNotPresent) {
  EXPECT_TRUE(hardcopy::LoadPrinterModule("Racod\\PRINTDRV.DRV"));
  EXPECT_TRUE(hardcopy::Printer().PrinterPresent);
  EXPECT_NE(hardcopy::Printer().drawing, nullptr);
  EXPECT_FALSE(hardcopy::LoadPrinterModule("Racod\\NOPRINT.DRV"));
  EXPECT_FALSE(hardcopy::Printer().PrinterPresent);
  // A display driver is no printer module.
  EXPECT_FALSE(hardcopy::LoadPrinterModule("Racod\\EGADRV.DRV"));
  EXPECT_FALSE(hardcopy::Printer().PrinterPresent);
  hardcopy::ResetPrinter();
}

TEST_F(PrinterModuleTest, AHardcopyIsAPdfThatPdfinfoAndPdftoppmRead) {
  const struct {
    printer::PaperWidth paper;
    const char* name;
    const char* page_size;
  } cases[] = {
      {printer::PaperWidth::kNarrow, "SHEET.PDF", "792 x 612 pts"},    // Letter, landscape
      {printer::PaperWidth::kWide, "HARDCOPY.PRN", "1224 x 792 pts"},  // Tabloid, landscape
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hardcopy::Settings().Paper = c.paper;
    HardcopyTo(c.name);
    const auto info = Tool({"pdfinfo", c.name});
    ASSERT_TRUE(info.ending.exited && info.ending.status == 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(c.page_size), std::string::npos) << info.out;
    const auto render = Tool({"pdftoppm", "-r", "72", "-png", "-singlefile", c.name, "page"});
    ASSERT_TRUE(render.ending.exited && render.ending.status == 0) << render.err;
    const auto page = host::ReadPng(PathOf("page.png").string());
    ASSERT_TRUE(page.has_value());
    // The border's frame is drawn: ink along the middle row near both
    // margins, and the title block's lines and letters in between.
    EXPECT_GT(InkCount(*page), 2000u);
  }
}

TEST_F(PrinterModuleTest, AHardcopyToSvgParses) {
  HardcopyTo("SHEET.SVG");
  const auto parsed = Tool({"python3", "-c",
                            "import sys, xml.etree.ElementTree as E\n"
                            "root = E.parse('SHEET.SVG').getroot()\n"
                            "print(root.tag, root.get('width'), root.get('height'))\n"
                            "print(sum(1 for e in root.iter() if e.tag.endswith('path')))\n"});
  ASSERT_TRUE(parsed.ending.exited && parsed.ending.status == 0) << parsed.err;
  EXPECT_EQ(parsed.out.substr(0, parsed.out.find('\n')),
            "{http://www.w3.org/2000/svg}svg 792pt 612pt");
  EXPECT_GT(std::atoi(parsed.out.substr(parsed.out.find('\n') + 1).c_str()), 0);
}

TEST_F(PrinterModuleTest, AHardcopyToPngIsThePageAtTheResolution) {
  hardcopy::Settings().PngDotsPerInch = 100;
  HardcopyTo("SHEET.PNG");
  const auto picture = host::ReadPng(PathOf("SHEET.PNG").string());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 1100);  // 11 x 8.5 inches at 100 dots per inch
  EXPECT_EQ(picture->height, 850);
  EXPECT_GT(InkCount(*picture), 2000u);
}

// The hardcopy of the screen's drawing area on a page of the screen's size
// (one point per pixel, no margin, 72 dots per inch) against the screen's
// picture of the same worksheet: every lit screen pixel has ink in the
// hardcopy within one pixel, and every inked hardcopy pixel a lit screen
// pixel within one pixel; the two differ only where anti-aliasing rounds a
// slanted line to the neighbouring pixel.
TEST_F(PrinterModuleTest, TheHardcopyShowsTheDrawingTheScreenShows) {
  constexpr int kWidth = 640, kHeight = 340;  // the EGA's drawing area below the prompt line
  worksheet::CurrentSheet().MaxX = kWidth - 1;
  worksheet::CurrentSheet().MaxY = kHeight - 1;
  const ui::Painter screen = ui::CurrentPainter();
  screen.SetViewportOrigin(0, 10);
  screen.SetScale(1);
  screen.SetWindow(0, 0, kWidth - 1, kHeight - 1);
  screen.ClearRect(0, 0, 0x3FFF, 0x3FFF);
  editing::DrawAllObjects();
  screen.ShowCursor(false, 0, 0);
  const ScreenPicture picture = ReadScreenPicture(extent_);

  hardcopy::Settings().PageWidthPoints = kWidth;
  hardcopy::Settings().PageHeightPoints = kHeight;
  hardcopy::Settings().MarginPoints = 0;
  hardcopy::Settings().PngDotsPerInch = 72;
  HardcopyTo("SCREEN.PNG");
  const auto paper = host::ReadPng(PathOf("SCREEN.PNG").string());
  ASSERT_TRUE(paper.has_value());
  ASSERT_EQ(paper->width, kWidth);
  ASSERT_EQ(paper->height, kHeight);

  const Likeness likeness = Compare(picture, 10, *paper);
  ASSERT_GT(likeness.lit, 1000u) << "the screen shows too little to compare";
  EXPECT_GE(likeness.LitShare(), 0.99) << likeness.lit_matched << " of " << likeness.lit;
  EXPECT_GE(likeness.InkShare(), 0.99) << likeness.ink_matched << " of " << likeness.inked;
  EXPECT_NEAR(double(likeness.inked) / double(likeness.lit), 1.0, 0.15);
}

// Each drawing function of the module against the screen driver's: the
// same calls on the EGA (scale 1, the drawing area below the prompt line)
// and on a page of the screen's size give the same picture within a pixel.
TEST_F(PrinterModuleTest, EachDrawingFunctionDrawsWhatTheScreenDraws) {
  static const std::uint8_t kArrow[16] = {0x80, 0x00, 0xC0, 0x00, 0xE0, 0x00, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xE0, 0x00, 0xC0, 0x00, 0x80, 0x00};
  using Scene = void (*)(const ui::Painter&);
  const struct {
    const char* name;
    Scene draw;
    double share;  // of the lit and of the inked pixels that must match
  } scenes[] = {
      {"lines",
       [](const ui::Painter& p) {
         p.DrawLine(10, 10, 600, 10);
         p.DrawLine(10, 20, 10, 320);
         p.DrawLine(30, 30, 330, 330);
         p.DrawLine(40, 300, 600, 40);
         p.MoveTo(300, 300);
         p.DrawLineRel(200, -17);
         p.DrawLineRel(50, 30);
       },
       0.99},
      {"dashed lines",
       [](const ui::Painter& p) {
         p.DrawDashedLine(10, 10, 600, 10);
         p.DrawDashedLine(20, 20, 20, 320);
         p.MoveTo(50, 50);
         p.DrawDashedLineRel(500, 0);
       },
       0.99},
      {"buses",
       [](const ui::Painter& p) {
         p.DrawBus(20, 20, 600, 20);
         p.DrawBus(30, 40, 30, 320);
         p.MoveTo(100, 100);
         p.DrawBusRel(300, 0);
         p.DrawBusRel(0, 150);
       },
       0.99},
      {"texts",
       [](const ui::Painter& p) {
         p.DrawText("BITMAP TEXT 0123", 20, 30);
         p.DrawStrokeText("STROKE TEXT", 20, 100, 2);
         p.DrawStrokeText("BIG", 20, 200, 4);
         p.DrawStrokeText("DOWN", 500, 40, -2);
         p.DrawStrokeText("SIZE ONE", 300, 30, 1);
       },
       0.99},
      {"bitmaps and fills",
       [](const ui::Painter& p) {
         p.MoveTo(0, 0);
         p.DrawBitmap(kArrow, 8, 2, 100, 100, 15, 7, 0);
         p.MoveTo(0, 0);
         p.DrawBitmap(kArrow, 8, 2, 200, 100, 15, 7, 2);
         p.FillRect(300, 50, 400, 120);
         p.FillRect(420, 200, 421, 300);
       },
       0.99},
      // Mirrored bitmaps pass through the upper half of the WorkBuffer.
      {"mirrored bitmaps",
       [](const ui::Painter& p) {
         for (std::uint16_t orientation = 4; orientation < 8; ++orientation) {
           p.MoveTo(0, 0);
           p.DrawBitmap(kArrow, 8, 2, static_cast<std::int16_t>(100 * orientation - 300), 100, 15,
                        7, orientation);
         }
       },
       0.99},
      {"ellipses",
       [](const ui::Painter& p) {
         p.DrawEllipse(150, 150, 100, 60, 0);
         p.DrawEllipse(450, 150, 40, 40, 0);
         p.DrawEllipse(450, 280, 30, 20, 1);
       },
       0.95},
      {"wide lines",
       [](const ui::Painter& p) {
         p.DrawWideLine(20, 50, 600, 50, 9, 1);
         p.DrawWideLine(50, 80, 50, 320, 7, 1);
       },
       0.99},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    const ui::Painter screen(ui::Drivers().ScreenDriver);
    screen.SetViewportOrigin(0, 10);
    screen.SetScale(1);
    screen.SetWindow(0, 0, 639, 339);
    screen.ClearRect(0, 0, 0x3FFF, 0x3FFF);
    screen.SetColourValue(15);
    scene.draw(screen);
    const ScreenPicture picture = ReadScreenPicture(extent_);

    hardcopy::Settings().Destination = printer::PrintDestination::kFile;
    hardcopy::Settings().PrintFile = "SCENE.PNG";
    hardcopy::Settings().PageWidthPoints = 640;
    hardcopy::Settings().PageHeightPoints = 340;
    hardcopy::Settings().PngDotsPerInch = 72;
    hardcopy::HandOverSettings();
    using printer::PrinterEntryIndex;
    ASSERT_EQ(hardcopy::CallPrinter(PrinterEntryIndex::kOpenPrintPath, printer::kHardcopyMode).al,
              0);
    const ui::Painter paper(ui::Drivers().HardcopySlot);
    std::uint16_t segment = 0;
    std::uint8_t status = 0;
    paper.OpenGraphics(&segment, 1, &status);
    paper.SetWindow(0, 0, 639, 339);
    paper.SetColourValue(15);
    scene.draw(paper);
    paper.CloseGraphics();
    ASSERT_EQ(hardcopy::CallPrinter(PrinterEntryIndex::kClosePrintPath).al, 0);
    const auto page = host::ReadPng(PathOf("SCENE.PNG").string());
    ASSERT_TRUE(page.has_value());

    const Likeness likeness = Compare(picture, 10, *page);
    EXPECT_GT(likeness.lit, 100u);
    EXPECT_GE(likeness.LitShare(), scene.share) << likeness.lit_matched << " of " << likeness.lit;
    EXPECT_GE(likeness.InkShare(), scene.share) << likeness.ink_matched << " of " << likeness.inked;
  }
}

TEST_F(PrinterModuleTest, AppendedAddsPagesInTheWayOfEachFormat) {
  hardcopy::Settings().Mode = printer::FileMode::kAppended;
  HardcopyTo("BOOK.PDF");
  HardcopyTo("BOOK.PDF");
  HardcopyTo("BOOK.PDF");
  const auto info = Tool({"pdfinfo", "BOOK.PDF"});
  EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out << info.err;

  hardcopy::Settings().PngDotsPerInch = 20;
  HardcopyTo("ROLL.PNG");
  HardcopyTo("ROLL.PNG");
  const auto roll = host::ReadPng(PathOf("ROLL.PNG").string());
  ASSERT_TRUE(roll.has_value());
  EXPECT_EQ(roll->width, 220);
  EXPECT_EQ(roll->height, 2 * 170);

  HardcopyTo("PAGE.SVG");
  HardcopyTo("PAGE.SVG");
  EXPECT_TRUE(fs::exists(PathOf("PAGE.SVG")));
  EXPECT_TRUE(fs::exists(PathOf("PAGE-2.SVG")));

  // Replaced starts the file again.
  hardcopy::Settings().Mode = printer::FileMode::kReplaced;
  HardcopyTo("BOOK.PDF");
  const auto again = Tool({"pdfinfo", "BOOK.PDF"});
  EXPECT_NE(again.out.find("Pages:           1"), std::string::npos) << again.out;
}

TEST_F(PrinterModuleTest, ThePrinterGetsPdfAppendedToWhatItHasReceived) {
  hardcopy::Settings().Destination = printer::PrintDestination::kPrinter;
  hardcopy::MakeHardcopy();
  hardcopy::MakeHardcopy();
  const std::string received = testing_support::ReadText(printer_file_);
  EXPECT_EQ(received.rfind("%PDF-", 0), 0u);
  const auto second = received.find("%PDF-", 1);
  ASSERT_NE(second, std::string::npos);
  // The first job alone is a whole PDF.
  {
    std::FILE* first = std::fopen(PathOf("FIRST.PDF").c_str(), "wb");
    std::fwrite(received.data(), 1, second, first);
    std::fclose(first);
  }
  const auto info = Tool({"pdfinfo", "FIRST.PDF"});
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out << info.err;
}

TEST_F(PrinterModuleTest, FilesThatCannotBeWrittenAreReportedAndLeftAlone) {
  // A folder that does not exist.
  hardcopy::Settings().Destination = printer::PrintDestination::kFile;
  hardcopy::Settings().PrintFile = "NOWHERE\\SHEET.PDF";
  ClearScreenTexts();
  hardcopy::MakeHardcopy();
  EXPECT_EQ(TimesShown("<<<ERROR>>> Unable to create print path"), 1u);
  EXPECT_EQ(MessagesShown(), 1u);

  // A file to append to that is not a PDF keeps its bytes.
  {
    std::FILE* file = std::fopen(PathOf("NOTES.PDF").c_str(), "wb");
    std::fputs("not a document", file);
    std::fclose(file);
  }
  hardcopy::Settings().Mode = printer::FileMode::kAppended;
  hardcopy::Settings().PrintFile = "NOTES.PDF";
  ClearScreenTexts();
  hardcopy::MakeHardcopy();
  EXPECT_EQ(TimesShown("<<<ERROR>>> Unable to write print path"), 1u);
  EXPECT_EQ(testing_support::ReadText(PathOf("NOTES.PDF")), "not a document");
}

// A print screen to a PNG file: one pixel per screen pixel, black where the
// screen's pixel is lit, the band buffer's width (720) and whole bands (352
// rows), white beyond the screen.
TEST_F(PrinterModuleTest, APrintScreenToPngIsTheScreenPixelForPixel) {
  const ui::Painter screen = ui::CurrentPainter();
  screen.SetViewportOrigin(0, 10);
  screen.SetScale(1);
  screen.SetWindow(0, 0, 639, 339);
  editing::DrawAllObjects();
  screen.SetViewportOrigin(0, 0);
  screen.SetWindow(0, 0, 639, 9);
  screen.SetColourValue(14);
  screen.DrawText("PROMPT LINE", 0, 7);
  const ScreenPicture picture = ReadScreenPicture(extent_);

  hardcopy::Settings().Destination = printer::PrintDestination::kFile;
  hardcopy::Settings().PrintFile = "SHOT.PNG";
  hardcopy::PrintScreen();
  const auto shot = host::ReadPng(PathOf("SHOT.PNG").string());
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 720);
  ASSERT_EQ(shot->height, 352);
  std::size_t differences = 0, lit = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const bool screen_lit = x < picture.width && y < picture.height && picture.At(x, y);
      lit += screen_lit ? 1 : 0;
      differences += Ink(*shot, x, y) != screen_lit ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 1000u);
  EXPECT_EQ(differences, 0u);
}

TEST_F(PrinterModuleTest, APrintScreenToThePrinterIsAOnePagePdf) {
  hardcopy::PrintScreen();
  const auto info = Tool({"pdfinfo", printer_file_});
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out << info.err;
  EXPECT_NE(info.out.find("792 x 612 pts"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace hardcopy_test
