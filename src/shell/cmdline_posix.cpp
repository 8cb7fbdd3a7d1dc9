// The POSIX side of the command line: the arguments as the system passes them, in the
// locale's encoding, which is the console's.
#include "shell/cmdline.h"

std::vector<std::string> cmdargs(int argc, char** argv, coding) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string_view killedstatus() {
    return "128+N - завершение по сигналу N.\n"_w;
}
