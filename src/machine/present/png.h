// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "present/render.h"

namespace machine {

// Writes the picture as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace machine
