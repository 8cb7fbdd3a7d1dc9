// The line editor: keys to the line and its cursor, and the terminal bytes that show them.
//
// The line is drawn as the terminal places text: from the prompt's column, wrapping at the
// margin, a wide character that no longer fits going whole to the next row, a combining mark
// on the character before it. After every step the terminal's cursor stands where the line's
// cursor is, and nowhere in "pending wrap": a line that ends right at the margin gets a line
// end, so that the cursor shows on the next row. Every change rewrites the line from the first
// character it touched to its end, the screen below erased first; typing and Backspace at the
// end of the line send just the character or its rub-out.

#include "console/lineedit.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "console/keys.h"
#include "console/sequences.h"
#include "text/columns.h"
#include "text/words.h"

namespace {

// The width rows wrap at: unknown, no row wraps.
int widthof(const lineplace& p) {
    return p.cols > 0 ? p.cols : INT_MAX / 4;
}

// The columns of the character at `i` of the line (which holds only whole characters).
conchar charat(std::string_view line, std::size_t i, coding c) {
    return conat(line.substr(i), c);
}

// The end of the character at `i` and of the combining marks that go with it.
std::size_t clusterend(std::string_view line, std::size_t i, coding c) {
    i += charat(line, i, c).len;
    while (i < line.size()) {
        conchar ch = charat(line, i, c);
        if (ch.cols != 0)
            break;
        i += ch.len;
    }
    return i;
}

// The start of the character before `i`, the combining marks that go with it included.
std::size_t clusterstart(std::string_view line, std::size_t i, coding c) {
    while (i > 0) {
        std::size_t b = i - 1;
        if (c == coding::utf8)
            while (b > 0 && (static_cast<unsigned char>(line[b]) & 0xC0) == 0x80)
                --b;
        i = b;
        if (charat(line, b, c).cols != 0)
            break;
    }
    return i;
}

// The columns of the character at `i` with its combining marks.
int clustercols(std::string_view line, std::size_t i, coding c) {
    return std::max(charat(line, i, c).cols, 0);
}

// One character of `cols` columns placed at `p`, as the terminal places it.
void advance(spot& p, int cols, int width) {
    if (cols == 0)
        return;
    if (p.col + cols > width && p.col > 0) {
        ++p.row;
        p.col = 0;
    }
    p.col += cols;
}

// `text` placed from `p`; the spot after it may lie on the margin (a "pending wrap").
spot walk(spot p, std::string_view text, coding c, int width) {
    for (std::size_t i = 0; i < text.size();) {
        conchar ch = conat(text.substr(i), c);
        advance(p, std::max(ch.cols, 0), width);
        i += ch.len;
    }
    return p;
}

// Where the terminal shows a spot that lies on the margin: at the start of the next row.
spot normal(spot p, int width) {
    return p.col >= width ? spot{p.row + 1, 0} : p;
}

// The spot right after the prompt, on the margin when the prompt ends there.
spot origin(const lineplace& p) {
    return spot{0, p.col};
}

// Where the first `n` bytes of the line end, as the terminal shows it.
spot endof(const linestate& s, const lineplace& p, std::size_t n) {
    int w = widthof(p);
    return normal(walk(origin(p), std::string_view(s.line).substr(0, n), p.enc, w), w);
}

// Where the cursor shows: on the character under it, which a wide one at the margin moves to
// the next row.
spot cursorspot(const linestate& s, const lineplace& p) {
    spot e = endof(s, p, s.at);
    if (s.at < s.line.size() && e.col > 0 && e.col + clustercols(s.line, s.at, p.enc) > widthof(p))
        return spot{e.row + 1, 0};
    return e;
}

// The bytes that move the cursor from `a` to `b`. Down goes by line ends, which also make the
// rows a wrapped line needs at the bottom of the screen.
std::string moveto(spot a, spot b) {
    std::string out;
    if (b.row < a.row) {
        out += seq_up(a.row - b.row);
    } else if (b.row > a.row) {
        out.append(static_cast<std::size_t>(b.row - a.row), '\n');
        a.col = 0;
    }
    if (b.col > a.col)
        out += seq_right(b.col - a.col);
    else if (b.col < a.col)
        out += b.col == 0 ? std::string("\r") : seq_left(a.col - b.col);
    return out;
}

// The same from a spot that may lie on the margin, where the terminal's cursor stands on the
// last column until the next character.
std::string reach(spot a, spot b, int width) {
    if (a.col < width)
        return moveto(a, b);
    if (b == normal(a, width))
        return "\n";
    return moveto(spot{a.row, width - 1}, b);
}

// The line from byte `from` on drawn again, the screen below it erased, and the cursor put in
// its place.
std::string redrawfrom(linestate& s, const lineplace& p, std::size_t from) {
    int w = widthof(p);
    spot start = endof(s, p, from);
    std::string out = moveto(s.cursor, start);
    out += seq_erasebelow;
    std::string_view rest = std::string_view(s.line).substr(from);
    out += shownform(rest, p.enc);
    spot target = cursorspot(s, p);
    out += reach(walk(start, rest, p.enc, w), target, w);
    s.cursor = target;
    return out;
}

// Moves the cursor to `at` of the line.
std::string moveat(linestate& s, const lineplace& p, std::size_t at) {
    s.at = at;
    spot target = cursorspot(s, p);
    std::string out = moveto(s.cursor, target);
    s.cursor = target;
    return out;
}

// Puts in the character `bytes` of `cols` columns at the cursor.
std::string insert(linestate& s, const lineplace& p, std::string_view bytes, int cols) {
    std::size_t at = s.at;
    bool atend = at == s.line.size();
    s.line.insert(at, bytes);
    s.at += bytes.size();
    int w = widthof(p);
    if (atend && cols > 0 && s.cursor.col + cols <= w) {
        std::string out = shownform(bytes, p.enc);
        s.cursor.col += cols;
        if (s.cursor.col == w) { // right at the margin: the cursor shows on the next row
            out += '\n';
            s.cursor = spot{s.cursor.row + 1, 0};
        }
        return out;
    }
    if (atend && cols == 0 && s.cursor.col > 0)
        return shownform(bytes, p.enc); // a mark on the character just before it
    return redrawfrom(s, p, cols == 0 ? clusterstart(s.line, at, p.enc) : at);
}

// Takes bytes `from` to `to` out of the line, the cursor going to `from`.
std::string cut(linestate& s, const lineplace& p, std::size_t from, std::size_t to) {
    if (from == to)
        return {};
    bool atend = to == s.line.size() && s.at == to;
    int cols = clustercols(s.line, from, p.enc);
    bool one = clusterend(s.line, from, p.enc) == to;
    s.line.erase(from, to - from);
    s.at = from;
    // The last character, on the cursor's row: rubbed out where it stands.
    if (atend && one && cols > 0 &&
        (s.cursor.col > cols || (s.cursor.col == cols && s.cursor.row == 0))) {
        s.cursor.col -= cols;
        std::string back(static_cast<std::size_t>(cols), '\b');
        return back + std::string(static_cast<std::size_t>(cols), ' ') + back;
    }
    return redrawfrom(s, p, from);
}

// The start of the word left of the cursor, with the blanks between it and the cursor.
std::size_t wordstart(std::string_view line, std::size_t at) {
    while (at > 0 && isspacebyte(line[at - 1]))
        --at;
    while (at > 0 && !isspacebyte(line[at - 1]))
        --at;
    return at;
}

// Shows entry `to` of the history in place of the line, the one shown kept as edited.
std::string recall(linestate& s, const lineplace& p, std::size_t to) {
    (s.recalled == s.past.size() ? s.fresh : s.past[s.recalled]) = std::move(s.line);
    s.recalled = to;
    s.line = to == s.past.size() ? s.fresh : s.past[to];
    s.at = s.line.size();
    return redrawfrom(s, p, 0);
}

// Enter and Esc: the cursor to the end of the line and on to the next row.
linestep leave(linestate& s, const lineplace& p, lineact act) {
    linestep r;
    r.act = act;
    int w = widthof(p);
    r.draw = moveat(s, p, s.line.size());
    // A line that ends right at the margin already put the cursor on the next row.
    if (walk(origin(p), s.line, p.enc, w).col < w)
        r.draw += '\n';
    r.kept = shownform(s.line, p.enc) + "\n";
    return r;
}

// A key that came as a sequence: the cursor keys, the history, Delete, a lone Esc.
linestep seqkey(linestate& s, const linekey& k, const lineplace& p) {
    linestep r;
    if (k.code == key_esc)
        return leave(s, p, lineact::left);
    if (k.code != key_prefix)
        return r;
    std::size_t n = s.line.size();
    switch (k.second) {
    case key_left:
        r.draw = s.at > 0 ? moveat(s, p, clusterstart(s.line, s.at, p.enc)) : "";
        break;
    case key_right:
        r.draw = s.at < n ? moveat(s, p, clusterend(s.line, s.at, p.enc)) : "";
        break;
    case key_home:
        r.draw = moveat(s, p, 0);
        break;
    case key_end:
        r.draw = moveat(s, p, n);
        break;
    case key_delete:
        r.draw = s.at < n ? cut(s, p, s.at, clusterend(s.line, s.at, p.enc)) : "";
        break;
    case key_up:
        r.draw = s.recalled > 0 ? recall(s, p, s.recalled - 1) : "";
        break;
    case key_down:
        r.draw = s.recalled < s.past.size() ? recall(s, p, s.recalled + 1) : "";
        break;
    default:
        break;
    }
    return r;
}

// The keys of the emacs-like line editing a shell's users know, as the sequences they stand for.
int ctrlkey(int b) {
    switch (b) {
    case 0x01:
        return key_home;
    case 0x02:
        return key_left;
    case 0x05:
        return key_end;
    case 0x06:
        return key_right;
    case 0x0E:
        return key_down;
    case 0x10:
        return key_up;
    default:
        return -1;
    }
}

// A key of one control byte (or an editing character set with stty).
linestep controlkey(linestate& s, int b, const lineplace& p, const editchars& e) {
    linestep r;
    bool word = s.line.find_first_not_of(" ") != std::string::npos;
    if (b == '\r' || b == '\n') {
        if (word)
            return leave(s, p, lineact::done);
    } else if (b == e.erase || b == 0x7F || b == 0x08) {
        if (s.at > 0)
            r.draw = cut(s, p, clusterstart(s.line, s.at, p.enc), s.at);
    } else if (b == e.kill || b == 0x15) {
        r.draw = cut(s, p, 0, s.at);
    } else if (b == e.werase || b == 0x17) {
        r.draw = cut(s, p, wordstart(s.line, s.at), s.at);
    } else if ((b == e.eof || b == 0x04) && s.line.empty()) {
        r.act = lineact::ended;
    } else if (b == 0x04) {
        if (s.at < s.line.size())
            r.draw = cut(s, p, s.at, clusterend(s.line, s.at, p.enc));
    } else if (b == 0x0B) {
        r.draw = cut(s, p, s.at, s.line.size());
    } else if (b == '\t') {
        r.draw = insert(s, p, " ", 1); // a blank between words, as in a line read from a pipe
    } else if (ctrlkey(b) >= 0) {
        return seqkey(s, linekey{{}, key_prefix, ctrlkey(b), true}, p);
    }
    return r;
}

} // namespace

linestate newline(std::vector<std::string> past) {
    linestate s;
    s.past = std::move(past);
    s.recalled = s.past.size();
    return s;
}

std::string drawline(linestate& s, const lineplace& p) {
    int w = widthof(p);
    std::string out = shownform(s.line, p.enc);
    spot target = cursorspot(s, p);
    out += reach(walk(origin(p), s.line, p.enc, w), target, w);
    s.cursor = target;
    return out;
}

linestep editkey(linestate& s, const linekey& k, const lineplace& p, const editchars& e) {
    if (k.bytes.empty() && !k.seq)
        return {};
    if (k.seq)
        return seqkey(s, k, p);
    int b = static_cast<unsigned char>(k.bytes[0]);
    // The erase and kill characters set with stty may be printable ones, as in line mode.
    bool editing = b == e.erase || b == e.kill || b == e.werase;
    if (k.bytes.size() == 1 && (editing || iscontrol(k.bytes[0])))
        return controlkey(s, b, p, e);
    conchar ch = conat(k.bytes, p.enc);
    // Only a whole character goes in, and a combining mark only after one it can go with.
    if (ch.len != k.bytes.size() || ch.cols < 0 || (ch.cols == 0 && s.at == 0))
        return {};
    linestep r;
    r.draw = insert(s, p, k.bytes, ch.cols);
    return r;
}

int columnafter(std::string_view shown, int cols, coding c) {
    int w = cols > 0 ? cols : INT_MAX / 4;
    std::size_t nl = shown.rfind('\n');
    std::string_view last = nl == std::string_view::npos ? shown : shown.substr(nl + 1);
    spot p;
    for (std::size_t i = 0; i < last.size();) {
        char b = last[i];
        if (b == '\x1b') { // a control sequence, or ESC and one byte
            std::size_t e = i + 1;
            if (e < last.size() && last[e] == '[') {
                ++e;
                while (e < last.size() && (last[e] < 0x40 || last[e] > 0x7E))
                    ++e;
            }
            i = std::min(e + 1, last.size());
            continue;
        }
        if (b == '\r')
            p.col = 0;
        else if (b == '\t' && p.col < w)
            p.col = std::min((p.col / 8 + 1) * 8, w - 1);
        else if (b == '\b' && p.col > 0)
            p.col = std::min(p.col, w - 1) - 1;
        if (iscontrol(b)) {
            ++i;
            continue;
        }
        conchar ch = conat(last.substr(i), c);
        advance(p, std::max(ch.cols, 0), w);
        i += ch.len;
    }
    return p.col;
}

std::string shownform(std::string_view text, coding c) {
    std::string out(text);
    if (c == coding::ascii)
        for (char& b : out)
            if (static_cast<unsigned char>(b) >= 0x80)
                b = '?';
    return out;
}
