// The launcher: a run's streams, environment and user set up in the child, and its end reaped.
#include "e2e/launch.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "common/files.h"
#include "common/refused.h"

namespace {

constexpr unsigned nobody = 65534;

long long nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Exit status of a waited child, 128 + N for signal N.
int statusof(int ws) {
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// `path` where another user can run or load it: the build tree may lie under a directory only
// root can enter (a clone in a fresh mktemp -d), so a copy goes to a directory of mode 0755 in
// the run's folder, once per test process, and goes with that folder.
std::string reachable(const std::string& path) {
    static std::string dir = [] {
        std::string d = scratchdir("bin");
        if (chmod(d.c_str(), 0755) != 0)
            throw std::runtime_error("chmod");
        return d;
    }();
    std::string copy = dir + "/" + path.substr(path.rfind('/') + 1);
    if (access(copy.c_str(), X_OK) != 0) {
        std::ofstream(copy, std::ios::binary) << std::ifstream(path, std::ios::binary).rdbuf();
        if (chmod(copy.c_str(), 0755) != 0)
            throw std::runtime_error("chmod");
    }
    return copy;
}

// The program the runs start: $SHOPPRICE_BIN where it is set (an installed one: the package's
// autopkgtest runs this suite against /usr/bin/shopprice), else the one this build made.
std::string program() {
    const char* installed = std::getenv("SHOPPRICE_BIN");
    return installed && *installed ? installed : SHOPPRICE_BIN;
}

// A descriptor reading `keys` from their start, on a file already unlinked, so that it stands
// in no directory and input ends after them.
int keysfile(std::string_view keys) {
    std::string name = runfolder() + "/keys-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp");
    unlink(name.c_str());
    while (!keys.empty()) {
        ssize_t n = write(fd, keys.data(), keys.size());
        if (n <= 0)
            throw std::runtime_error("keys file");
        keys.remove_prefix(static_cast<size_t>(n));
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::vector<char*> cstrings(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (std::string& s : v)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// What the child needs, all made before the fork.
struct plan {
    int fds[3] = {-1, -1, -1}; // its standard streams
    bool drop = false;         // another user's run
    gid_t gid = 0;
    std::string bin;
    std::vector<std::string> args, env;
};

// In the child: becomes the program, started as from a shell in its own session, with every
// signal at its default and none held back.
[[noreturn]] void inchild(const launchopts& o, plan& p) {
    setsid();
    if (o.terminal)
        ioctl(p.fds[1], TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd)
        dup2(p.fds[fd], fd);
    close_range(3, ~0U, 0); // nothing of the tests' other runs reaches it
    if (chdir(o.dir.c_str()) != 0)
        _exit(126);
    if (p.drop && (setgroups(0, nullptr) != 0 || setgid(p.gid) != 0 || setuid(*o.uid) != 0))
        _exit(125);
    for (int sig = 1; sig < SIGRTMIN; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (o.setup)
        o.setup();
    std::vector<char*> argv = cstrings(p.args), envp = cstrings(p.env);
    execve(p.bin.c_str(), argv.data(), envp.data());
    _exit(127);
}

// The program, its arguments and environment, and the user it runs as.
plan planfor(const launchopts& o) {
    plan p;
    p.drop = o.uid && *o.uid != myuid();
    if (o.uid)
        needuser(*o.uid);
    if (p.drop)
        p.gid = groupof(*o.uid);
    std::string bin = o.bin.empty() ? program() : o.bin;
    p.bin = p.drop ? reachable(bin) : bin;
    p.args = {o.bin.empty() ? "shopprice" : o.bin};
    p.args.insert(p.args.end(), o.args.begin(), o.args.end());
    p.env = o.env;
    for (std::string& e : p.env)
        if (p.drop && e.starts_with("LD_PRELOAD="))
            e = "LD_PRELOAD=" + reachable(e.substr(e.find('=') + 1));
    return p;
}

void makepipe(int (&p)[2]) {
    if (pipe(p) != 0)
        throw std::runtime_error("pipe");
}

} // namespace

std::vector<std::string> runenv(const std::string& locale, const char* term) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=" + locale};
    if (term)
        env.push_back(std::string("TERM=") + term);
    // Locales not generated here come from the system.
    if (access((std::string(LOCALE_DIR) + "/" + locale).c_str(), F_OK) == 0)
        env.push_back(std::string("LOCPATH=") + LOCALE_DIR);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(name))
            env.push_back(std::string(name) + "=" + v);
    return env;
}

void putvar(std::vector<std::string>& env, const std::string& var) {
    std::string name = var.substr(0, var.find('=') + 1);
    auto same = [&](const std::string& e) { return e.starts_with(name); };
    env.erase(std::remove_if(env.begin(), env.end(), same), env.end());
    env.push_back(var);
}

unsigned unprivuid() {
    return ordinary() ? myuid() : nobody;
}

termios freshattrs() {
    int m = -1, s = -1;
    termios t{};
    if (openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(s, &t);
        close(m);
        close(s);
    }
    return t;
}

child::child(const launchopts& o) {
    // A program that died while input is given to it is a failed test, not the end of the tests.
    ::signal(SIGPIPE, SIG_IGN);
    plan p = planfor(o);
    streams(o, p.fds);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork");
    if (pid_ == 0)
        inchild(o, p);
    // The child's ends; the terminal's own stays open, for its settings.
    std::sort(std::begin(p.fds), std::end(p.fds));
    for (int i = 0; i < 3; ++i)
        if (p.fds[i] != slave_ && (i == 0 || p.fds[i] != p.fds[i - 1]))
            close(p.fds[i]);
}

void child::streams(const launchopts& o, int (&fds)[3]) {
    int ends[2];
    if (o.terminal) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(o.rows);
        ws.ws_col = static_cast<unsigned short>(o.cols);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
            skiptest(std::string("no pseudo-terminal can be opened here: ") + std::strerror(errno));
        fds[0] = fds[1] = fds[2] = slave_;
        in_ = outfd_ = master_;
    } else {
        makepipe(ends);
        outfd_ = ends[0];
        fds[1] = fds[2] = ends[1];
        if (o.ownerr) {
            makepipe(ends);
            errfd_ = ends[0];
            fds[2] = ends[1];
        }
    }
    if (o.in == input::pipe) {
        makepipe(ends);
        in_ = ends[1];
        fds[0] = ends[0];
    } else if (o.in == input::keys) {
        in_ = -1;
        fds[0] = keysfile(o.keys);
    } else if (!o.terminal) {
        throw std::logic_error("input from a terminal without one");
    }
}

child::~child() {
    if (!done_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, outfd_, errfd_})
        if (fd >= 0 && fd != master_)
            close(fd);
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
}

void child::send(std::string_view bytes) {
    if (in_ < 0)
        return;
    // Written without blocking: while the program cannot take more, what it writes is read,
    // or it could wait for us to read as we wait for it to read.
    int flags = fcntl(in_, F_GETFL);
    fcntl(in_, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        ssize_t n = write(in_, bytes.data(), bytes.size());
        if (n < 0 && errno == EAGAIN) {
            if (!running())
                break; // nobody left to take it
            pump(5);
            continue;
        }
        if (n <= 0)
            break;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    fcntl(in_, F_SETFL, flags);
}

void child::closein() {
    if (in_ >= 0 && in_ != master_) {
        close(in_);
        in_ = -1;
    }
}

bool child::pump(int ms) {
    pollfd p[2];
    nfds_t n = 0;
    for (int fd : {outfd_, errfd_})
        if (fd >= 0 && reading_)
            p[n++] = {fd, POLLIN, 0};
    if (n == 0) {
        poll(nullptr, 0, ms);
        return false;
    }
    if (poll(p, n, ms) <= 0)
        return false;
    bool got = false;
    for (nfds_t i = 0; i < n; ++i) {
        if (!p[i].revents)
            continue;
        int& fd = p[i].fd == outfd_ ? outfd_ : errfd_;
        char buf[4096];
        ssize_t r = read(fd, buf, sizeof buf);
        if (r > 0) {
            (fd == outfd_ ? out_ : err_).append(buf, static_cast<size_t>(r));
            got = true;
        } else if (fd != master_) { // a pipe's end; the terminal stays open for its settings
            close(fd);
            fd = -1;
        }
    }
    return got;
}

void child::reaped(int ws) {
    done_ = true;
    status_ = statusof(ws);
    while (pump(50)) {
    }
}

int child::waitexit(int ms) {
    if (done_)
        return status_;
    long long end = nowms() + ms;
    for (;;) {
        int ws = 0;
        if (waitpid(pid_, &ws, WNOHANG) == pid_) {
            reaped(ws);
            return status_;
        }
        long long left = end - nowms();
        if (left <= 0)
            return -1;
        pump(static_cast<int>(std::min(left, 20LL)));
    }
}

int child::finish(int ms) {
    if (waitexit(ms) != -1)
        return status_;
    kill(pid_, SIGKILL);
    int ws = 0;
    waitpid(pid_, &ws, 0);
    reaped(ws);
    status_ = -1;
    return status_;
}

void child::signal(int sig) {
    kill(pid_, sig);
}

termios child::attrs() const {
    termios t{};
    if (slave_ >= 0)
        tcgetattr(slave_, &t);
    return t;
}

void child::stopoutput() {
    if (slave_ >= 0)
        tcflow(slave_, TCOOFF);
}

void child::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}
