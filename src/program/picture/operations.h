// SPDX-License-Identifier: GPL-2.0-or-later
// The picture as data: tables of drawing operations and of lettering, each drawn in
// order with a check point before every entry, so a relock can abandon the picture
// between any two of them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class Shape : uint8_t { Box, FilledBox, Fill, Circle };

struct Operation {
  Shape shape;
  // The two corners of a box, the seed of a fill, the centre of a circle.
  int16_t x1, y1, x2, y2;
  int16_t radius;
  int16_t attribute;  // a fill's paint
  int16_t border;     // a fill's border
};

constexpr Operation Outline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t attribute) {
  return {Shape::Box, x1, y1, x2, y2, 0, attribute, 0};
}
constexpr Operation Filled(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t attribute) {
  return {Shape::FilledBox, x1, y1, x2, y2, 0, attribute, 0};
}
constexpr Operation Fill(int16_t x, int16_t y, int16_t paint, int16_t border) {
  return {Shape::Fill, x, y, x, y, 0, paint, border};
}
constexpr Operation Ring(int16_t x, int16_t y, int16_t radius, int16_t attribute) {
  return {Shape::Circle, x, y, x, y, radius, attribute, 0};
}

// One P12VGA call.
struct Lettering {
  std::string_view text;
  int16_t x, y;
  int16_t colour;
  int16_t mode;
};

void DRAWOPERATIONS(std::span<const Operation> operations);
void DRAWLETTERING(std::span<const Lettering> letterings);
