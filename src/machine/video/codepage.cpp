// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/codepage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "host.h"

namespace machine {

const std::array<char32_t, 256> kCodePage437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace {

constexpr uint8_t kDelete = 127;
constexpr uint8_t kFirstPrintable = 32;
constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsControl(uint8_t byte) {
  return byte < kFirstPrintable || byte == kDelete;
}

// Every glyph's character with its byte, ordered by character for a binary search.
using GlyphIndex = std::array<std::pair<char32_t, uint8_t>, 256>;
const GlyphIndex& Glyphs() {
  static const GlyphIndex index = [] {
    GlyphIndex pairs;
    for (size_t byte = 0; byte < pairs.size(); ++byte) {
      pairs[byte] = {kCodePage437[byte], static_cast<uint8_t>(byte)};
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }();
  return index;
}

bool FindGlyph(char32_t character, uint8_t& byte) {
  const GlyphIndex& index = Glyphs();
  const auto at = std::lower_bound(index.begin(), index.end(), std::pair{character, uint8_t{0}});
  if (at == index.end() || at->first != character) return false;
  byte = at->second;
  return true;
}

// Close glyphs of our own for characters the C library's transliteration does not know
// (or knows only as several letters): a range of characters, all shown by one byte.
struct CloseGlyph {
  char32_t first, last;
  uint8_t byte;
};
constexpr CloseGlyph kCloseGlyphs[] = {
    // Box drawing: heavy, dashed, mixed and rounded lines as the code page's single ones.
    {0x2501, 0x2501, 0xC4},  // ━
    {0x2503, 0x2503, 0xB3},  // ┃
    {0x2504, 0x2505, 0xC4},  // ┄ ┅
    {0x2506, 0x2507, 0xB3},  // ┆ ┇
    {0x2508, 0x2509, 0xC4},  // ┈ ┉
    {0x250A, 0x250B, 0xB3},  // ┊ ┋
    {0x250D, 0x250F, 0xDA},  // ┍ ┎ ┏
    {0x2511, 0x2513, 0xBF},  // ┑ ┒ ┓
    {0x2515, 0x2517, 0xC0},  // ┕ ┖ ┗
    {0x2519, 0x251B, 0xD9},  // ┙ ┚ ┛
    {0x251D, 0x2523, 0xC3},  // ┝ to ┣
    {0x2525, 0x252B, 0xB4},  // ┥ to ┫
    {0x252D, 0x2533, 0xC2},  // ┭ to ┳
    {0x2535, 0x253B, 0xC1},  // ┵ to ┻
    {0x253D, 0x254B, 0xC5},  // ┽ to ╋
    {0x254C, 0x254D, 0xC4},  // ╌ ╍
    {0x254E, 0x254F, 0xB3},  // ╎ ╏
    {0x256D, 0x256D, 0xDA},  // ╭
    {0x256E, 0x256E, 0xBF},  // ╮
    {0x256F, 0x256F, 0xD9},  // ╯
    {0x2570, 0x2570, 0xC0},  // ╰
    {0x2571, 0x2571, '/'},   // ╱
    {0x2572, 0x2572, '\\'},  // ╲
    {0x2573, 0x2573, 'X'},   // ╳
    {0x2574, 0x2574, 0xC4},  // ╴ and the other half lines
    {0x2575, 0x2575, 0xB3},
    {0x2576, 0x2576, 0xC4},
    {0x2577, 0x2577, 0xB3},
    {0x2578, 0x2578, 0xC4},
    {0x2579, 0x2579, 0xB3},
    {0x257A, 0x257A, 0xC4},
    {0x257B, 0x257B, 0xB3},
    {0x257C, 0x257C, 0xC4},
    {0x257D, 0x257D, 0xB3},
    {0x257E, 0x257E, 0xC4},
    {0x257F, 0x257F, 0xB3},
    // Curly quotes and the euro sign as the C library's transliteration gives them, so that
    // both hosts agree: Windows's best fit makes ‘ a grave accent and knows no euro.
    {0x2018, 0x2019, '\''},  // ‘ ’
    {0x201C, 0x201D, '"'},   // “ ”
    {0x20AC, 0x20AC, 'E'},   // €
    // The dashes a line of text rule with: the code page's horizontal line is as long.
    {0x2014, 0x2015, 0xC4},  // — ―
    // The DEC special graphics set's scan lines, top to bottom, and its signs.
    {0x23BA, 0x23BA, 0xDF},  // ⎺ scan line 1: the upper half block
    {0x23BB, 0x23BC, 0xC4},  // ⎻ ⎼ scan lines 3 and 7: the line
    {0x23BD, 0x23BD, '_'},   // ⎽ scan line 9
    {0x2260, 0x2260, '#'},   // ≠ as Modula-2 writes it: two lines struck through
    {0x2A7D, 0x2A7D, 0xF3},  // ⩽
    {0x2A7E, 0x2A7E, 0xF2},  // ⩾
    {0x25C6, 0x25C6, 0x04},  // ◆ as ♦
    {0x2666, 0x2666, 0x04},  // ♦ (the suit)
    {0x25C7, 0x25C7, 0x04},  // ◇
    {0x2713, 0x2714, 0xFB},  // ✓ ✔ as √
    {0x2717, 0x2718, 'x'},   // ✗ ✘
    {0x25CF, 0x25CF, 0x07},  // ● as •
    {0x2219, 0x2219, 0xF9},  // ∙
    // Greek letters and mathematical signs as the Linux console shows them with the code
    // page's Greek.
    {0x03B2, 0x03B2, 0xE1},  // β as ß
    {0x2211, 0x2211, 0xE4},  // ∑ as Σ
    {0x03A0, 0x03A0, 0xE3},  // Π as π
    {0x220F, 0x220F, 0xE3},  // ∏
    {0x03BC, 0x03BC, 0xE6},  // μ as µ
    {0x2126, 0x2126, 0xEA},  // Ω, the ohm sign
    {0x00F0, 0x00F0, 0xEB},  // ð as δ
    {0x2202, 0x2202, 0xEB},  // ∂
    {0x03D5, 0x03D5, 0xED},  // ϕ as φ
    {0x2205, 0x2205, 0xED},  // ∅
    {0x2208, 0x2208, 0xEE},  // ∈ as ε
    {0x03F5, 0x03F5, 0xEE},  // ϵ
    // The signs of rights, by their letters.
    {0x00A9, 0x00A9, 'C'},  // ©
    {0x00AE, 0x00AE, 'R'},  // ®
    {0x2122, 0x2122, 'T'},  // ™
    // Arrows and triangles as the code page's.
    {0x21D0, 0x21D0, 0x1B},  // ⇐
    {0x21D1, 0x21D1, 0x18},  // ⇑
    {0x21D2, 0x21D2, 0x1A},  // ⇒
    {0x21D3, 0x21D3, 0x19},  // ⇓
    {0x21D4, 0x21D4, 0x1D},  // ⇔
    {0x21D5, 0x21D5, 0x12},  // ⇕
    {0x27F5, 0x27F5, 0x1B},  // ⟵
    {0x27F6, 0x27F6, 0x1A},  // ⟶
    {0x27F7, 0x27F7, 0x1D},  // ⟷
    {0x2794, 0x2794, 0x1A},  // ➔
    {0x279C, 0x279C, 0x1A},  // ➜
    {0x25B3, 0x25B4, 0x1E},  // △ ▴
    {0x25B5, 0x25B5, 0x1E},  // ▵
    {0x25B6, 0x25B9, 0x10},  // ▶ ▷ ▸ ▹
    {0x25BB, 0x25BB, 0x10},  // ▻
    {0x25BD, 0x25BF, 0x1F},  // ▽ ▾ ▿
    {0x25C0, 0x25C3, 0x11},  // ◀ ◁ ◂ ◃
    {0x25C5, 0x25C5, 0x11},  // ◅
};

bool Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The one byte of a transliteration that stands for the character in one cell: the only
// one, one repeated ("..." for the ellipsis, "--" for the dash) or the initial of a
// spelled name ("EUR" for the euro sign, "HT" for the horizontal tab's picture).
bool OneByte(const std::string& bytes, uint8_t& byte) {
  if (bytes.empty()) return false;
  const bool repeated = bytes.find_first_not_of(bytes.front()) == std::string::npos;
  if (!repeated && !Letter(bytes.front())) return false;
  byte = static_cast<uint8_t>(bytes.front());
  return true;
}

uint8_t FindCloseGlyph(char32_t character) {
  for (const CloseGlyph& close : kCloseGlyphs) {
    if (character >= close.first && character <= close.last) return close.byte;
  }
  std::string utf8;
  AppendUtf8(utf8, character);
  uint8_t byte;
  return OneByte(host::TransliterateTo437(utf8), byte) ? byte : kNoGlyph;
}

}  // namespace

char32_t TextCharacter(uint8_t byte) {
  return IsControl(byte) ? char32_t{byte} : kCodePage437[byte];
}

bool TextByte(char32_t character, uint8_t& byte) {
  if (character < kFirstPrintable || character == kDelete) {
    byte = static_cast<uint8_t>(character);
    return true;
  }
  uint8_t found;
  if (!FindGlyph(character, found) || IsControl(found)) return false;
  byte = found;
  return true;
}

uint8_t GlyphByte(char32_t character) {
  uint8_t byte;
  if (FindGlyph(character, byte)) return byte;
  // Each character the code page lacks is looked up once.
  static std::unordered_map<char32_t, uint8_t> closeGlyphs;
  const auto [at, added] = closeGlyphs.try_emplace(character, kNoGlyph);
  if (added) at->second = FindCloseGlyph(character);
  return at->second;
}

std::string TextToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const char c : bytes) AppendUtf8(utf8, TextCharacter(static_cast<uint8_t>(c)));
  return utf8;
}

bool Utf8ToText(std::string_view utf8, std::string& bytes) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t character;
    uint8_t byte;
    if (!NextUtf8(utf8, at, character) || !TextByte(character, byte)) return false;
    text.push_back(static_cast<char>(byte));
  }
  bytes = std::move(text);
  return true;
}

bool NextUtf8(std::string_view utf8, size_t& at, char32_t& character) {
  const auto lead = static_cast<uint8_t>(utf8[at++]);
  if (lead < 0x80) {
    character = lead;
    return true;
  }
  size_t following;
  char32_t least;
  if ((lead & 0xE0) == 0xC0) {
    following = 1, least = 0x80, character = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    following = 2, least = 0x800, character = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    following = 3, least = 0x10000, character = lead & 0x07;
  } else {
    return false;
  }
  size_t end = at;
  for (; end < at + following; ++end) {
    if (end == utf8.size() || (static_cast<uint8_t>(utf8[end]) & 0xC0) != 0x80) return false;
    character = (character << 6) | (static_cast<uint8_t>(utf8[end]) & 0x3F);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (character < least || character > kLastCharacter || surrogate) return false;
  at = end;
  return true;
}

size_t PutUtf8(char32_t character, char* out) {
  if (character < 0x80) {
    out[0] = static_cast<char>(character);
    return 1;
  }
  size_t length = 0;
  if (character < 0x800) {
    out[length++] = static_cast<char>(0xC0 | (character >> 6));
  } else if (character < 0x10000) {
    out[length++] = static_cast<char>(0xE0 | (character >> 12));
    out[length++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  } else {
    out[length++] = static_cast<char>(0xF0 | (character >> 18));
    out[length++] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out[length++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  out[length++] = static_cast<char>(0x80 | (character & 0x3F));
  return length;
}

void AppendUtf8(std::string& utf8, char32_t character) {
  std::array<char, kLongestUtf8> bytes{};
  utf8.append(bytes.data(), PutUtf8(character, bytes.data()));
}

}  // namespace machine
