// The output buffer, sent in one write, the copy of the screen that a redraw writes again, and
// the switches of the alternate screen.
//
// The sequences written stand in sequences.h; besides them and text, only BS SP BS goes out,
// which rubs out the last character of a line being typed (lineedit.cpp), twice over a wide one.
// The alternate screen is used when standard output is a terminal and TERM names one that is not
// "dumb": switched to in the write of the first frame and of the first after a continue, and back
// at every way out and before a stop.
//
// Sequences it reads are decoded in keys.cpp: ESC [ and ESC O sequences for the arrows, Home,
// End, PgUp, PgDn, Insert, Delete, F1..F10, and the Linux console's ESC [ [ A..E.

#include "console/output.h"

#include <atomic>
#include <string>

#include "console/console.h"
#include "console/rows.h"
#include "console/screen.h"
#include "console/sequences.h"
#include "files/ending.h"

namespace {

struct outstate {
    std::string out;           // written, not yet sent
    std::string shown;         // everything written since the last clear, for redraws
    bool lost = false;         // a write to the screen failed: nothing more is sent
    coding enc = coding::utf8; // the console encoding
    bool alt = false;          // the run uses the alternate screen
    bool altdone = false;      // switched back for good: never again
};

outstate os;

// The alternate screen is on: a way out switches back. Touched by signal handlers (and, on
// Windows, by the control handler's thread), so lock-free.
std::atomic<bool> alton{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The copy of the screen is cut back to what the screen holds once it grows past this; with
// the screen's height unknown, to the last lines of half of it.
constexpr std::size_t copyroom = std::size_t(1) << 20;

// Cuts the copy of the screen back to what its rows hold, so that a long text written since
// the last clear is neither kept nor drawn again whole.
void trimcopy() {
    std::string& s = os.shown;
    termsize w = windowsize();
    std::size_t cut = w.rows > 0 ? tailstart(s, w.rows, w.cols, os.enc == coding::utf8) : 0;
    if (s.size() - cut > copyroom / 2) { // no height known, or lines no width bounds
        cut = s.size() - copyroom / 2;
        std::size_t nl = s.find('\n', cut);
        cut = nl == std::string::npos ? cut : nl + 1;
        while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            ++cut; // not inside a UTF-8 character
    }
    s.erase(0, cut);
}

// Keeps `bytes`, just written, in the copy of the screen.
void keep(std::string_view bytes) {
    os.shown += bytes;
    if (os.shown.size() > copyroom)
        trimcopy();
}

// The clear sequence of this run.
std::string_view clearnow() {
    return os.alt ? seq_clearscreen : seq_clearall;
}

// True when the output about to be sent must switch to the alternate screen first (the first
// frame, and the first after a continue); from then on it counts as switched.
bool altdue() {
    if (!os.alt || os.altdone || alton)
        return false;
    alton = true; // before the write: a signal during it must switch back
    return true;
}

} // namespace

void outsetup(coding enc, bool alt) {
    os.enc = enc;
    os.alt = alt;
}

coding concoding() {
    return os.enc;
}

void altoffnow() {
    if (!alton.exchange(false)) // only one way out switches back
        return;
    screenputnow(seq_altoff);
}

void altleave() {
    holdending hold; // a signal in between would switch back a second time
    os.altdone = true;
    altoffnow();
}

std::string_view screencopy() {
    return os.shown;
}

void redraw() {
    trimcopy(); // a long text: only what the screen holds is drawn again
    os.out.assign(clearnow());
    os.out += os.shown;
    flushout();
}

void drawout(std::string_view bytes) {
    os.out += bytes;
}

void moveout(std::string_view ascii) {
    os.out += ascii;
}

void keepshown(std::string_view bytes) {
    keep(bytes);
}

void cyrout(std::string_view storage) {
    std::string c = tocon(storage, os.enc);
    os.out += c;
    keep(c);
}

void seqout(std::string_view storage) {
    for (const vtpiece& p : vtpieces(storage)) {
        if (p.act == vtact::text)
            cyrout(p.bytes);
        else
            rawout(p.bytes);
    }
}

void rawout(std::string_view ascii) {
    os.out += ascii;
    keep(ascii);
}

void clrscr() {
    os.out += clearnow();
    os.shown.clear();
}

bool flushonexit() {
    if (!os.lost && !os.out.empty()) {
        if (altdue())
            os.out.insert(0, seq_alton);
        os.lost = !screenput(os.out);
    }
    os.out.clear();
    return !os.lost;
}

void flushout() {
    if (!flushonexit())
        throw outputfailed{};
}
