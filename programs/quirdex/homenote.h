// SPDX-License-Identifier: GPL-2.0-or-later
// What record 2 can say of the shelf's directory, for check.
#pragma once

#include <string>

// Why record 2, as TomeRack writes it for the directory of the shelf file, is not that
// directory's name (code page 437 cannot write it, or the record cannot hold it), with
// the form it holds instead; empty where it is the name.
std::string HomeDirectoryNote();
