// SPDX-License-Identifier: GPL-2.0-or-later
// fontconv FONTDIR OUT.cpp
//
// Builds the code page 437 glyph tables of machine/video/glyphs.h from the Linux console
// fonts. The 8 x 16 glyphs come from default8x16, whose glyphs are found through its
// Unicode table. No console font holds code page 437 at 8 x 14, so those glyphs come
// from the code page 865 font, which differs from 437 in three places, and those three
// are taken from the code page 850 font.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Glyph = std::vector<uint8_t>;

// The character each code of code page 437 shows, as Unicode. Codes 1-31 and 127 are
// the pictures the VGA shows for them, not control functions.
constexpr std::array<char16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Where code page 865 differs from 437, and where code page 850 keeps 437's characters.
struct Borrowed {
  int cp437;
  int cp850;
};
constexpr std::array<Borrowed, 3> kBorrowed8x14 = {{
    {0x9B, 0xBD},  // cent sign
    {0x9D, 0xBE},  // yen sign
    {0xAF, 0xAF},  // right-pointing double angle quotation mark
}};

constexpr int kGlyphCount = 256;
constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr char16_t kTableSequence = 0xFFFE;
constexpr char16_t kTableEnd = 0xFFFF;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "fontconv: %s\n", message.c_str());
  std::exit(1);
}

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Die("cannot open " + path + " (is console-data installed?)");
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) Die("cannot read " + path);
  return bytes;
}

// A PSF version 1 font: a 4-byte header (magic, mode, bytes per glyph), the glyphs,
// then with the table mode, for every glyph its Unicode values up to 0xFFFF.
struct Psf1 {
  int height = 0;
  std::vector<Glyph> glyphs;
  std::vector<std::vector<char16_t>> unicode;
};

Psf1 ReadPsf1(const std::string& path, int height) {
  const std::vector<uint8_t> bytes = ReadGzip(path);
  if (bytes.size() < 4 || bytes[0] != kPsf1Magic[0] || bytes[1] != kPsf1Magic[1]) {
    Die(path + " is not a PSF1 font");
  }
  const int count = (bytes[2] & kPsf1Has512) ? 512 : 256;
  if (bytes[3] != height) Die(path + " is not " + std::to_string(height) + " pixels high");
  size_t at = 4;
  if (bytes.size() < at + size_t(count) * height) Die(path + " is cut short");
  Psf1 font{height, {}, {}};
  for (int g = 0; g < count; ++g, at += height) {
    font.glyphs.emplace_back(bytes.begin() + at, bytes.begin() + at + height);
  }
  if (!(bytes[2] & kPsf1HasTable)) return font;
  font.unicode.resize(count);
  for (int g = 0; g < count && at + 1 < bytes.size(); ++g) {
    bool inSequence = false;
    for (; at + 1 < bytes.size(); at += 2) {
      const char16_t u = bytes[at] | (bytes[at + 1] << 8);
      if (u == kTableEnd) break;
      if (u == kTableSequence) inSequence = true;
      if (!inSequence) font.unicode[g].push_back(u);
    }
    at += 2;
  }
  return font;
}

int FindGlyph(const Psf1& font, char16_t u) {
  for (size_t g = 0; g < font.unicode.size(); ++g) {
    for (char16_t v : font.unicode[g]) {
      if (v == u) return static_cast<int>(g);
    }
  }
  return -1;
}

std::vector<Glyph> Glyphs8x16(const std::string& dir) {
  const std::string path = dir + "/default8x16.psf.gz";
  const Psf1 font = ReadPsf1(path, 16);
  if (font.unicode.empty()) Die(path + " has no Unicode table");
  std::vector<Glyph> glyphs;
  for (int code = 0; code < kGlyphCount; ++code) {
    // Code 0 is the blank the VGA shows for it; no font lists U+0000.
    if (code == 0) {
      glyphs.emplace_back(16, 0);
      continue;
    }
    const int g = FindGlyph(font, kCp437[code]);
    if (g < 0) Die(path + " has no glyph for code " + std::to_string(code));
    glyphs.push_back(font.glyphs[g]);
  }
  return glyphs;
}

std::vector<Glyph> Glyphs8x14(const std::string& dir) {
  const Psf1 cp865 = ReadPsf1(dir + "/cp865-8x14.psf.gz", 14);
  const Psf1 cp850 = ReadPsf1(dir + "/cp850-8x14.psf.gz", 14);
  std::vector<Glyph> glyphs(cp865.glyphs.begin(), cp865.glyphs.begin() + kGlyphCount);
  for (const Borrowed& b : kBorrowed8x14) glyphs[b.cp437] = cp850.glyphs[b.cp850];
  return glyphs;
}

void WriteTable(std::ofstream& out, const char* name, const std::vector<Glyph>& glyphs) {
  const size_t height = glyphs.front().size();
  out << "const uint8_t " << name << "[256][" << height << "] = {\n";
  for (size_t code = 0; code < glyphs.size(); ++code) {
    out << "    {";
    for (size_t row = 0; row < height; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", glyphs[code][row]);
      out << (row ? ", " : "") << hex;
    }
    out << "},  // " << code << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Die("usage: fontconv FONTDIR OUT.cpp");
  const std::string dir = argv[1];
  const std::vector<Glyph> tall = Glyphs8x16(dir);
  const std::vector<Glyph> short_ = Glyphs8x14(dir);
  std::ofstream out(argv[2]);
  out << "// Generated by fontconv from the console fonts in " << dir << "; do not edit.\n"
      << "#include \"video/glyphs.h\"\n\n"
      << "namespace machine {\n\n";
  WriteTable(out, "kGlyphs8x16", tall);
  WriteTable(out, "kGlyphs8x14", short_);
  out << "}  // namespace machine\n";
  out.close();
  if (!out) Die(std::string("cannot write ") + argv[2]);
  return 0;
}
