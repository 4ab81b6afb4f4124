// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The maker's name in the signature and on the closing page.
inline constexpr char kMakerName[] = "The TomeRack Project";

// The still picture of the room: woodwork, wall, clock panel, computer, spines,
// labels and signature, ending with the flag.
void DRAWSHELF();
void DRAWFLAG();
// Every slot's name, read from the shelf file, sideways on its spine.
void BOOKTITLES();
