// The POSIX side of the temporary-file registry and of the hold of the ending signals.
//
// This is the only place that knows which signals end the program (everyending below).

#include "files/tempfile.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// The signals whose default action ends the program.
constexpr int endingsignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

constexpr int places = 2;
constexpr std::size_t maxpath = 4096;

// Touched by signal handlers: plain names that need no locking; "" where a place is free.
char temps[places][maxpath];

int holds = 0;       // holdending guards alive, nested
sigset_t beforehold; // the signal mask before the outermost one
sigset_t endset;     // the ending signals
bool endsetmade = false;

const sigset_t& endingset() {
    if (!endsetmade) {
        sigemptyset(&endset);
        everyending([](int sig) { sigaddset(&endset, sig); });
        endsetmade = true;
    }
    return endset;
}

} // namespace

void everyending(void (*fn)(int)) {
    for (int sig : endingsignals)
        fn(sig);
}

int registertemp(const char* path) {
    holdending hold; // the ending signals must not see a half-copied name
    std::size_t n = std::strlen(path);
    for (int i = 0; i < places; ++i) {
        if (temps[i][0] != '\0')
            continue;
        if (n >= maxpath)
            return -1;
        std::memcpy(temps[i], path, n);
        temps[i][n] = '\0';
        return i;
    }
    return -1;
}

void forgettemp(int place) {
    holdending hold;
    if (place >= 0 && place < places)
        temps[place][0] = '\0';
}

void droptemps() {
    holdending hold;
    droptempsnow();
}

void droptempsnow() {
    for (char* t : temps) {
        if (t[0] != '\0') {
            unlink(t);
            t[0] = '\0';
        }
    }
}

holdending::holdending() {
    if (holds++ == 0)
        sigprocmask(SIG_BLOCK, &endingset(), &beforehold);
}

holdending::~holdending() {
    if (--holds == 0)
        sigprocmask(SIG_SETMASK, &beforehold, nullptr);
}
