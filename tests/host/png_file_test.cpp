/*
 * Tests writing and reading Frame pictures as PNG files, and ScaleFrame. A Frame's pixels are
 * stored row by row, width times height values.
 */
#include "host/png_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temporary_folder.h"

namespace {

TEST(PngFile, WriteThenReadGivesTheSamePixels) {
  testing_support::TestFolder folder;
  host::Frame frame;
  frame.width = 3;
  frame.height = 2;
  // Six values fill the 3 by 2 frame and include 0, 0xFFFFFF and each single byte at 0xFF, so a
  // lossy round trip would show.
  frame.pixels = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
  const std::string path = (folder.path() / "f.png").string();
  ASSERT_TRUE(host::WritePng(path, frame));
  const auto back = host::ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, frame.pixels);
}

TEST(PngFile, RefusesWhatIsNotAPicture) {
  testing_support::TestFolder folder;
  const std::string path = (folder.path() / "bad.png").string();
  // A correct PNG signature followed by junk must still be refused.
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n truncated";
  EXPECT_FALSE(host::ReadPng(path));
  EXPECT_FALSE(host::ReadPng((folder.path() / "missing.png").string()));
  // Writing fails when the parent folder does not exist, and an empty Frame is refused.
  EXPECT_FALSE(host::WritePng((folder.path() / "no" / "dir.png").string(),
                              host::Frame{1, 1, {0}}));
  EXPECT_FALSE(host::WritePng(path, host::Frame{}));
}

TEST(PngFile, ScaleRepeatsPixels) {
  const host::Frame frame{2, 1, {1, 2}};
  // Scales by 2 across and 3 down: 2x1 becomes 4x3. In every row, column 1 is the second copy of
  // the first pixel (1) and column 2 the first copy of the second (2).
  const host::Frame scaled = host::ScaleFrame(frame, 2, 3);
  EXPECT_EQ(scaled.width, 4);
  EXPECT_EQ(scaled.height, 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(scaled.pixels[static_cast<std::size_t>(y) * 4 + 1], 1u);
    EXPECT_EQ(scaled.pixels[static_cast<std::size_t>(y) * 4 + 2], 2u);
  }
}

}  // namespace
