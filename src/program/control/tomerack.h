// SPDX-License-Identifier: GPL-2.0-or-later
// TOMERACK: the program's entry, its access gate and relock, the selection loop and the
// launch, and the values every run takes anew at its start.
#pragma once

#include <cstdint>
#include <string>

#include "panels/closing.h"
#include "picture/monitor.h"

// The drive current at program start, as its letter ("C").
extern std::string HomeDrive;
// "\" and the directory current at program start, as close as code page 437 and record 2
// can write it; empty when DOS reported a failure.
extern std::string HomeDir;
// Why a batch file's "@CD" line could not bring a launch back to HomeDir, or nothing; only
// a session that holds no directory depends on the line. With a reason every book is
// refused: the batch file would start TomeRack on another shelf.
extern const MonitorMessage* HomeRefusal;
// The year and month of the system date at program start; a relock keeps them.
extern int16_t StartYear;
extern int16_t StartMonth;
// Record 3 of the shelf file, read at every gate start: the one key that opens the gate.
extern std::string AccessCode;

// The program's entry, one call per run.
void TOMERACK();

// The relock falls due this long after each gate start.
inline constexpr int32_t kRelockSeconds = 180;

void GATESTART();
void RELOCK();
void SELECTIONLOOP();
// Ends the program, except for a book the batch file could not run and come back from:
// that one is refused with a message and the selection loop goes on.
void LAUNCH(int16_t book);
void KEYSTUFF(const std::string& text);
// The launch's batch file, in the home directory.
inline constexpr char kBatchFileName[] = "QUIRDEX.BAT";
