// The command line: --help, --version and usage errors, answered before the console is set up.
#pragma once

#include <string>
#include <vector>

// What main does after the arguments are read: go on to the menu, or end at once.
inline constexpr int options_run = -1;

// Reads the arguments (cmdargs(), the program's name first) with getopt_long. With none (or only
// "--") it returns options_run; otherwise it writes the help, the version or a one-line usage error
// and returns the exit status: 0 after the help or the version, 1 when standard output could not be
// written, 2 for a usage error. It never touches the terminal's mode and writes no escape sequence.
int options(const std::vector<std::string>& args);
