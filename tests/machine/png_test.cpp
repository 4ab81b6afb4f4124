// SPDX-License-Identifier: GPL-2.0-or-later
#include "present/png.h"

#include <png.h>

#include "scratch_dir.h"

namespace machine {
namespace {

using PngTest = ScratchDirTest;

// The file read back as 8-bit RGB, each pixel as 0xFFRRGGBB; empty when it cannot be read.
Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i < rgb.size(); i += 3) {
    p.pixels.push_back(0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
  return p;
}

TEST_F(PngTest, PictureComesBackPixelForPixel) {
  Picture picture{5, 3, {}};
  for (int i = 0; i < 15; ++i) picture.pixels.push_back(0xFF000000 | uint32_t(i) * 0x111111);
  picture.pixels[7] = 0xFFFF8204;
  ASSERT_TRUE(WritePng(picture, "shot.png"));
  const Picture back = ReadPng("shot.png");
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_F(PngTest, RenderedScreenRoundTrips) {
  ResetScreen();
  SetMode(ScreenMode::B);
  FilledBox(10, 10, 100, 50, 12);
  Picture picture;
  RenderScreen(screen, true, picture);
  ASSERT_TRUE(WritePng(picture, "screen.png"));
  EXPECT_EQ(ReadPng("screen.png").pixels, picture.pixels);
}

TEST_F(PngTest, UnwritablePathIsReported) {
  Picture picture{1, 1, {0xFF000000}};
  EXPECT_FALSE(WritePng(picture, "missing/dir/shot.png"));
}

}  // namespace
}  // namespace machine
