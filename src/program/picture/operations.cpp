// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/operations.h"

#include <string>

#include "picture/p12vga.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

void DRAW(const Operation& o) {
  switch (o.shape) {
    case Shape::Box:
      machine::Box(o.x1, o.y1, o.x2, o.y2, o.attribute);
      break;
    case Shape::FilledBox:
      machine::FilledBox(o.x1, o.y1, o.x2, o.y2, o.attribute);
      break;
    case Shape::Fill:
      machine::Paint(o.x1, o.y1, o.attribute, o.border);
      break;
    case Shape::Circle:
      machine::Circle(o.x1, o.y1, o.radius, o.attribute);
      break;
  }
}

}  // namespace

void DRAWOPERATIONS(std::span<const Operation> operations) {
  for (const Operation& operation : operations) {
    machine::CheckPoint();
    DRAW(operation);
  }
}

void DRAWLETTERING(std::span<const Lettering> letterings) {
  for (const Lettering& l : letterings) {
    machine::CheckPoint();
    P12VGA(std::string(l.text), l.x, l.y, l.colour, l.mode);
  }
}
