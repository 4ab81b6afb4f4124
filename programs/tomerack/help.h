// SPDX-License-Identifier: GPL-2.0-or-later
// The texts of --help that differ by system (help.cpp holds each system's side by side).
#pragma once

// Where --user keeps the shelf, as the help says it, and why it is not known; the flag's
// help; who says --speak's texts; where the manual is.
extern const char kUserShelfHelp[];
extern const char kUserShelfUnknown[];
extern const char kUserFlagHelp[];
extern const char kSpeakerHelp[];
extern const char kManualHint[];
