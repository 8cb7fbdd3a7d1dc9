// The output buffer, sent in one write, the copy of the screen that a redraw writes again, and
// the switches of the alternate screen.
//
// Terminal sequences this program writes (nothing else is ever sent besides text):
//   ESC [ H     cursor to the top left corner
//   ESC [ 2 J   erase the whole screen
//   ESC [ 3 J   erase the scroll-back, so an earlier screen cannot be scrolled back into view
// The three together, in this order, are the clear sequence (clearallseq below); on the
// alternate screen the first two alone (clearscreenseq), as the scroll-back there is the user's.
//   CR ESC [ K  erase the line the cursor is on: the pager's marker line (pager.cpp)
//   ESC [ ? 1049 h   to the alternate screen, in the write of the first frame and of the
//                    first after a continue
//   ESC [ ? 1049 l   back to the normal screen, as it was before the run: at every way out
//                    and before a stop
//   BS SP BS         rubs out the last character of a line being typed (lineedit.cpp); two
//                    of each for a wide one
//   ESC [ n A, ESC [ n C, ESC [ n D   the cursor up, right, left n places (1: no n), and
//   ESC [ J          erase from the cursor to the end of the screen: the editing of a line
//                    that wraps or is changed before its end (lineedit.cpp)
// The alternate screen is used when standard output is a terminal and TERM names one that is
// not "dumb".
//
// Sequences it reads are decoded in keys.cpp: ESC [ and ESC O sequences for the arrows, Home,
// End, PgUp, PgDn, Insert, Delete, F1..F10, and the Linux console's ESC [ [ A..E.

#include "console/output.h"

#include <atomic>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "files/tempfile.h"

namespace {

// The clear sequence: cursor to the top left corner, erase the screen, erase the scroll-back
// so that an earlier screen cannot be scrolled back into view.
constexpr std::string_view clearallseq = "\x1b[H\x1b[2J\x1b[3J";

// The clear sequence on the alternate screen: the scroll-back there is the user's own, and
// stays.
constexpr std::string_view clearscreenseq = "\x1b[H\x1b[2J";

// The switches to the terminal's alternate screen and back to its normal one.
constexpr std::string_view altonseq = "\x1b[?1049h";
constexpr std::string_view altoffseq = "\x1b[?1049l";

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

// The clear sequence of this run.
std::string_view clearnow() {
    return os.alt ? clearscreenseq : clearallseq;
}

// True when the output about to be sent must switch to the alternate screen first (the first
// frame, and the first after a continue); from then on it counts as switched.
bool altenter() {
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
    screenputnow(altoffseq);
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
    os.out.assign(clearnow());
    os.out += os.shown;
    flushout();
}

void drawout(std::string_view bytes) {
    os.out += bytes;
}

void keepshown(std::string_view bytes) {
    os.shown += bytes;
}

void cyrout(std::string_view storage) {
    std::string c = tocon(storage, os.enc);
    os.out += c;
    os.shown += c;
}

void rawout(std::string_view ascii) {
    os.out += ascii;
    os.shown += ascii;
}

void clrscr() {
    os.out += clearnow();
    os.shown.clear();
}

bool flushonexit() {
    if (!os.lost && !os.out.empty()) {
        if (altenter())
            os.out.insert(0, altonseq);
        os.lost = !screenput(os.out);
    }
    os.out.clear();
    return !os.lost;
}

void flushout() {
    if (!flushonexit())
        throw outputfailed{};
}
