// The program's arguments as the console shows them: on Windows read from the command line in
// UTF-16, on POSIX as the system passes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/codepage.h"

// The arguments, the program's name first, in the console encoding `c`, so that the options
// can show them as they were typed. On Windows they are read from GetCommandLineW (argc and
// argv, in the ANSI code page, are not used there) and "/?" is "--help", as Windows programs
// take it; a character `c` lacks is "?".
std::vector<std::string> cmdargs(int argc, char** argv, coding c);

// The closing sentence of the help on exit statuses: how this system gives the status of a
// run ended from outside. In the storage code page.
std::string_view killedstatus();

// A Windows command line split into its arguments, as Microsoft's C runtime splits it (see
// cmdline.cpp); each one in UTF-8. A lone half of a surrogate pair becomes U+FFFD.
std::vector<std::string> splitcmdline(std::u16string_view line);
