// A Windows path as the system takes it past MAX_PATH: pure, so that it is tested on Linux.
#pragma once

#include <string>

// Paths of this many UTF-16 units or more do not fit MAX_PATH (260, its NUL included).
inline constexpr std::size_t max_path = 260;

// The absolute Windows path `full` (UTF-8, as GetFullPathNameW makes it: backslashes, no "."
// or ".." left) in the form that passes MAX_PATH where it needs to: "\\?\C:\..." for a drive's
// path, "\\?\UNC\server\share\..." for a network path, as it is when it fits or is already in
// that form (or is no drive's or network path at all).
std::string longpath(const std::string& full);
