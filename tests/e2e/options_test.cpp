// The command line as a user meets it: --help, -h, --version and usage errors, through pipes
// (each stream apart) and in a pseudo-terminal (whose settings must stay as they were).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text.h"
#include "e2e/pty.h"

namespace {

struct ran {
    int status = -1; // exit status, or 128 + signal
    std::string out, err;
};

// Exit status of a waited child, 128 + N for a signal.
int statusof(int ws) {
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// Waits for the child, killing it when it is still running after five seconds (a program
// that went on to its menu would wait for keys for ever).
int reap(pid_t pid) {
    int ws = 0;
    for (int k = 0; k < 500; ++k) {
        if (waitpid(pid, &ws, WNOHANG) == pid)
            return statusof(ws);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &ws, 0);
    return -1;
}

// The environment of a run: LC_ALL and, for a locale generated here, LOCPATH.
void setlocaleenv(const std::string& locale) {
    clearenv();
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", locale.c_str(), 1);
    if (access((std::string(LOCALE_DIR) + "/" + locale).c_str(), F_OK) == 0)
        setenv("LOCPATH", LOCALE_DIR, 1);
}

// Starts shopprice with `args` in the child; never returns.
[[noreturn]] void execprog(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("shopprice")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SHOPPRICE_BIN, argv.data());
    _exit(127);
}

// Runs shopprice with standard input from /dev/null and standard output and error on pipes
// of their own (standard output on /dev/full when `full`).
ran piped(const std::vector<std::string>& args, const std::string& locale, bool full = false) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        setlocaleenv(locale);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (full)
            dup2(open("/dev/full", O_WRONLY), 1);
        else
            dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]})
            close(fd);
        execprog(args);
    }
    close(out[1]);
    close(err[1]);
    ran r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    int open_ = 2;
    while (open_ > 0 && poll(fds, 2, 5000) > 0) {
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                into[k]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open_;
            }
        }
    }
    r.status = reap(pid);
    return r;
}

// Runs shopprice with `args` on a pseudo-terminal; `before` and `after` are its settings
// as the program found and left them.
ran onpty(const std::vector<std::string>& args, termios& before, termios& after) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty");
    tcgetattr(slave, &before);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd)
            dup2(slave, fd);
        close(master);
        close(slave);
        setlocaleenv("C.UTF-8");
        execprog(args);
    }
    ran r;
    r.status = reap(pid);
    tcgetattr(slave, &after);
    close(slave); // the master now reads what was written, then end of file or EIO
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<std::size_t>(n));
    close(master);
    return r;
}

int lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

const std::string versionline = R"(shopprice [0-9]+\.[0-9]+\.[0-9]+)";

} // namespace

TEST(Options, EachAnswersOnItsStreamWithItsStatus) {
    enum what { help, version, usage };
    struct {
        std::vector<std::string> args;
        what kind;
        std::string named; // for a usage error: the argument its line names
    } cases[] = {
        {{"--help"}, help, ""},
        {{"-h"}, help, ""},
        {{"--he"}, help, ""}, // getopt_long takes an unambiguous abbreviation
        {{"--help", "--version"}, help, ""},
        {{"--version"}, version, ""},
        {{"--version", "-h"}, version, ""},
        {{"--bogus"}, usage, "--bogus"},
        {{"-x"}, usage, "-x"},
        {{"-hx"}, usage, "-hx"},
        {{"--help=yes"}, usage, "--help=yes"},
        {{"--version=2"}, usage, "--version=2"},
        {{"db.dat"}, usage, "db.dat"},
        {{"--help", "extra"}, usage, "extra"},
        {{"--", "x"}, usage, "x"},
        {{"-"}, usage, "-"},
        {{"--bogus", "--help"}, usage, "--bogus"}, // a wrong argument outweighs the help
        {{"\x1b[2J"}, usage, "?[2J"},              // no escape byte reaches the terminal
    };
    for (const auto& c : cases) {
        std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        SCOPED_TRACE(label);
        ran r = piped(c.args, "C.UTF-8");
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        if (c.kind == help) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out.rfind("Использование: shopprice", 0), 0u) << r.out;
            for (const char* word :
                 {"db.dat", "out.dat", "Windows-1251", "--help", "--version", "Enter", "128+N"})
                EXPECT_NE(r.out.find(word), std::string::npos) << word;
        } else if (c.kind == version) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            std::string first = r.out.substr(0, r.out.find('\n'));
            EXPECT_TRUE(std::regex_match(first, std::regex(versionline))) << first;
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_EQ(r.err.back(), '\n');
            EXPECT_EQ(r.err.rfind("shopprice: ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("shopprice --help"), std::string::npos) << r.err;
        }
    }
}

TEST(Options, HelpIsInTheConsoleEncoding) {
    std::string utf8 = piped({"--help"}, "C.UTF-8").out;
    ASSERT_NE(utf8, "");
    // The C locale's ASCII codeset is taken as UTF-8.
    EXPECT_EQ(piped({"--help"}, "C").out, utf8);
    for (const char* charmap : {"CP1251", "IBM866", "KOI8-R"}) {
        SCOPED_TRACE(charmap);
        ran r = piped({"--help"}, rulocale(charmap));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(toutf8(r.out, charmap), utf8);
        ran bad = piped({"--bogus"}, rulocale(charmap));
        EXPECT_EQ(toutf8(bad.err, charmap), piped({"--bogus"}, "C.UTF-8").err);
    }
}

TEST(Options, AnUnwritableOutputIsAFailureSaidOnStandardError) {
    for (const char* opt : {"--help", "--version"}) {
        SCOPED_TRACE(opt);
        ran r = piped({opt}, "C.UTF-8", true);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(lines(r.err), 1) << r.err;
    }
}

TEST(Options, LeaveTheTerminalAsItWasAndDrawNoScreen) {
    for (const char* opt : {"--help", "--version", "--bogus"}) {
        SCOPED_TRACE(opt);
        termios before{}, after{};
        ran r = onpty({opt}, before, after);
        EXPECT_EQ(r.status, std::string(opt) == "--bogus" ? 2 : 0);
        EXPECT_NE(r.out, "");
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}
