// SPDX-License-Identifier: GPL-2.0-or-later
// The closing page, opened from the shelf and from configuration mode.
#pragma once

// The maker's thanks on blue, the clock below; Esc brings the shelf back.
void CLOSINGSCREEN();
