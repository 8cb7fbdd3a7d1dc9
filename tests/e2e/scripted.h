// A scripted run of the real shopprice: all keys given at once as its standard input (a file,
// so input ends after them), standard output and error collected from one pipe, optionally
// with one libc call made to fail (the preloaded fault library) and as an unprivileged user.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/scratch.h"
#include "e2e/launch.h"

// The call to fail, as the fault library takes it (FAULT_CALL, FAULT_PATH, FAULT_NTH,
// FAULT_ERRNO); an empty call injects nothing. With `log` set every watched call is counted.
struct fault {
    std::string call;
    std::string path;
    long nth = 0;
    std::string err = "EIO";
};

struct scriptopts {
    fault f;
    bool unprivileged = false;             // as unprivuid()
    bool countcalls = false;               // log the watched calls; see scriptrun::calls
    std::function<void()> setup = nullptr; // see launchopts::setup
    const char* term = "dumb";             // TERM of the program
};

// The environment variables that preload the fault library with `f` (and let a sanitized
// program have it), `log` its FAULT_LOG when not empty; none when `f` injects nothing.
std::vector<std::string> faultvars(const fault& f, const std::string& log = "");

struct scriptrun {
    int status = -1;    // exit status, 128 + signal, or -1 when it had to be killed
    std::string output; // standard output and standard error, as written
    long calls = 0;     // watched calls, with countcalls
};

// Whether a run's output holds `text` (UTF-8, as the runs' console is).
inline bool has(const std::string& out, std::string_view text) {
    return out.find(text) != std::string::npos;
}

// Runs shopprice in `d` with `keys` as its whole input and LC_ALL=C.UTF-8; kills it after 20 s.
// A directory made as scratch(unprivuid()) takes a run as the unprivileged user too.
scriptrun runscript(const scratch& d, std::string_view keys, const scriptopts& o = {});
