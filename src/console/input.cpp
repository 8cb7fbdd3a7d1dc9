// Key and word reads: the waits, the bytes held between reads, the pause, the end of input.

#include "console/console.h"
#include "console/keys.h"
#include "console/lineinput.h"
#include "console/output.h"
#include "console/terminal.h"

namespace {

constexpr int settlems = 100; // how long a lone ESC waits for the rest of a sequence

struct inputstate {
    std::string in;              // bytes read and not yet used by a key or word read
    std::string wordline;        // the rest of the line of the last word read
    int pending = -1;            // the second code of a two-code key
    seqpart cut = seqpart::none; // where a key sequence cut for its length goes on
    bool ateof = false;          // input ended (or failed) after the bytes in `in`
};

inputstate is;

// Waits up to `ms` (negative: no limit) for input and appends what arrives to is.in. A resize
// asks for a redraw only when `winch`. Sets is.ateof at end of input or on a read error, and
// then tells of input: the bytes in is.in are all there will be.
waited readmore(int ms, bool winch) {
    if (is.ateof)
        return waited::input;
    waited r = termwait(is.in, ms, winch);
    if (r != waited::ended)
        return r;
    is.ateof = true;
    return waited::input;
}

// Moves whatever the terminal already holds into is.in without waiting.
void drain() {
    while (!is.ateof) {
        if (!termready())
            return;
        if (readmore(0, false) != waited::input)
            return;
    }
}

// Decodes the key at the head of is.in, waiting a moment for the rest of a sequence. False
// when no whole key is there yet, or a redraw came first (`wake` is then set).
bool decodekey(decodedkey& k, bool& wake) {
    k = keydecode(is.in, concoding(), is.ateof, is.cut);
    if (k.used == 0) {
        waited r = readmore(settlems, true);
        if (r == waited::timeout)
            k = keydecode(is.in, concoding(), true, is.cut);
        wake = r == waited::redraw;
    }
    return k.used > 0;
}

// Shows the bytes of a word line typed ahead in key mode, which the terminal did not echo,
// edited as its line editing would have left them.
std::string showahead(std::string_view typed) {
    std::string line = edited(typed, termedit());
    rawout(printable(line));
    return line;
}

// Waits in line mode for the rest of a word line; the end of input ends a last line cut off.
// Each byte is looked at for a line end once, however long the line.
void waitline(std::string& line) {
    std::size_t looked = 0; // bytes of is.in known to hold no line end
    while (!takeline(is.in, line, looked)) {
        looked = is.in.size();
        if (is.ateof) {
            if (!takelast(is.in, line))
                throw inputended{};
            return;
        }
        if (readmore(-1, false) == waited::redraw)
            redraw();
    }
}

// Reads the next whole line of input into is.wordline. On a terminal the bytes typed ahead
// (in key mode, unechoed) start the line and are shown now; the rest is typed in line mode.
void readline() {
    std::string& line = is.wordline;
    is.cut = seqpart::none; // a line takes what it holds as typed, sequences and all
    if (onterminal())
        drain();
    if (takeline(is.in, line)) {
        if (onterminal()) {
            line = showahead(line);
            rawout("\n");
        }
        return;
    }
    if (onterminal()) {
        is.in = showahead(is.in);
        flushout();
        setmode(mode::line);
    }
    std::size_t typed = is.in.size(); // what is already shown
    waitline(line);
    if (onterminal()) {
        setmode(mode::key);
        // The terminal echoed the rest itself; the copy keeps it for redraws.
        if (line.size() > typed)
            echoed(printable(std::string_view(line).substr(typed)));
        echoed("\n");
    }
}

} // namespace

int getkey(bool wakeup) {
    flushout();
    if (is.pending >= 0) {
        int k = is.pending;
        is.pending = -1;
        return k;
    }
    for (;;) {
        bool wake = false;
        if (!is.in.empty()) {
            decodedkey k;
            if (decodekey(k, wake)) {
                is.in.erase(0, static_cast<std::size_t>(k.used));
                is.cut = k.rest;
                if (k.count == 2)
                    is.pending = k.codes[1];
                return k.codes[0];
            }
        } else if (is.ateof) {
            throw inputended{};
        } else {
            // A sequence cut for its length is over when no more of it comes within the
            // lone ESC's wait: what comes later is a key of its own.
            waited r = readmore(is.cut == seqpart::none ? -1 : settlems, true);
            if (r == waited::timeout)
                is.cut = seqpart::none;
            wake = r == waited::redraw;
        }
        if (wake && wakeup)
            return key_redraw;
        if (wake)
            redraw();
    }
}

void conpause() {
    cyrout("Для продолжения нажмите любую клавишу . . . "_w);
    int held = is.pending;
    is.pending = -1;
    getkey(false);
    is.pending = held; // a second code of the key pressed here goes with it
    rawout("\n");
    flushout();
}

std::string getword() {
    flushout();
    for (;;) {
        std::string w = nextword(is.wordline);
        if (!w.empty())
            return w;
        readline();
        flushout();
    }
}

bool convword(std::string_view console, std::string& storage) {
    return fromcon(console, concoding(), storage);
}

bool keyboard() {
    return onterminal();
}
