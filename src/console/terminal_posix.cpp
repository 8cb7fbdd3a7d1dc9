// The POSIX side of the terminal: termios modes, signals, stop/continue/resize, the waits for
// input, the window's size, the locale's codeset and the guard of the standard descriptors.
//
// Terminal modes: key mode for the whole run (no echo, no line editing, no CR to LF on
// input, no flow control; signals and output processing as found), word reads included: the
// program edits a typed line itself. The found settings come back at every exit and before a
// stop. Every switch is TCSANOW, so keys typed ahead stay queued.
// The signals that end the program are the files room's (everyending): they switch back to
// the normal screen, restore the terminal and remove the temporary files first.

#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "console/console.h"
#include "console/output.h"
#include "files/ending.h"
#include "files/tempfile.h"

namespace {

// The signals a failing write raises (a vanished reader, a file-size limit): ignored, so that
// the write fails with EPIPE or EFBIG instead, and the program tells it and cleans up.
constexpr int writesignals[] = {SIGPIPE, SIGXFSZ};

// The signals that stop the program or ask for a redraw: held back outside a wait, so a
// screen is never stopped or redrawn halfway, and a wait cannot miss one.
constexpr int waitsignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

// The terminal as the run found and uses it. Set once by terminit before any handler is
// installed; the handlers only read it.
struct termstate {
    bool tty = false;    // standard input is a terminal whose modes we set
    termios found{};     // the settings found at start
    termios keyset{};    // key mode
    sigset_t waitmask{}; // the signal mask during a wait
    bool ready = false;  // terminit has run
};

termstate ts;

// Touched by signal handlers: plain flags that need no locking.
volatile sig_atomic_t curmode = static_cast<int>(mode::found);
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

void setmodenow(int m) {
    if (!ts.tty)
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, m == static_cast<int>(mode::key) ? &ts.keyset : &ts.found);
}

// An ending signal: the files and the terminal as found, then death by the same signal. The
// temporary files go first: the switch back to the normal screen may wait for a terminal that
// takes no output.
void onend(int sig) {
    droptempsnow();
    altoffnow();
    restoreterm();
    signal(sig, SIG_DFL);
    raise(sig); // delivered as the handler returns, when the signal is unblocked again
}

// SIGTSTP: the terminal as found while stopped. The handler is installed to reset itself and
// not to hold its signal back, so the raise stops the program at once. Once it runs again
// (continued, or never stopped: an orphaned process group is not), the wait it interrupted
// installs it again, puts the program's mode back and redraws (takeredraw).
void onstop(int) {
    int saved = errno;
    altoffnow(); // the next write, the redraw after the continue, switches in again
    restoreterm();
    raise(SIGTSTP);
    continued = 1;
    errno = saved;
}

void oncont(int) {
    continued = 1;
}

void onwinch(int) {
    resized = 1;
}

void handle(int sig, void (*fn)(int), int flags = 0) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = fn;
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

void handlestop() {
    handle(SIGTSTP, onstop, static_cast<int>(SA_RESETHAND | SA_NODEFER));
}

// An ending signal's handler, unless the program was started with the signal ignored (nohup,
// a background job): it then stays so.
void handleending(int sig) {
    struct sigaction was {};
    if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
        return;
    handle(sig, onend);
}

// Key mode, made from the settings found, when standard input is a terminal.
void setupmodes() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &ts.found) != 0)
        return;
    ts.keyset = ts.found;
    ts.keyset.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    ts.keyset.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    ts.keyset.c_cc[VMIN] = 1;
    ts.keyset.c_cc[VTIME] = 0;
    ts.tty = true;
}

// Holds back the stop and redraw signals outside a wait, and installs every handler.
void setupsignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : waitsignals)
        sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &ts.waitmask);
    for (int sig : waitsignals)
        sigdelset(&ts.waitmask, sig);

    everyending(handleending);
    for (int sig : writesignals)
        handle(sig, SIG_IGN);
    handlestop();
    handle(SIGCONT, oncont);
    handle(SIGWINCH, onwinch);
}

// Takes a pending request to draw the screen again: a continue after a stop always, a resize
// only when `winch`. After a continue the terminal is in the program's mode again.
bool takeredraw(bool winch) {
    bool r = continued || (winch && resized);
    if (continued) {
        continued = 0;
        handlestop();
        setmodenow(curmode);
    }
    if (winch)
        resized = 0;
    return r;
}

// Reads from `fd` with the stop, continue and resize signals let through, so that no read can
// sit with them held back when queued input vanished after a readiness check (Ctrl+Z drops
// it). -1 with EINTR when one of them came, or had come: a resize counts only when `winch`.
ssize_t waitread(int fd, void* buf, std::size_t n, bool winch) {
    sigset_t held;
    sigprocmask(SIG_SETMASK, &ts.waitmask, &held);
    // A signal held back until now was acted on as it was let through: the wait it ends must
    // not start.
    ssize_t r = -1;
    errno = EINTR;
    if (!continued && !(winch && resized))
        r = read(fd, buf, n);
    int saved = errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    errno = saved;
    return r;
}

} // namespace

void guardfds() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Opened the other way round, /dev/null fails every read or write as the closed
        // descriptor did: a closed screen is still no screen.
        int got = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (got >= 0 && got != fd) {
            dup2(got, fd);
            close(got);
        }
    }
}

coding localecoding() {
    std::setlocale(LC_CTYPE, "");
    return codingof(nl_langinfo(CODESET));
}

void terminit() {
    if (ts.ready)
        return;
    ts.ready = true;
    setupmodes();
    setupsignals();
    setmode(mode::key);
}

void setmode(mode m) {
    curmode = static_cast<int>(m);
    setmodenow(curmode);
}

bool keyboard() {
    return ts.tty;
}

editchars termedit() {
    auto cc = [](int which) {
        return ts.found.c_cc[which] == _POSIX_VDISABLE ? -1 : ts.found.c_cc[which];
    };
    return editchars{
        .erase = cc(VERASE), .kill = cc(VKILL), .werase = cc(VWERASE), .eof = cc(VEOF)};
}

void restoreterm() {
    if (ts.tty)
        tcsetattr(STDIN_FILENO, TCSANOW, &ts.found);
}

waited termwait(std::string& in, int ms, bool winch) {
    for (;;) {
        if (takeredraw(winch))
            return waited::redraw;
        pollfd pf{STDIN_FILENO, POLLIN, 0};
        timespec t{ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(&pf, 1, ms < 0 ? nullptr : &t, &ts.waitmask);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return waited::ended;
        }
        if (r == 0)
            return waited::timeout;
        char buf[4096];
        ssize_t n = waitread(STDIN_FILENO, buf, sizeof buf, winch);
        if (n > 0) {
            in.append(buf, static_cast<std::size_t>(n));
            return waited::input;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return waited::ended;
    }
}

termsize windowsize() {
    // A terminal that knows neither its height nor its width tells nothing; one that knows its
    // width alone still tells where text breaks.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && (ws.ws_row > 0 || ws.ws_col > 0))
        return termsize{ws.ws_row, ws.ws_col, true};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0 && (ws.ws_row > 0 || ws.ws_col > 0))
        return termsize{ws.ws_row, ws.ws_col, false};
    return termsize{};
}
