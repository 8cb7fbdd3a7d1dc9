// Scripted runs of shopprice with a fault injected: the runner and the fault library's settings.
#include "e2e/scripted.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "common/files.h"
#include "common/refused.h"

namespace {

// An empty file outside the program's directory, for the fault library's log.
std::string logfile() {
    std::string name = runfolder() + "/log-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp");
    close(fd);
    if (unprivuid() != myuid())
        privileged(chown(name.c_str(), unprivuid(), unprivuid()) == 0, "chown to another user");
    return name;
}

} // namespace

std::vector<std::string> faultvars(const fault& f, const std::string& log) {
    if (f.call.empty())
        return {};
    std::vector<std::string> env = {std::string("LD_PRELOAD=") + FAULTLIB, "FAULT_CALL=" + f.call,
                                    "FAULT_NTH=" + std::to_string(f.nth), "FAULT_ERRNO=" + f.err};
    if (!f.path.empty())
        env.push_back("FAULT_PATH=" + f.path);
    if (!log.empty())
        env.push_back("FAULT_LOG=" + log);
    // The preloaded library comes before a sanitizer's runtime, which it must allow.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    env.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0");
    return env;
}

scriptrun runscript(const scratch& d, std::string_view keys, const scriptopts& o) {
    std::string log = o.countcalls ? logfile() : "";
    launchopts l;
    l.env = runenv("C.UTF-8", o.term);
    for (const std::string& e : faultvars(o.f, log))
        putvar(l.env, e);
    l.dir = d.dir();
    l.terminal = false;
    l.in = input::keys;
    l.keys = keys;
    if (o.unprivileged)
        l.uid = unprivuid();
    l.setup = o.setup;
    child c(l);
    scriptrun r;
    r.status = c.finish(20000);
    r.output = c.output();
    if (!log.empty()) {
        std::string calls = readall(log);
        r.calls = std::count(calls.begin(), calls.end(), '\n');
        unlink(log.c_str());
    }
    return r;
}
