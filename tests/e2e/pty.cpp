// The pseudo-terminal harness: a run in a directory of its own, what it shows and its files.
#include "e2e/pty.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <chrono>

#include "common/locale.h"
#include "common/text.h"

// Runs the program as a child on a pseudo-terminal and judges it by the raw bytes it has written
// so far. The waits pump the child until a condition on that output holds, and only a wait that
// succeeds moves the mark from which the next text search starts. The current screen is cut from
// the output at its last clear sequence, while the terminal's picture is replayed from the first
// byte, using the output length noted at each resize.
std::string rulocale(const std::string& charmap) {
    std::string name = rulocale(LOCALE_DIR, charmap);
    return name.empty() ? "ru_RU." + charmap : name;
}

ptyrun::ptyrun(const ptyopts& o) {
    if (!o.in)
        owndir_ = std::make_unique<scratch>(o.uid);
    files_ = o.in ? o.in : owndir_.get();
    std::size_t dot = o.locale.find('.');
    // "ru_RU.KOI8-R" gives "KOI8-R"; a name without the "ru_RU." prefix, such as "C.UTF-8", counts
    // as UTF-8.
    charmap_ = o.locale.starts_with("ru_RU.") ? o.locale.substr(dot + 1) : "UTF-8";
    launchopts l;
    l.env = runenv(o.locale, o.term);
    for (const std::string& e : o.env)
        putvar(l.env, e);
    l.dir = files_->dir();
    l.rows = o.rows;
    l.cols = o.cols;
    lit_ =
        !o.pipein && o.term && std::string_view(o.term) != "" && std::string_view(o.term) != "dumb";
    l.in = o.pipein ? input::pipe : input::terminal;
    l.uid = o.uid;
    l.setup = o.setup;
    prog_ = std::make_unique<child>(l);
    // width() and display() read this list without checking for emptiness, so it needs the
    // starting size.
    sizes_.push_back(size{0, o.rows, o.cols});
}

ptyrun::~ptyrun() {
    prog_.reset(); // the program ends before its directory goes
    owndir_.reset();
}

bool ptyrun::until(const std::function<bool()>& done, int ms) {
    using namespace std::chrono;
    auto end = steady_clock::now() + milliseconds(ms);
    // The condition is tested before the clock, so one that already holds succeeds even with no
    // time left.
    while (!done()) {
        auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
        if (left <= 0)
            return false;
        prog_->pump(static_cast<int>(left));
    }
    return true;
}

bool ptyrun::waitfor(std::string_view text, int ms) {
    std::size_t at = std::string::npos;
    if (!until([&] { return (at = output().find(text, mark_)) != std::string::npos; }, ms))
        return false;
    // A match at 10 of 5 bytes puts the mark at 15, so the same occurrence can't satisfy two
    // waits.
    mark_ = at + text.size();
    return true;
}

bool ptyrun::waitscreen(std::string_view want, int ms) {
    if (!until([&] { return screen() == want; }, ms))
        return false;
    mark_ = output().size();
    return true;
}

bool ptyrun::see(std::string_view utf8, int ms) {
    return waitfor(encoded(utf8, charmap_), ms);
}

bool ptyrun::showsexactly(std::string_view utf8, int ms) {
    return waitscreen(encoded(utf8, charmap_), ms);
}

std::string ptyrun::shown() const {
    return decoded(screen(), charmap_);
}

void ptyrun::settle(int quiet) {
    // Each read that brings output starts the quiet period anew; there is no overall limit.
    while (prog_->pump(quiet)) {
    }
}

std::string ptyrun::screen() const {
    const std::string& out = output();
    std::size_t at = out.rfind(clearseq);
    std::string s = at == std::string::npos ? out : out.substr(at + clearseq.size());
    if (s.starts_with(scrollbackclear))
        s.erase(0, scrollbackclear.size());
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A lone carriage return stays, as the yes/no screens expect one: "a\r\n\rb" becomes
        // "a\n\rb".
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        r += s[i];
    }
    return r;
}

void ptyrun::resize(int rows, int cols) {
    // Noted before the child learns of the size, so its redraw falls after this point.
    sizes_.push_back(size{output().size(), rows, cols});
    prog_->resize(rows, cols);
}

namespace {

// The columns of a character as the C library has them in UTF-8.
int libcwidth(char32_t cp) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    // wcwidth follows the thread's locale, so UTF-8 is set just for the call and the earlier one
    // restored.
    locale_t was = uselocale(utf8);
    int w = wcwidth(static_cast<wchar_t>(cp));
    uselocale(was);
    return w;
}

} // namespace

vt ptyrun::display() const {
    // A size not known to the program is one it has no part in: the terminal's own.
    auto known = [](int n, int dflt) { return n > 0 ? n : dflt; };
    vt v(known(sizes_[0].rows, 24), known(sizes_[0].cols, 80), libcwidth);
    const std::string& out = output();
    std::size_t at = 0;
    // With sizes noted at 0 and 500, bytes 0 to 499 are fed at the first size and the rest, after
    // the loop, at the second.
    for (const size& z : sizes_) {
        std::size_t to = std::min(z.from, out.size());
        if (to > at)
            v.feed(charmap_ == "UTF-8" ? out.substr(at, to - at)
                                       : toutf8(out.substr(at, to - at), charmap_.c_str()));
        at = std::max(at, to);
        v.resize(known(z.rows, 24), known(z.cols, 80));
    }
    v.feed(charmap_ == "UTF-8" ? out.substr(at) : toutf8(out.substr(at), charmap_.c_str()));
    return v;
}

bool ptyrun::waitdisplay(std::string_view want, int ms) {
    if (!until([&] { return display().text() == want; }, ms))
        return false;
    mark_ = output().size();
    return true;
}

int ptyrun::clears() const {
    int n = 0;
    for (std::size_t at = output().find(clearseq); at != std::string::npos;
         at = output().find(clearseq, at + 1))
        ++n;
    return n;
}
