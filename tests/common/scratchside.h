// What the scratch directories need of the system, one side for each platform
// (common/scratch_posix.cpp, common/scratch_win.cpp).
#pragma once

#include <string>

// A fresh empty directory for a test's files.
std::string newscratch();
// Gives `path` to the user `uid` where the tests run with the privilege to (as root on POSIX);
// false when that fails.
bool giveto(const std::string& path, unsigned uid);
