// SPDX-License-Identifier: GPL-2.0-or-later
#include "present/area.h"

#include <algorithm>

#include "present/frame.h"
#include "video/screen.h"

namespace machine {

namespace {

Area Centred(int width, int height, int areaWidth, int areaHeight) {
  return {(width - areaWidth) / 2, (height - areaHeight) / 2, areaWidth, areaHeight};
}

}  // namespace

int Area::WholeFactor() const {
  const bool whole = width % kScreenWidth == 0 && height == width / kScreenWidth * kAreaHeight;
  return whole ? width / kScreenWidth : 0;
}

Area AreaIn(int width, int height, Scaling scaling) {
  if (scaling == Scaling::Whole) {
    const int scale = std::max(1, std::min(width / kScreenWidth, height / kAreaHeight));
    return Centred(width, height, kScreenWidth * scale, kAreaHeight * scale);
  }
  // 4:3, as wide as the window's height allows or as high as its width allows.
  int areaWidth = std::min(width, height * kScreenWidth / kAreaHeight);
  if (areaWidth < kScreenWidth) areaWidth = kScreenWidth;
  return Centred(width, height, areaWidth, areaWidth * kAreaHeight / kScreenWidth);
}

// The area's pixel under the middle of the window's pixel, which shows mostly it.
void ScreenPointIn(const Area& area, int x, int y, int& screenX, int& screenY) {
  const int middleX = 2 * (x - area.x) + 1;
  const int middleY = 2 * (y - area.y) + 1;
  screenX = std::clamp(middleX * kScreenWidth / (2 * area.width), 0, kScreenWidth - 1);
  const int areaY = std::clamp(middleY * kAreaHeight / (2 * area.height), 0, kAreaHeight - 1);
  screenY = areaY * ScreenHeight() / kAreaHeight;
}

}  // namespace machine
