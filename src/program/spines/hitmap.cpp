// SPDX-License-Identifier: GPL-2.0-or-later
#include "spines/hitmap.h"

namespace {

// The fourth and fifth shelves answer a press over a taller band than their spines show.
struct RowBand {
  int16_t shelfRow, y1, y2;
};
constexpr RowBand kTallerBands[] = {{4, 199, 269}, {5, 272, 337}};

constexpr Hit kHelp{{8, 79, 34, 117}, Target::Help, 0};
constexpr Hit kConfigure{{36, 79, 62, 117}, Target::Configure, 0};
constexpr Hit kSignature{{7, 418, 202, 449}, Target::Signature, 0};
constexpr Hit kStars{{431, 306, 458, 324}, Target::Stars, 0};
constexpr Hit kLight{{385, 342, 394, 353}, Target::Light, 0};

// The slots of the top and third shelves come before the two fixed books of the second.
constexpr int16_t kLastBookBeforeHelp = 44;

Hit BookHit(int16_t slot) {
  const Spine& spine = SpineTable[slot];
  Rect area = spine.spine;
  for (const RowBand& band : kTallerBands) {
    if (band.shelfRow == spine.shelfRow) area = {area.x1, band.y1, area.x2, band.y2};
  }
  return {area, Target::Book, slot};
}

std::vector<Hit> MakeMap(bool editor) {
  std::vector<Hit> map;
  for (int16_t slot = 1; slot <= kLastBookBeforeHelp; ++slot) map.push_back(BookHit(slot));
  map.push_back(kHelp);
  if (!editor) map.push_back(kConfigure);
  for (int16_t slot = kLastBookBeforeHelp + 1; slot < static_cast<int16_t>(SpineTable.size());
       ++slot) {
    map.push_back(BookHit(slot));
  }
  map.push_back(kSignature);
  map.push_back(kStars);
  if (editor) map.push_back(kLight);
  return map;
}

}  // namespace

const std::vector<Hit> SelectionHitMap = MakeMap(false);
const std::vector<Hit> EditorHitMap = MakeMap(true);

const Hit* HitTest(const std::vector<Hit>& map, int x, int y) {
  for (const Hit& hit : map) {
    if (hit.area.Contains(x, y)) return &hit;
  }
  return nullptr;
}
