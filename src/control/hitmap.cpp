#include "control/hitmap.h"

namespace {

// A run of books side by side on one shelf.
struct BookRun {
  int16_t firstBook, lastBook;
  int16_t x, pitch, width;  // the first book's left edge, the step, the width less one
  int16_t y1, y2;
};

constexpr BookRun kTopShelf{1, 30, 8, 14, 12, 6, 72};
constexpr BookRun kThirdShelf{31, 44, 8, 14, 12, 124, 190};
constexpr BookRun kWideBooks{45, 49, 64, 28, 26, 79, 117};
constexpr BookRun kFourthShelf{50, 63, 8, 14, 12, 199, 269};
constexpr BookRun kFifthShelf{64, 77, 8, 14, 12, 272, 337};
constexpr BookRun kSixthShelf{78, 91, 8, 14, 12, 344, 410};

constexpr Hit kHelp{{8, 79, 34, 117}, Target::Help, 0};
constexpr Hit kConfigure{{36, 79, 62, 117}, Target::Configure, 0};
constexpr Hit kSignature{{7, 418, 202, 449}, Target::Signature, 0};
constexpr Hit kStars{{431, 306, 458, 324}, Target::Stars, 0};
constexpr Hit kLight{{385, 342, 394, 353}, Target::Light, 0};

void AddBooks(std::vector<Hit>& map, const BookRun& run) {
  for (int16_t k = run.firstBook; k <= run.lastBook; ++k) {
    const auto x1 = static_cast<int16_t>(run.x + run.pitch * (k - run.firstBook));
    map.push_back({{x1, run.y1, static_cast<int16_t>(x1 + run.width), run.y2}, Target::Book, k});
  }
}

std::vector<Hit> MakeMap(bool editor) {
  std::vector<Hit> map;
  AddBooks(map, kTopShelf);
  AddBooks(map, kThirdShelf);
  map.push_back(kHelp);
  if (!editor) map.push_back(kConfigure);
  AddBooks(map, kWideBooks);
  AddBooks(map, kFourthShelf);
  AddBooks(map, kFifthShelf);
  AddBooks(map, kSixthShelf);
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
