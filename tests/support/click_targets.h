// SPDX-License-Identifier: GPL-2.0-or-later
// Where the scenario tests click in the room, as lines of the runner's script: one place
// for the targets' points, so that a test says which target it means.
#pragma once

// The first book's spine, top left of the shelf.
inline constexpr char kBook1[] = "click 14 40\n";
// The second book, beside the first.
inline constexpr char kBook2[] = "click 28 40\n";
// The last book, the bottom shelf's last.
inline constexpr char kBook91[] = "click 196 380\n";
// The help book, in the shelf's left column.
inline constexpr char kHelp[] = "click 20 100\n";
// The "CFG" book beside it, which opens the configuration mode.
inline constexpr char kCfg[] = "click 50 100\n";
// The flag's stars, which end TomeRack (in the editor, they end it and start it anew).
inline constexpr char kStars[] = "click 440 310\n";
// The signature under the shelf, which opens the closing page.
inline constexpr char kSignature[] = "click 100 430\n";
