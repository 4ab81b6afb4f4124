// SPDX-License-Identifier: GPL-2.0-or-later
// quirdex: TomeRack's shelf file from the terminal. The commands share the file's name
// and the two ways a command ends other than by success.
#pragma once

#include <array>
#include <optional>
#include <string>

// The shelf file the commands work on: QUIRDEX.ODF in the current directory unless
// --file names another.
extern std::string shelfName;

inline constexpr int kSuccess = 0;
inline constexpr int kShelfError = 1;  // also: check found faults
inline constexpr int kUsageError = 2;

// Input the tool refuses before it touches the shelf file: ends with kUsageError.
struct UsageError {
  std::string message;
};

// Commands that only read end with "File not found" when the shelf file is missing,
// where an opening would create it empty.
void RequireShelf();

// A failure of the shelf file: the message as TomeRack's own, the file and the system's
// reason as its cause.
[[noreturn]] void FailOnShelf(const std::string& message, const std::string& reason);

// New texts for a slot's name, drive, directory and command; a field not given keeps
// its value.
using SlotChanges = std::array<std::optional<std::string>, 4>;

void List(bool all);
void Show(int slot);
void Set(int slot, const SlotChanges& changes);
void Clear(int slot);
void Export(bool includeCode);
void Import(const std::string& jsonPath);
int Check();
void ClearCode();
void SetCode();
// The applications of the desktop's menu; all takes the hidden ones too, marked.
void Apps(bool all);
// Puts an application on slot N, or on the first empty slot when slot is 0, named name
// (UTF-8) when one is given.
void Add(const std::string& idOrPath, int slot, bool force, const std::optional<std::string>& name);
