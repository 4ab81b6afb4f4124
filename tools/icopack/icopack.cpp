// SPDX-License-Identifier: GPL-2.0-or-later
// icopack ICO PNG...: packs square PNG pictures of up to 256 pixels into one Windows icon
// file, each stored as a PNG, as Windows takes them since Vista: of 32-bit RGBA pixels,
// as Windows documents them for an icon, the others written so by libpng.
//
// The file: a directory of 6 bytes (0, type 1 for an icon, the count), one entry of 16
// bytes a picture (width and height with 0 for 256, no palette, 1 plane, the bits of a
// pixel as the PNG has them, the length and the place of its bytes), then the pictures.
// Little-endian.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

namespace {

constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr int kLargestSide = 256;
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The width and the height, big-endian, in the IHDR chunk that follows the signature.
constexpr size_t kWidthAt = 16;
constexpr size_t kHeightAt = 20;
// The bits of a sample and the colour type (how many samples a pixel) after them.
constexpr size_t kDepthAt = 24;
constexpr size_t kColourTypeAt = 25;
// The samples of a pixel by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
constexpr unsigned kSamples[] = {1, 0, 3, 1, 2, 0, 4};
constexpr unsigned kRgba = 6;
constexpr unsigned kRgbaDepth = 8;

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

uint32_t BigEndian32(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

bool Fail(const std::string& why) {
  std::fprintf(stderr, "icopack: %s\n", why.c_str());
  return false;
}

// The picture again as a PNG of 8-bit RGBA samples, opaque where it had no alpha.
bool AsRgba(const char* name, Bytes& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return Fail(std::string(name) + ": " + image.message);
  }
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    return Fail(std::string(name) + ": " + image.message);
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
    return Fail(std::string(name) + ": " + image.message);
  }
  bytes.resize(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
    return Fail(std::string(name) + ": " + image.message);
  }
  bytes.resize(size);
  return true;
}

// A square PNG of 1 to 256 pixels as RGBA, its side and the bits of a pixel.
bool ReadPicture(const char* name, Bytes& bytes, int& side, uint16_t& bits) {
  std::ifstream in(name, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || bytes.size() <= kColourTypeAt ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    return Fail(std::string(name) + " is no PNG");
  }
  const uint32_t width = BigEndian32(bytes, kWidthAt);
  if (width != BigEndian32(bytes, kHeightAt) || width == 0 || width > kLargestSide) {
    return Fail(std::string(name) + " is not square or larger than 256 pixels");
  }
  const unsigned colourType = bytes[kColourTypeAt];
  if (colourType >= std::size(kSamples) || kSamples[colourType] == 0) {
    return Fail(std::string(name) + " has an unknown colour type");
  }
  side = static_cast<int>(width);
  bits = static_cast<uint16_t>(kSamples[kRgba] * kRgbaDepth);
  return colourType == kRgba && bytes[kDepthAt] == kRgbaDepth ? true : AsRgba(name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: icopack ICO PNG...\n", stderr);
    return 2;
  }
  const auto count = static_cast<uint32_t>(argc - 2);
  Bytes head;
  Put16(head, 0);
  Put16(head, 1);
  Put16(head, count);
  Bytes pictures;
  for (int i = 2; i < argc; ++i) {
    Bytes picture;
    int side = 0;
    uint16_t bits = 0;
    if (!ReadPicture(argv[i], picture, side, bits)) return 1;
    const unsigned char stated = side == kLargestSide ? 0 : static_cast<unsigned char>(side);
    head.insert(head.end(), {stated, stated, 0, 0});
    Put16(head, 1);
    Put16(head, bits);
    Put32(head, static_cast<uint32_t>(picture.size()));
    Put32(head, static_cast<uint32_t>(kDirectoryBytes + kEntryBytes * count + pictures.size()));
    pictures.insert(pictures.end(), picture.begin(), picture.end());
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  out.write(reinterpret_cast<const char*>(pictures.data()),
            static_cast<std::streamsize>(pictures.size()));
  out.close();
  if (!out) {
    Fail(std::string("cannot write ") + argv[1]);
    return 1;
  }
  return 0;
}
