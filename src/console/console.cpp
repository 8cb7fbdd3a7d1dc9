// The console: one output buffer, key and word reads, the terminal's modes and the signals.
//
// Terminal sequences this program writes (nothing else is ever sent besides text):
//   ESC [ H     cursor to the top left corner
//   ESC [ 2 J   erase the whole screen
//   ESC [ 3 J   erase the scroll-back, so an earlier screen cannot be scrolled back into view
// The three together, in this order, are the clear sequence.
//
// Sequences it reads are decoded in keys.cpp: ESC [ and ESC O sequences for the arrows, Home,
// End, PgUp, PgDn, Insert, Delete, F1..F10, and the Linux console's ESC [ [ A..E.
//
// Terminal modes: key mode for the whole run (no echo, no line editing, no CR to LF on
// input, no flow control; signals and output processing as found), line mode (the found
// settings with canonical input and echo) during a word read only, the found settings back
// at every exit and before a stop. Every switch is TCSANOW, so keys typed ahead stay queued.

#include "console/console.h"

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
#include <cstdlib>
#include <cstring>

#include "console/keys.h"

namespace {

constexpr std::string_view clearseq = "\x1b[H\x1b[2J\x1b[3J";
constexpr int settlems = 100; // how long a lone ESC waits for the rest of a sequence

enum class mode { none, key, line };

// The one terminal state record of the run.
struct constate {
    coding enc = coding::utf8;
    bool tty = false;     // standard input is a terminal whose modes we set
    termios found{};      // the settings found at start
    termios keyset{};     // key mode
    termios lineset{};    // line mode
    std::string out;      // written, not yet sent
    std::string shown;    // everything written since the last clear, for redraws
    std::string in;       // bytes read and not yet used by a key or word read
    std::string wordline; // the rest of the line of the last word read
    int pending = -1;     // the second code of a two-code key
    bool ateof = false;   // input ended (or failed) after the bytes in `in`
    sigset_t waitmask{};  // the signal mask during a wait: redraw signals let through
    bool ready = false;   // coninit has run
};

constexpr int maxpath = 4096;

constate cs;

// Touched by signal handlers: plain flags and copies that need no locking.
volatile sig_atomic_t curmode = static_cast<int>(mode::none);
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
char temppath[maxpath];            // the unfinished temporary file, "" when none
termios sigfound, sigkey, sigline; // copies of the modes for the handlers
volatile sig_atomic_t sigtty = 0;

void setmodenow(int m) {
    if (!sigtty)
        return;
    const termios* t = m == static_cast<int>(mode::key)    ? &sigkey
                       : m == static_cast<int>(mode::line) ? &sigline
                                                           : &sigfound;
    tcsetattr(STDIN_FILENO, TCSANOW, t);
}

void setmode(mode m) {
    curmode = static_cast<int>(m);
    setmodenow(curmode);
}

void restoreterm() {
    if (sigtty)
        tcsetattr(STDIN_FILENO, TCSANOW, &sigfound);
}

void droptemp() {
    if (temppath[0] != '\0') {
        unlink(temppath);
        temppath[0] = '\0';
    }
}

// SIGINT, SIGTERM, SIGHUP, SIGQUIT: leave the terminal and the files as found, then die of
// the same signal.
void onend(int sig) {
    restoreterm();
    if (temppath[0] != '\0')
        unlink(temppath);
    signal(sig, SIG_DFL);
    raise(sig); // delivered as the handler returns, when the signal is unblocked again
}

// SIGTSTP: the terminal as found while stopped, our mode again once continued.
void onstop(int) {
    int saved = errno;
    restoreterm();
    signal(SIGTSTP, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &s, nullptr);
    struct sigaction sa {};
    sa.sa_handler = onstop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    setmodenow(curmode);
    continued = 1;
    errno = saved;
}

void oncont(int) {
    int saved = errno;
    setmodenow(curmode);
    continued = 1;
    errno = saved;
}

void onwinch(int) {
    resized = 1;
}

void writeall(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pf{fd, POLLOUT, 0};
            poll(&pf, 1, -1);
            continue;
        }
        if (w <= 0)
            return; // the terminal is gone; nothing else can be told
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void atexitfn() {
    flushout();
    restoreterm();
    droptemp();
}

// Input ended or failed where a key or a word was awaited: the run ends here.
[[noreturn]] void endofinput() {
    flushout();
    restoreterm();
    droptemp();
    std::string msg = tocon("\nВвод закончился: работа программы завершена.\n"_w, cs.enc);
    writeall(STDERR_FILENO, msg.data(), msg.size());
    std::exit(1);
}

// The screen as it was: the clear sequence and everything written since, in one write.
void redraw() {
    cs.out.assign(clearseq);
    cs.out += cs.shown;
    flushout();
}

// Takes a pending redraw request; `winch` says whether a resize counts.
bool takeredraw(bool winch) {
    bool r = continued || (winch && resized);
    continued = 0;
    if (winch)
        resized = 0;
    return r;
}

constexpr int got = 1, timedout = 0, wake = -2;

// Waits up to `ms` (negative: no limit) for input and appends what arrives to cs.in. Returns
// `got`, `timedout`, or `wake` when a redraw was asked for (resize only when `winch`). Sets
// cs.ateof and returns `got` at end of input or on a read error.
int readmore(int ms, bool winch) {
    if (cs.ateof)
        return got;
    for (;;) {
        if (takeredraw(winch))
            return wake;
        pollfd pf{STDIN_FILENO, POLLIN, 0};
        timespec ts{ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(&pf, 1, ms < 0 ? nullptr : &ts, &cs.waitmask);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            cs.ateof = true;
            return got;
        }
        if (r == 0)
            return timedout;
        char buf[4096];
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            cs.in.append(buf, static_cast<std::size_t>(n));
            return got;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        cs.ateof = true;
        return got;
    }
}

// Moves whatever the terminal already holds into cs.in without waiting.
void drain() {
    while (!cs.ateof) {
        pollfd pf{STDIN_FILENO, POLLIN, 0};
        if (poll(&pf, 1, 0) <= 0)
            return;
        if (readmore(0, false) != got)
            return;
    }
}

bool isspace6(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Takes the first word of `line` off it; "" when the line holds no more words.
std::string takeword(std::string& line) {
    std::size_t b = 0;
    while (b < line.size() && isspace6(line[b]))
        ++b;
    std::size_t e = b;
    while (e < line.size() && !isspace6(line[e]))
        ++e;
    std::string w = line.substr(b, e - b);
    line.erase(0, e);
    return w;
}

// What a terminal would have echoed of typed bytes: the printable ones.
std::string printable(std::string_view bytes) {
    std::string r;
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)
            r += ch;
    return r;
}

// Bytes typed ahead in key mode, as the terminal's line editing would have left them: the
// erase key (or Ctrl+H) takes back the character before it, the kill key the whole line.
std::string edited(std::string_view bytes) {
    auto is = [](unsigned char b, int which) {
        return cs.found.c_cc[which] != _POSIX_VDISABLE && b == cs.found.c_cc[which];
    };
    std::string r;
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (is(b, VERASE) || b == 0x7F || b == 0x08) {
            // One character back: in UTF-8 its continuation bytes go with it.
            while (!r.empty()) {
                unsigned char last = static_cast<unsigned char>(r.back());
                r.pop_back();
                if (cs.enc != coding::utf8 || (last & 0xC0) != 0x80)
                    break;
            }
        } else if (is(b, VKILL)) {
            r.clear();
        } else {
            r += ch;
        }
    }
    return r;
}

// Moves the line at the head of cs.in, its end included, into `line`; false when there is
// no whole line yet.
bool takeline(std::string& line) {
    std::size_t e = cs.in.find_first_of("\r\n");
    if (e == std::string::npos)
        return false;
    // A script's "\r\n" is one line end: its "\n" must not stay behind as an Enter key.
    if (cs.in[e] == '\r' && e + 1 < cs.in.size() && cs.in[e + 1] == '\n')
        ++e;
    line = cs.in.substr(0, e + 1);
    cs.in.erase(0, e + 1);
    return true;
}

// Reads the next whole line of input into cs.wordline. On a terminal the bytes typed ahead
// (in key mode, unechoed) start the line and are shown now; the rest is typed in line mode.
void readline() {
    std::string& line = cs.wordline;
    if (cs.tty)
        drain();
    if (takeline(line)) {
        if (cs.tty) {
            line = edited(line);
            rawout(printable(line));
            rawout("\n");
        }
        return;
    }
    if (cs.tty) {
        cs.in = edited(cs.in);
        rawout(printable(cs.in));
        flushout();
        setmode(mode::line);
    }
    std::size_t typed = cs.in.size(); // what is already shown
    for (;;) {
        if (takeline(line))
            break;
        if (cs.ateof) {
            if (cs.in.empty())
                endofinput();
            line = std::move(cs.in);
            cs.in.clear();
            break;
        }
        if (readmore(-1, false) == wake)
            redraw();
    }
    if (cs.tty) {
        setmode(mode::key);
        // The terminal echoed the rest itself; the copy keeps it for redraws.
        if (line.size() > typed)
            cs.shown += printable(std::string_view(line).substr(typed));
        cs.shown += "\n";
    }
}

} // namespace

void coninit() {
    if (cs.ready)
        return;
    cs.ready = true;
    std::setlocale(LC_CTYPE, "");
    cs.enc = codingof(nl_langinfo(CODESET));

    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &cs.found) == 0) {
        cs.tty = true;
        cs.keyset = cs.found;
        cs.keyset.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        cs.keyset.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
        cs.keyset.c_cc[VMIN] = 1;
        cs.keyset.c_cc[VTIME] = 0;
        cs.lineset = cs.found;
        cs.lineset.c_lflag |= ICANON | ECHO;
        cs.lineset.c_iflag |= ICRNL;
        sigfound = cs.found;
        sigkey = cs.keyset;
        sigline = cs.lineset;
        sigtty = 1;
    }
    std::atexit(atexitfn);

    // The redraw signals and the stop are held back outside a wait, so a screen is never
    // stopped or redrawn halfway, and a wait cannot miss one.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGCONT);
    sigaddset(&held, SIGTSTP);
    sigprocmask(SIG_BLOCK, &held, &cs.waitmask);
    sigdelset(&cs.waitmask, SIGWINCH);
    sigdelset(&cs.waitmask, SIGCONT);
    sigdelset(&cs.waitmask, SIGTSTP);

    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onend;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A signal the program was started with ignored (nohup, a background job) stays so.
        struct sigaction was {};
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &sa, nullptr);
    }
    sa.sa_handler = onstop;
    sigaction(SIGTSTP, &sa, nullptr);
    sa.sa_handler = oncont;
    sigaction(SIGCONT, &sa, nullptr);
    sa.sa_handler = onwinch;
    sigaction(SIGWINCH, &sa, nullptr);

    setmode(mode::key);
}

coding concoding() {
    return cs.enc;
}

void cyrout(std::string_view storage) {
    std::string c = tocon(storage, cs.enc);
    cs.out += c;
    cs.shown += c;
}

void rawout(std::string_view ascii) {
    cs.out += ascii;
    cs.shown += ascii;
}

void clrscr() {
    cs.out += clearseq;
    cs.shown.clear();
}

void flushout() {
    if (cs.out.empty())
        return;
    writeall(STDOUT_FILENO, cs.out.data(), cs.out.size());
    cs.out.clear();
}

int getkey(bool wakeup) {
    flushout();
    if (cs.pending >= 0) {
        int k = cs.pending;
        cs.pending = -1;
        return k;
    }
    for (;;) {
        if (!cs.in.empty()) {
            keycode k = keydecode(cs.in, cs.enc, cs.ateof);
            if (k.used == 0) {
                int r = readmore(settlems, true);
                if (r == timedout)
                    k = keydecode(cs.in, cs.enc, true);
                else if (r == wake && wakeup)
                    return key_redraw;
                else if (r == wake)
                    redraw();
            }
            if (k.used > 0) {
                cs.in.erase(0, static_cast<std::size_t>(k.used));
                if (k.count == 2)
                    cs.pending = k.codes[1];
                return k.codes[0];
            }
            continue;
        }
        if (cs.ateof)
            endofinput();
        if (readmore(-1, true) == wake) {
            if (wakeup)
                return key_redraw;
            redraw();
        }
    }
}

void conpause() {
    cyrout("Для продолжения нажмите любую клавишу . . . "_w);
    int held = cs.pending;
    cs.pending = -1;
    getkey(false);
    cs.pending = held; // a second code of the key pressed here goes with it
    rawout("\n");
    flushout();
}

std::string getword() {
    flushout();
    for (;;) {
        std::string w = takeword(cs.wordline);
        if (!w.empty())
            return w;
        cs.wordline.clear();
        readline();
        flushout();
    }
}

bool convword(std::string_view console, std::string& storage) {
    return fromcon(console, cs.enc, storage);
}

// The window's size as the terminal on standard output, or else on standard input, tells it;
// zeros when neither is a terminal.
static winsize consize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws;
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws;
    return winsize{};
}

int conrows() {
    return consize().ws_row;
}

int concols() {
    return consize().ws_col;
}

void contemp(const char* path) {
    // The ending signals must not see a half-copied name.
    sigset_t s, old;
    sigemptyset(&s);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&s, sig);
    sigprocmask(SIG_BLOCK, &s, &old);
    std::size_t n = path ? std::strlen(path) : 0;
    if (n < maxpath) {
        if (n > 0)
            std::memcpy(temppath, path, n);
        temppath[n] = '\0';
    } else {
        temppath[0] = '\0';
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}
