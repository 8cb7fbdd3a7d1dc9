// Scripted runs of shopprice with a fault injected: the runner and its scratch directory.
#include "e2e/scripted.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "common/files.h"

namespace {

constexpr unsigned nobody = 65534;

// A scratch file outside the program's directory, so it never shows among its files.
std::string scratch(std::string_view bytes) {
    char tmpl[] = "/tmp/shopprice-script-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0)
        throw std::runtime_error("mkstemp");
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write");
    close(fd);
    return tmpl;
}

// `path` where the unprivileged user can run or load it: the build tree may lie under a
// directory only root can enter (a clone in a fresh mktemp -d), so a copy goes to a
// directory of mode 0755, once per test process.
std::string reachable(const std::string& path) {
    static std::string dir = [] {
        char tmpl[] = "/tmp/shopprice-bin-XXXXXX";
        if (!mkdtemp(tmpl) || chmod(tmpl, 0755) != 0)
            throw std::runtime_error("mkdtemp");
        return std::string(tmpl);
    }();
    std::string copy = dir + "/" + path.substr(path.rfind('/') + 1);
    if (access(copy.c_str(), X_OK) != 0) {
        std::ofstream(copy, std::ios::binary) << std::ifstream(path, std::ios::binary).rdbuf();
        if (chmod(copy.c_str(), 0755) != 0)
            throw std::runtime_error("chmod");
    }
    return copy;
}

// The environment of a run: a plain one, the fault library's settings, and the sanitizers'
// options passed on.
std::vector<std::string> environment(const scriptopts& o, const std::string& log) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8", "TERM=dumb"};
    std::vector<std::string> faults = faultvars(o.f, log);
    // The unprivileged user may not reach the build tree: the library is loaded from its copy.
    for (std::string& e : faults)
        if (e.starts_with("LD_PRELOAD=") && o.unprivileged && geteuid() == 0)
            e = "LD_PRELOAD=" + reachable(FAULTLIB);
    env.insert(env.end(), faults.begin(), faults.end());
    bool asan = std::any_of(env.begin(), env.end(),
                            [](const std::string& e) { return e.starts_with("ASAN_OPTIONS="); });
    if (!asan && std::getenv("ASAN_OPTIONS"))
        env.push_back(std::string("ASAN_OPTIONS=") + std::getenv("ASAN_OPTIONS"));
    if (const char* u = std::getenv("UBSAN_OPTIONS"))
        env.push_back(std::string("UBSAN_OPTIONS=") + u);
    return env;
}

// Waits up to 20 s for `pid`; kills it after that.
int reap(pid_t pid) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int st = 0;
    while (waitpid(pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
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

unsigned unprivuid() {
    return geteuid() == 0 ? nobody : geteuid();
}

scriptdir::scriptdir() : dir_(scratchdir("shopprice-faults")) {
    if (geteuid() == 0 && chown(dir_.c_str(), nobody, nobody) != 0)
        throw std::runtime_error("chown");
}

scriptdir::~scriptdir() {
    removetree(dir_);
}

std::string scriptdir::read(const std::string& name) const {
    return readall(path(name));
}

void scriptdir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    if (geteuid() == 0 && chown(path(name).c_str(), nobody, nobody) != 0)
        throw std::runtime_error("chown");
}

std::vector<std::string> scriptdir::names() const {
    return filesin(dir_);
}

scriptrun runscript(const scriptdir& d, std::string_view keys, const scriptopts& o) {
    std::string in = scratch(keys);
    std::string out = scratch("");
    std::string log = o.countcalls ? scratch("") : "";
    std::vector<std::string> env = environment(o, log);
    std::string bin = o.unprivileged && geteuid() == 0 ? reachable(SHOPPRICE_BIN) : SHOPPRICE_BIN;
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int infd = open(in.c_str(), O_RDONLY | O_CLOEXEC);
    int outfd = open(out.c_str(), O_WRONLY | O_CLOEXEC);
    if (!log.empty() && geteuid() == 0 && chown(log.c_str(), nobody, nobody) != 0)
        throw std::runtime_error("chown");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(infd, 0);
        dup2(outfd, 1);
        dup2(outfd, 2);
        if (chdir(d.dir().c_str()) != 0)
            _exit(126);
        if (o.unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(125);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        if (o.setup)
            o.setup();
        char name[] = "shopprice";
        char* argv[] = {name, nullptr};
        execve(bin.c_str(), argv, envp.data());
        _exit(127);
    }
    close(infd);
    close(outfd);
    scriptrun r;
    r.status = reap(pid);
    r.output = readall(out);
    if (!log.empty()) {
        std::string calls = readall(log);
        r.calls = std::count(calls.begin(), calls.end(), '\n');
        unlink(log.c_str());
    }
    unlink(in.c_str());
    unlink(out.c_str());
    return r;
}
