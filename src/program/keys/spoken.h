// SPDX-License-Identifier: GPL-2.0-or-later
// The monitor's messages, told to speech (tomerack --speak) as they are drawn.
#pragma once

#include <cstdint>
#include <string>

// Tells the text when P12VGA draws it as a line of the monitor's screen.
void TellMonitor(const std::string& text, int16_t x, int16_t y, int16_t mode);

// When speech could not start its speaker, shows so in the monitor, once a session, for a
// while; true when it did, so that the caller draws its own words again.
bool ShowSpeakerMissing();
