// Runs a command with transparent huge pages turned off for it (and its children), as on a
// machine whose mode is "never": bench/load measures both cases on one machine.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nothp COMMAND [ARG...]\n");
        return 2;
    }
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::perror("nothp: prctl");
        return 1;
    }
    execvp(argv[1], argv + 1);
    std::perror("nothp: exec");
    return 127;
}
