// SPDX-License-Identifier: GPL-2.0-or-later
// How much of a name a slot's spine shows.
#pragma once

#include <cstddef>

// The letters that stay within the spine of a slot.
size_t SpineRoom(int slot);
