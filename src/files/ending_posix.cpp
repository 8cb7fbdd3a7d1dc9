// The POSIX side of the ending signals and of their hold.
//
// This is the only place that knows which signals end the program (everyending below).

#include "files/ending.h"

#include <signal.h>

namespace {

// The signals whose default action ends the program.
constexpr int endingsignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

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

holdending::holdending() {
    if (holds++ == 0)
        sigprocmask(SIG_BLOCK, &endingset(), &beforehold);
}

holdending::~holdending() {
    if (--holds == 0)
        sigprocmask(SIG_SETMASK, &beforehold, nullptr);
}
