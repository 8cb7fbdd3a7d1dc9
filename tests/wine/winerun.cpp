// The Wine harness: the run's Wine prefix, starting a .exe under Wine in a pseudo-terminal,
// typing at it and reading its screen as plain text.
#include "wine/winerun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "common/files.h"
#include "common/locale.h"
#include "common/text.h"

namespace {

long long nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string fromenv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string wineserver() {
    return fromenv("SHOPPRICE_WINESERVER", SHOPPRICE_WINESERVER);
}

struct prefix {
    std::string root;   // our temporary directory, "" when the prefix came from the environment
    std::string path;   // WINEPREFIX
    std::string tmpdir; // TMPDIR of every Wine process: Wine leaves wine-* folders there
};

prefix& theprefix() {
    static prefix p;
    return p;
}

// The environment every Wine process of the run gets, apart from the locale.
std::vector<std::string> wineenv(const prefix& p) {
    return {"PATH=/usr/bin:/bin", "WINEPREFIX=" + p.path, "WINEDEBUG=-all", "TMPDIR=" + p.tmpdir,
            "HOME=" + p.tmpdir};
}

// Runs `bin` with `args` and the run's Wine environment, output discarded; its exit status, or
// -1 when it still runs after five minutes.
int quietrun(const std::string& bin, const std::vector<std::string>& args) {
    launchopts o;
    o.bin = bin;
    o.args = args;
    o.env = wineenv(theprefix());
    o.terminal = false;
    o.in = input::keys; // none: its input ends at once
    // Not onto our pipe: the services and the server it starts outlive it, and would write to
    // a pipe nobody reads any more.
    o.setup = [] {
        int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd)
            dup2(null, fd);
        close(null);
    };
    return child(o).finish(300000);
}

// Drops `bytes` from the text at `i` on: an escape sequence whole, a control character, a blank.
// Returns where the next character starts, or `i` when the byte there is text.
std::size_t skipnontext(std::string_view b, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c != 0x1b)
        return c <= ' ' || c == 0x7f ? i + 1 : i;
    std::size_t j = i + 1;
    if (j < b.size() && b[j] == '[') { // CSI: parameters and intermediates, then a final byte
        for (++j; j < b.size() && (b[j] < 0x40 || b[j] > 0x7e); ++j) {
        }
        return j + 1;
    }
    if (j < b.size() && b[j] == ']') { // OSC: up to BEL or ESC backslash
        for (++j; j < b.size() && b[j] != '\a' && b[j] != 0x1b; ++j) {
        }
        return j + (j < b.size() && b[j] == 0x1b ? 2 : 1);
    }
    while (j < b.size() && b[j] >= 0x20 && b[j] <= 0x2f) // ESC ( B and the like
        ++j;
    return j + 1;
}

// A Linux path as Wine's drive Z: shows it.
std::string dospath(const std::string& path) {
    std::string d = "Z:" + path;
    for (char& c : d)
        if (c == '/')
            c = '\\';
    return d;
}

} // namespace

std::string winepath() {
    std::string w = fromenv("SHOPPRICE_WINE", SHOPPRICE_WINE);
    return !w.empty() && access(w.c_str(), X_OK) == 0 ? w : "";
}

std::string winbuilt(const std::string& relpath) {
    std::string dir = fromenv("SHOPPRICE_WIN_BUILD", SHOPPRICE_WIN_BUILD);
    return dir.empty() ? "" : dir + "/" + relpath;
}

std::string wineunready() {
    if (winepath().empty())
        return "wine was not found (Debian: apt-get install wine wine64; or set SHOPPRICE_WINE)";
    std::string built = winbuilt("CMakeCache.txt");
    if (built.empty() || access(built.c_str(), F_OK) != 0)
        return "no cross build given (cmake -S . -B build-win "
               "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake, then "
               "-DSHOPPRICE_WIN_BUILD=<its path> here, or SHOPPRICE_WIN_BUILD in the environment)";
    return "";
}

const std::string& wineprefix() {
    prefix& p = theprefix();
    if (!p.path.empty())
        return p.path;
    if (const char* given = std::getenv("WINEPREFIX"); given && *given) {
        p.path = given;
        p.tmpdir = fromenv("TMPDIR", "/tmp");
        return p.path;
    }
    p.root = scratchdir("shopprice-wine");
    p.path = p.root + "/prefix";
    p.tmpdir = p.root + "/tmp";
    mkdir(p.tmpdir.c_str(), 0700);
    // Made before the first test, so that no test's screen holds Wine's first-start messages,
    // and settled (the services wineboot starts have ended), so that none races a test's keys.
    if (quietrun(winepath(), {"wineboot.exe", "--init"}) != 0)
        throw std::runtime_error("wineboot failed in " + p.path);
    if (std::string server = wineserver(); !server.empty())
        quietrun(server, {"-w"});
    return p.path;
}

void wineprefixdone() {
    prefix& p = theprefix();
    if (p.root.empty())
        return;
    // Our prefix's server only: it would linger for seconds and hold the directory.
    if (std::string server = wineserver(); !server.empty())
        quietrun(server, {"-k"});
    removetree(p.root);
    p = prefix{};
}

std::string plaintext(std::string_view bytes, const std::string& charmap) {
    std::string kept;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t next = skipnontext(bytes, i);
        if (next == i)
            kept += bytes[i++];
        else
            i = next;
    }
    return decoded(kept, charmap);
}

winerun::winerun(const std::string& exe, const wineopts& o) {
    wineprefix(); // made, if it is not yet, before the clock of any wait starts
    std::size_t dot = o.locale.find('.');
    charmap_ = dot == std::string::npos ? "UTF-8" : o.locale.substr(dot + 1);
    if (charmap_ == "utf8")
        charmap_ = "UTF-8";
    if (o.locale.starts_with("ru_RU."))
        rulocale(LOCALE_DIR, charmap_);
    if (!o.in)
        owndir_ = std::make_unique<scratch>();
    files_ = o.in ? o.in : owndir_.get();
    pipein_ = o.pipein;
    run_ = std::make_unique<child>(launch(exe, o));
}

// Wine running `exe` in the run's directory, on a terminal of the locale and size of `o`.
launchopts winerun::launch(const std::string& exe, const wineopts& o) const {
    launchopts l;
    l.bin = winepath();
    if (o.codepage != 0) {
        // cmd sets the code page of the console it shares with the program, and says it.
        std::string line = "chcp " + std::to_string(o.codepage) + " >nul & chcp & " + dospath(exe);
        for (const std::string& a : o.args)
            line += " " + a;
        l.args = {"cmd", "/c", line};
    } else {
        l.args = {exe};
        l.args.insert(l.args.end(), o.args.begin(), o.args.end());
    }
    l.env = wineenv(theprefix());
    l.env.insert(l.env.end(), {"TERM=xterm", "LANG=" + o.locale, "LC_ALL=" + o.locale});
    if (access((std::string(LOCALE_DIR) + "/" + o.locale).c_str(), F_OK) == 0)
        l.env.push_back(std::string("LOCPATH=") + LOCALE_DIR);
    l.dir = o.sub.empty() ? files_->dir() : files_->path(o.sub);
    l.rows = o.rows;
    l.cols = o.cols;
    l.in = o.pipein ? input::pipe : input::terminal;
    return l;
}

winerun::~winerun() {
    run_.reset(); // Wine ended before its folder goes
    owndir_.reset();
}

// Wine's console takes the terminal into its raw mode only once it reads, which may be after
// the first screen is out: a key typed before that would be held in the terminal's line (and
// echoed) instead of reaching the program.
bool winerun::keymode(int ms) {
    long long end = nowms() + ms;
    for (;;) {
        if (!(run_->attrs().c_lflag & (ICANON | ECHO)))
            return true;
        if (nowms() >= end || waitexit(0) != -1)
            return false;
        pump(10);
    }
}

void winerun::send(std::string_view bytes) {
    if (!pipein_)
        keymode(5000);
    run_->send(bytes);
}

void winerun::closein() {
    run_->closein();
}

// In short slices, so that a run that has ended is seen at once: the launcher's terminal stays
// open after it, and would only time out.
bool winerun::pump(int ms) {
    long long end = nowms() + ms;
    while (!run_->pump(static_cast<int>(std::clamp(end - nowms(), 0LL, 50LL))))
        if (run_->waitexit(0) != -1 || nowms() >= end)
            return false;
    return true;
}

bool winerun::see(std::string_view utf8, int ms) {
    std::string want = plaintext(utf8, "UTF-8");
    long long end = nowms() + ms;
    for (bool more = true;;) {
        std::string t = text();
        if (std::size_t at = t.find(want, mark_); at != std::string::npos) {
            mark_ = at + want.size();
            return true;
        }
        if (!more)
            return false;
        more = pump(static_cast<int>(end - nowms()));
    }
}

bool winerun::showsexactly(std::string_view utf8, int ms) {
    std::string want = plaintext(utf8, "UTF-8");
    long long end = nowms() + ms;
    for (bool more = true; screen() != want; more = pump(static_cast<int>(end - nowms())))
        if (!more)
            return false;
    mark_ = text().size();
    return true;
}

std::string winerun::screen() const {
    std::string_view out = output();
    std::size_t at = out.rfind("\x1b[2J");
    return plaintext(at == std::string::npos ? out : out.substr(at), charmap_);
}

int winerun::waitexit(int ms) {
    return run_->waitexit(ms);
}

void winerun::signal(int sig) {
    run_->signal(sig);
}
