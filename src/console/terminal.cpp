// The terminal itself: modes, signals, stop/continue/resize, window size, temporary-file registry.
//
// This is the only place that knows which signals end the program (endingsignals below).
//
// Terminal sequences this program writes (nothing else is ever sent besides text):
//   ESC [ H     cursor to the top left corner
//   ESC [ 2 J   erase the whole screen
//   ESC [ 3 J   erase the scroll-back, so an earlier screen cannot be scrolled back into view
// The three together, in this order, are the clear sequence (clearseq in terminal.h); on the
// alternate screen the first two alone (altclearseq), as the scroll-back there is the user's.
//   ESC [ ? 1049 h   to the alternate screen, in the write of the first frame and of the
//                    first after a continue
//   ESC [ ? 1049 l   back to the normal screen, as it was before the run: at every way out
//                    and before a stop
// The alternate screen is used when standard output is a terminal and TERM names one that is
// not "dumb".
//
// Sequences it reads are decoded in keys.cpp: ESC [ and ESC O sequences for the arrows, Home,
// End, PgUp, PgDn, Insert, Delete, F1..F10, and the Linux console's ESC [ [ A..E.
//
// Terminal modes: key mode for the whole run (no echo, no line editing, no CR to LF on
// input, no flow control; signals and output processing as found), line mode (the found
// settings with canonical input and echo) during a word read only, the found settings back
// at every exit and before a stop. Every switch is TCSANOW, so keys typed ahead stay queued.

#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/output.h"

namespace {

// The signals whose default action ends the program: they restore the terminal and remove
// the temporary file first.
constexpr int endingsignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

// The signals a failing write raises (a vanished reader, a file-size limit): ignored, so that
// the write fails with EPIPE or EFBIG instead, and the program tells it and cleans up.
constexpr int writesignals[] = {SIGPIPE, SIGXFSZ};

// The signals that stop the program or ask for a redraw: held back outside a wait, so a
// screen is never stopped or redrawn halfway, and a wait cannot miss one.
constexpr int waitsignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

// The terminal as the run found and uses it. Set once by coninit before any handler is
// installed; the handlers only read it.
struct termstate {
    coding enc = coding::utf8;
    bool tty = false;     // standard input is a terminal whose modes we set
    termios found{};      // the settings found at start
    termios keyset{};     // key mode
    termios lineset{};    // line mode
    sigset_t waitmask{};  // the signal mask during a wait
    bool ready = false;   // coninit has run
    bool alt = false;     // the run uses the alternate screen
    bool altdone = false; // switched back for good: never again
};

termstate ts;

constexpr int maxpath = 4096;

// Touched by signal handlers: plain flags and a name that need no locking.
volatile sig_atomic_t curmode = static_cast<int>(mode::found);
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t alton = 0; // the alternate screen is on: a way out switches back
char temppath[maxpath];          // the unfinished temporary file, "" when none

void setmodenow(int m) {
    if (!ts.tty)
        return;
    const termios* t = m == static_cast<int>(mode::key)    ? &ts.keyset
                       : m == static_cast<int>(mode::line) ? &ts.lineset
                                                           : &ts.found;
    tcsetattr(STDIN_FILENO, TCSANOW, t);
}

// Back to the normal screen, if the alternate one is on. One write and no waiting, as it is
// also made from a signal handler: a terminal that takes no output must not hold up the end.
void altoff() {
    if (!alton)
        return;
    alton = 0;
    ssize_t ignored = write(STDOUT_FILENO, altoffseq.data(), altoffseq.size());
    (void)ignored;
}

// An ending signal: the terminal and the files as found, then death by the same signal.
void onend(int sig) {
    altoff();
    restoreterm();
    if (temppath[0] != '\0')
        unlink(temppath);
    signal(sig, SIG_DFL);
    raise(sig); // delivered as the handler returns, when the signal is unblocked again
}

// SIGTSTP: the terminal as found while stopped. The handler is installed to reset itself and
// not to hold its signal back, so the raise stops the program at once. Once it runs again
// (continued, or never stopped: an orphaned process group is not), the wait it interrupted
// installs it again, puts the program's mode back and redraws (takeredraw).
void onstop(int) {
    int saved = errno;
    altoff(); // the next write, the redraw after the continue, switches in again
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

// Key mode and line mode, made from the settings found, when standard input is a terminal.
void setupmodes() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &ts.found) != 0)
        return;
    ts.keyset = ts.found;
    ts.keyset.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    ts.keyset.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    ts.keyset.c_cc[VMIN] = 1;
    ts.keyset.c_cc[VTIME] = 0;
    ts.lineset = ts.found;
    ts.lineset.c_lflag |= ICANON | ECHO;
    ts.lineset.c_iflag |= ICRNL;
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

    for (int sig : endingsignals) {
        // A signal the program was started with ignored (nohup, a background job) stays so.
        struct sigaction was {};
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
            continue;
        handle(sig, onend);
    }
    for (int sig : writesignals)
        handle(sig, SIG_IGN);
    handlestop();
    handle(SIGCONT, oncont);
    handle(SIGWINCH, onwinch);
}

void atexitfn() {
    sendout();
    altleave();
    restoreterm();
    droptemp();
}

// The window's size as the terminal on standard output, or else on standard input, tells it;
// zeros when neither is a terminal.
winsize consize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws;
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws;
    return winsize{};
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

void coninit() {
    if (ts.ready)
        return;
    ts.ready = true;
    std::setlocale(LC_CTYPE, "");
    ts.enc = codingof(nl_langinfo(CODESET));
    const char* term = std::getenv("TERM");
    ts.alt = isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
    setupmodes();
    std::atexit(atexitfn);
    setupsignals();
    setmode(mode::key);
}

coding concoding() {
    return ts.enc;
}

int conrows() {
    return consize().ws_row;
}

int concols() {
    return consize().ws_col;
}

int outcols() {
    winsize ws{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
}

void conleave() {
    sendout();
    altleave();
}

void conquit(std::string_view storage) {
    conleave();
    restoreterm();
    droptemp();
    try {
        std::string msg = tocon(storage, ts.enc);
        writeall(STDERR_FILENO, msg.data(), msg.size());
    } catch (...) {
        // Out of memory for the message: the run ends all the same.
    }
}

void setmode(mode m) {
    curmode = static_cast<int>(m);
    setmodenow(curmode);
}

bool onterminal() {
    return ts.tty;
}

lineedit termedit() {
    auto cc = [](int which) {
        return ts.found.c_cc[which] == _POSIX_VDISABLE ? -1 : ts.found.c_cc[which];
    };
    return lineedit{cc(VERASE), cc(VKILL), ts.enc == coding::utf8};
}

std::string_view clearnow() {
    return ts.alt ? altclearseq : clearseq;
}

bool altenter() {
    if (!ts.alt || ts.altdone || alton)
        return false;
    alton = 1; // before the write: a signal during it must switch back
    return true;
}

void altleave() {
    holdending hold; // a signal in between would switch back a second time
    ts.altdone = true;
    altoff();
}

void restoreterm() {
    if (ts.tty)
        tcsetattr(STDIN_FILENO, TCSANOW, &ts.found);
}

const sigset_t& waitmask() {
    return ts.waitmask;
}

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

void registertemp(const char* path) {
    holdending hold; // the ending signals must not see a half-copied name
    std::size_t n = std::strlen(path);
    if (n < maxpath) {
        std::memcpy(temppath, path, n);
        temppath[n] = '\0';
    } else {
        temppath[0] = '\0';
    }
}

void forgettemp() {
    holdending hold;
    temppath[0] = '\0';
}

void droptemp() {
    holdending hold;
    if (temppath[0] != '\0') {
        unlink(temppath);
        temppath[0] = '\0';
    }
}

holdending::holdending() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : endingsignals)
        sigaddset(&s, sig);
    sigprocmask(SIG_BLOCK, &s, &old);
}

holdending::~holdending() {
    sigprocmask(SIG_SETMASK, &old, nullptr);
}
