// Key and word reads: the waits, the bytes held between reads, the pause, the end of input.

#include "console/console.h"

#include <map>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/lineedit.h"
#include "console/lineinput.h"
#include "console/output.h"
#include "console/terminal.h"
#include "text/words.h"

namespace {

constexpr int settlems = 100; // how long a lone ESC waits for the rest of a sequence

struct inputstate {
    std::string in;              // bytes read and not yet used by a key or word read
    std::string wordline;        // the rest of the line of the last word read
    int pending = -1;            // the second code of a two-code key
    seqpart cut = seqpart::none; // where a key sequence cut for its length goes on
    bool ateof = false;          // input ended (or failed) after the bytes in `in`
    std::map<std::string, std::vector<std::string>> past; // the words typed at each prompt
};

inputstate is;

// Waits up to `ms` (negative: no limit) for input and appends what arrives to is.in, with what
// was written sent first. A resize asks for a redraw only when `winch`. Sets is.ateof at end of
// input or on a read error, and then tells of input: the bytes in is.in are all there will be.
waited readmore(int ms, bool winch) {
    if (is.ateof)
        return waited::input;
    flushout();
    waited r = termwait(is.in, ms, winch);
    if (r != waited::ended)
        return r;
    is.ateof = true;
    return waited::input;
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

// One whole key taken off the input: its codes, its bytes, and whether it is (a piece of) an
// escape sequence.
struct takenkey {
    decodedkey k;
    std::string bytes;
    bool seq = false;
};

// Takes the next whole key off is.in, waiting for it as long as it takes. False when the
// screen must be drawn again first (a resize, a continue after a stop).
bool takekey(takenkey& t) {
    for (;;) {
        bool wake = false;
        if (!is.in.empty()) {
            seqpart from = is.cut;
            if (decodekey(t.k, wake)) {
                std::size_t used = static_cast<std::size_t>(t.k.used);
                t.bytes.assign(is.in, 0, used);
                t.seq = from != seqpart::none || is.in[0] == '\x1b';
                is.in.erase(0, used);
                is.cut = t.k.rest;
                return true;
            }
        } else if (is.ateof) {
            throw inputended{};
        } else {
            // A sequence cut for its length is over when no more of it comes within the lone
            // ESC's wait: what comes later is a key of its own.
            waited r = readmore(is.cut == seqpart::none ? -1 : settlems, true);
            if (r == waited::timeout)
                is.cut = seqpart::none;
            wake = r == waited::redraw;
        }
        if (wake)
            return false;
    }
}

// Waits for the rest of a word line from a byte stream; the end of input ends a last line cut
// off. Each byte is looked at for a line end once, however long the line.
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

// The prompt a word read answers: the last line of the screen, as its copy holds it.
std::string promptnow() {
    std::string_view shown = screencopy();
    std::size_t nl = shown.rfind('\n');
    return std::string(nl == std::string_view::npos ? shown : shown.substr(nl + 1));
}

// Where a line typed now starts: after the prompt, on a terminal as wide as it is now.
lineplace placenow() {
    int cols = windowsize().cols;
    return lineplace{
        .cols = cols, .col = columnafter(screencopy(), cols, concoding()), .enc = concoding()};
}

// Keeps `word` in the history of `prompt`, once after itself, the oldest going beyond a bound.
void remember(const std::string& prompt, const std::string& word) {
    constexpr std::size_t kept = 100; // words kept a prompt
    std::vector<std::string>& h = is.past[prompt];
    if (!h.empty() && h.back() == word)
        return;
    if (h.size() == kept)
        h.erase(h.begin());
    h.push_back(word);
}

// Edits a line at the terminal in key mode, the keys typed ahead first, each key shown as it is
// taken; Up and Down bring back the words typed at `prompt` before. The line goes to
// is.wordline; false when the user left with Esc. A redraw shows the screen's copy, then the
// line with its cursor, placed for the terminal's width then.
bool editline(const std::string& prompt) {
    auto h = is.past.find(prompt);
    linestate s = newline(h == is.past.end() ? std::vector<std::string>{} : h->second);
    const editchars e = termedit();
    lineplace place = placenow();
    drawout(drawline(s, place));
    for (;;) {
        takenkey t;
        if (!takekey(t)) {
            redraw();
            place = placenow();
            drawout(drawline(s, place));
            continue;
        }
        linekey k{t.bytes, t.k.codes[0], t.k.count == 2 ? t.k.codes[1] : -1, t.seq};
        linestep step = editkey(s, k, place, e);
        drawout(step.draw);
        if (step.act == lineact::ended)
            throw inputended{};
        if (step.act == lineact::typing)
            continue;
        keepshown(step.kept);
        if (step.act == lineact::left) {
            is.wordline.clear();
            return false;
        }
        is.wordline = std::move(s.line);
        if (t.bytes == "\r" && is.in.starts_with('\n'))
            is.in.erase(0, 1); // a script's "\r\n" is one line end, as on a byte stream
        return true;
    }
}

// Reads the next whole line into is.wordline: typed and edited here on a terminal, at
// `prompt`, else taken from the byte stream as it comes. False when the user left with Esc.
bool readline(const std::string& prompt) {
    if (keyboard())
        return editline(prompt);
    is.cut = seqpart::none; // a line takes what it holds as typed, sequences and all
    waitline(is.wordline);
    return true;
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
        takenkey t;
        if (takekey(t)) {
            if (t.k.count == 2)
                is.pending = t.k.codes[1];
            return t.k.codes[0];
        }
        if (wakeup)
            return key_redraw;
        redraw();
    }
}

bool keyfollows() {
    return is.pending >= 0;
}

void conpause() {
    cyrout(pauseprompt);
    newkey(false);
    rawout("\n");
    flushout();
}

int newkey(bool wakeup, int* second) {
    int held = is.pending;
    is.pending = -1;
    int k = getkey(wakeup);
    if (second)
        *second = is.pending;
    is.pending = held; // a second code of the key pressed here goes with it
    return k;
}

std::string getword() {
    flushout();
    bool tty = keyboard();
    std::string prompt = tty ? promptnow() : std::string();
    bool typed = false; // the word comes from a line typed at this prompt
    for (;;) {
        std::string w = nextword(is.wordline);
        if (!w.empty()) {
            // A word of a line typed at an earlier prompt is shown where it lands.
            if (!typed && tty) {
                rawout(shownform(w, concoding()));
                rawout("\n");
            }
            if (tty)
                remember(prompt, w);
            return w;
        }
        if (!readline(prompt))
            return {};
        typed = true;
    }
}

bool dropwords() {
    bool left = skipspace(is.wordline, 0) < is.wordline.size();
    is.wordline.clear();
    return left;
}

bool convword(std::string_view console, std::string& storage) {
    return fromcon(console, concoding(), storage);
}
