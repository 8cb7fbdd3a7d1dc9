// The pseudo-terminal harness: starting the program, typing at it, reading its screens.
#include "e2e/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "common/files.h"
#include "common/locale.h"

namespace {

// In the child: becomes the program, started as from a shell, with SIGPIPE at its default and
// no signal held back.
[[noreturn]] void execprogram() {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(SHOPPRICE_BIN, "shopprice", (char*)nullptr);
    _exit(127);
}

long long nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::string rulocale(const std::string& charmap) {
    std::string name = rulocale(LOCALE_DIR, charmap);
    return name.empty() ? "ru_RU." + charmap : name;
}

ptyrun::ptyrun(const ptyopts& o) {
    // A program that died while input is sent to it is a failed test, not the end of the tests.
    ::signal(SIGPIPE, SIG_IGN);
    if (o.dir.empty()) {
        dir_ = scratchdir("shopprice-e2e");
        owndir_ = true;
    } else {
        dir_ = o.dir;
    }
    std::size_t dot = o.locale.find('.');
    charmap_ = o.locale.starts_with("ru_RU.") ? o.locale.substr(dot + 1) : "UTF-8";
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(o.rows);
    ws.ws_col = static_cast<unsigned short>(o.cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty");
    int pipefd[2] = {-1, -1};
    if (o.pipein && pipe(pipefd) != 0)
        throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork");
    if (pid_ == 0) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(o.pipein ? pipefd[0] : slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        if (o.pipein) {
            close(pipefd[0]);
            close(pipefd[1]);
        }
        close(master_);
        if (slave_ > 2)
            close(slave_);
        if (chdir(dir_.c_str()) != 0)
            _exit(126);
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        if (o.term)
            setenv("TERM", o.term, 1);
        setenv("LC_ALL", o.locale.c_str(), 1);
        setenv("LOCPATH", LOCALE_DIR, 1);
        // Locales not generated here come from the system.
        if (access((std::string(LOCALE_DIR) + "/" + o.locale).c_str(), F_OK) != 0)
            unsetenv("LOCPATH");
        for (const std::string& e : o.env)
            putenv(strdup(e.c_str()));
        if (o.setup)
            o.setup();
        ::signal(SIGINT, SIG_DFL);
        execprogram();
    }
    if (o.pipein) {
        close(pipefd[0]);
        inpipe_ = pipefd[1];
    }
}

ptyrun::~ptyrun() {
    if (!done_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (inpipe_ >= 0)
        close(inpipe_);
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
    if (owndir_)
        removetree(dir_);
}

void ptyrun::send(std::string_view bytes) {
    int fd = inpipe_ >= 0 ? inpipe_ : master_;
    // Written without blocking: while the program cannot take more, what it shows is read,
    // or it could wait for us to read as we wait for it to read.
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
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
    fcntl(fd, F_SETFL, flags);
}

void ptyrun::closein() {
    if (inpipe_ >= 0) {
        close(inpipe_);
        inpipe_ = -1;
    }
}

bool ptyrun::pump(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0)
        return false;
    out_.append(buf, static_cast<size_t>(n));
    return true;
}

bool ptyrun::until(const std::function<bool()>& done, int ms) {
    long long end = nowms() + ms;
    while (!done()) {
        long long left = end - nowms();
        if (left <= 0)
            return false;
        pump(static_cast<int>(left));
    }
    return true;
}

bool ptyrun::waitfor(std::string_view text, int ms) {
    std::size_t at = std::string::npos;
    if (!until([&] { return (at = out_.find(text, mark_)) != std::string::npos; }, ms))
        return false;
    mark_ = at + text.size();
    return true;
}

bool ptyrun::waitscreen(std::string_view want, int ms) {
    if (!until([&] { return screen() == want; }, ms))
        return false;
    mark_ = out_.size();
    return true;
}

void ptyrun::settle(int quiet) {
    while (pump(quiet)) {
    }
}

std::string ptyrun::screen() const {
    std::size_t at = out_.rfind(clearseq);
    std::string s = at == std::string::npos ? out_ : out_.substr(at + clearseq.size());
    if (s.starts_with(scrollbackclear))
        s.erase(0, scrollbackclear.size());
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        r += s[i];
    }
    return r;
}

int ptyrun::clears() const {
    int n = 0;
    for (std::size_t at = out_.find(clearseq); at != std::string::npos;
         at = out_.find(clearseq, at + 1))
        ++n;
    return n;
}

int ptyrun::waitexit(int ms) {
    if (done_)
        return status_;
    long long end = nowms() + ms;
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            done_ = true;
            settle(50);
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (nowms() >= end)
            return -1;
        pump(20);
    }
}

bool ptyrun::running() {
    return waitexit(0) == -1;
}

void ptyrun::signal(int sig) {
    kill(pid_, sig);
}

termios ptyrun::attrs() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

void ptyrun::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws); // the kernel sends SIGWINCH to the program
}

std::string ptyrun::readfile(const std::string& name) const {
    return readall(path(name));
}

bool ptyrun::exists(const std::string& name) const {
    struct stat st;
    return lstat(path(name).c_str(), &st) == 0;
}

void ptyrun::writefile(const std::string& name, std::string_view bytes) const {
    std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ptyrun::listdir() const {
    return filesin(dir_);
}

std::string piperun(const std::string& dir, std::string_view keys, const char* term, int* status) {
    // The keys in a file outside `dir`, so that input ends after them.
    char keyfile[] = "/tmp/shopprice-keys-XXXXXX";
    int kfd = mkstemp(keyfile);
    if (kfd < 0 || write(kfd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("keys file");
    lseek(kfd, 0, SEEK_SET);
    unlink(keyfile);
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(kfd, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        close(kfd);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        setsid(); // no controlling terminal: the program cannot reach one
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execprogram();
    }
    close(kfd);
    close(out[1]);
    std::string got;
    long long end = nowms() + 20000;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        long long left = end - nowms();
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (status)
        *status = WIFEXITED(st)                                ? WEXITSTATUS(st)
                  : WIFSIGNALED(st) && WTERMSIG(st) != SIGKILL ? 128 + WTERMSIG(st)
                                                               : -1;
    return got;
}
