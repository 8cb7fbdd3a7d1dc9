// The pager's logic: the pieces of a text counted at a width, where a part stops, the part
// before, the place found again at a new width, and the marker line. Pure: it writes through
// the sink it is given.
#include "console/pager.h"

#include <algorithm>

#include "console/keys.h"
#include "text/codepage.h"

namespace {

// Starts kept in a piece index before every other one goes.
constexpr std::size_t indexroom = 4096;

// A piece read for a part: its bytes, the rows they take and where the next piece starts.
struct piece {
    std::string bytes;
    int rows = 0;
    piecepos next = 0;
};

bool ended(piecepos next) {
    return next == lastpiece || next == badpiece;
}

// The bytes of a piece without its line end.
std::string_view body(std::string_view bytes) {
    return bytes.ends_with('\n') ? bytes.substr(0, bytes.size() - 1) : bytes;
}

// Counts the pieces of the text at `cols` into a fresh index. When `near` is given, finds the
// piece that holds that position: the last one that starts at or before it. False when the text
// could not be read.
bool countpieces(pager& p, int cols, piecepos near, piecepos& nearat, std::uint64_t& nearline) {
    pieceindex& x = p.index;
    x = pieceindex{};
    x.cols = cols;
    nearat = 0;
    nearline = 0;
    for (piecepos at = 0; !ended(at);) {
        if (x.count % x.every == 0) {
            if (x.starts.size() == indexroom) {
                for (std::size_t i = 0; i < indexroom / 2; ++i)
                    x.starts[i] = x.starts[2 * i];
                x.starts.resize(indexroom / 2);
                x.every *= 2;
            }
            if (x.count % x.every == 0)
                x.starts.push_back(at);
        }
        if (at <= near) {
            nearat = at;
            nearline = x.count;
        }
        at = p.read(at, cols, nullptr);
        ++x.count;
        if (at == badpiece)
            return false;
    }
    return true;
}

// Where piece `line` starts, walked to from the index.
piecepos pieceat(pager& p, std::uint64_t line) {
    const pieceindex& x = p.index;
    piecepos at = x.starts[static_cast<std::size_t>(line / x.every)];
    for (std::uint64_t k = line / x.every * x.every; k < line && !ended(at); ++k)
        at = p.read(at, x.cols, nullptr);
    return at;
}

// Reads pieces from `at` until they take more than `room` rows or the text ends.
std::vector<piece> lookahead(pager& p, piecepos at, int room) {
    std::vector<piece> out;
    int used = 0;
    while (!ended(at) && used <= room) {
        piece pc;
        pc.next = p.read(at, p.view.cols, &pc.bytes);
        pc.rows = textrows(body(pc.bytes), p.view.cols);
        used += pc.rows;
        at = pc.next;
        out.push_back(std::move(pc));
    }
    return out;
}

// Writes the pieces from `at` to the end of the text, gathered into runs of about 64 KiB.
void writerest(pager& p, piecepos at, const pagesink& out) {
    constexpr std::size_t run = 65536;
    std::string bytes;
    while (!ended(at)) {
        std::size_t whole = bytes.size(); // the pieces read whole so far
        at = p.read(at, p.view.cols, &bytes);
        if (at == badpiece)
            bytes.resize(whole);
        if (bytes.size() >= run || ended(at)) {
            out.text(bytes);
            bytes.clear();
        }
    }
    p.failed = at == badpiece;
    p.done = true;
}

// Draws the part that starts with piece number `line` at `at`, `top` rows below the screen's
// top, and stops over its marker; or writes the rest when it fits with the rows below it.
void drawpart(pager& p, piecepos at, std::uint64_t line, int top, const pagesink& out) {
    const pageview& v = p.view;
    std::vector<piece> ahead = lookahead(p, at, v.rows);
    if (ahead.empty() || ahead.back().next == badpiece) {
        p.failed = !ahead.empty();
        p.done = true;
        return;
    }
    int total = 0;
    for (const piece& pc : ahead)
        total += pc.rows;
    bool all = ahead.back().next == lastpiece;
    // The rest fits with what follows it, or one piece is left: it goes whole.
    if ((all && total + v.after <= v.rows) || ahead.front().next == lastpiece) {
        for (const piece& pc : ahead)
            out.text(pc.bytes);
        p.done = true;
        return;
    }
    // Pieces until the row above the bottom one is full, the marker going on the next; one at
    // least, and never the last, which goes with the final part.
    std::size_t count = 1;
    int used = ahead.front().rows;
    while (count < ahead.size() && ahead[count].next != lastpiece &&
           top + used + ahead[count].rows <= v.rows - 1)
        used += ahead[count++].rows;
    for (std::size_t i = 0; i < count; ++i)
        out.text(ahead[i].bytes);
    if (!ahead[count - 1].bytes.ends_with('\n'))
        out.text("\n"); // a row cut from a long line: the marker goes below it
    out.text(pagemarker(line + 1, line + count, p.index.count, v.cols));
    p.at = at;
    p.line = line;
    p.next = ahead[count - 1].next;
    p.shown = count;
}

// The number of the piece that starts the part before the one on the screen: as many pieces
// above it as fill the rows over the marker, one at least.
std::uint64_t linebefore(pager& p) {
    std::uint64_t n = p.line;
    auto room = static_cast<std::uint64_t>(p.view.rows - 1);
    std::uint64_t from = n > room ? n - room : 0;
    std::vector<int> rows;
    std::string bytes;
    for (piecepos at = pieceat(p, from); rows.size() < n - from && !ended(at);) {
        bytes.clear();
        at = p.read(at, p.view.cols, &bytes);
        rows.push_back(textrows(body(bytes), p.view.cols));
    }
    std::uint64_t first = n - 1;
    int used = rows.empty() ? 0 : rows.back();
    while (first > from && first - from - 1 < rows.size()) {
        int tall = rows[static_cast<std::size_t>(first - from - 1)];
        if (used + tall > p.view.rows - 1)
            break;
        used += tall;
        --first;
    }
    return first;
}

} // namespace

piecereader linepieces(std::string_view text) {
    return [text](piecepos at, int, std::string* out) -> piecepos {
        if (at >= text.size()) // an empty text is one empty piece
            return lastpiece;
        std::size_t nl = text.find('\n', static_cast<std::size_t>(at));
        std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        if (out)
            out->append(text.substr(static_cast<std::size_t>(at), end - at));
        return end == text.size() ? lastpiece : end;
    };
}

pagekey pagekeyof(int first, int second) {
    if (second < 0) {
        if (first == 'b')
            return pagekey::back;
        if (first == 'q' || first == key_esc)
            return pagekey::rest;
        return pagekey::next;
    }
    return first == key_prefix && second == key_pgup ? pagekey::back : pagekey::next;
}

void pagestart(pager& p, const pageview& v, const pagesink& out) {
    p.view = v;
    p.done = p.failed = false;
    if (v.rows < 3 || v.cols <= 0) {
        p.view.rows = 0;
        writerest(p, 0, out);
        return;
    }
    piecepos at = 0;
    std::uint64_t line = 0;
    if (!countpieces(p, v.cols, 0, at, line)) {
        p.failed = p.done = true;
        return;
    }
    drawpart(p, 0, 0, v.top, out);
}

void pagestep(pager& p, pagekey k, const pagesink& out) {
    if (p.done)
        return;
    switch (k) {
    case pagekey::next:
        out.erase();
        drawpart(p, p.next, p.line + p.shown, 0, out);
        return;
    case pagekey::rest:
        out.erase();
        writerest(p, p.next, out);
        return;
    case pagekey::back:
        if (p.line == 0)
            return; // the first part: nothing before it
        std::uint64_t first = linebefore(p);
        out.clear(first == 0);
        drawpart(p, pieceat(p, first), first, first == 0 ? p.view.top : 0, out);
        return;
    }
}

void pageresize(pager& p, const pageview& v, const pagesink& out) {
    if (p.done)
        return;
    piecepos at = p.at;
    std::uint64_t line = p.line;
    bool samecols = v.cols == p.view.cols;
    p.view = v;
    if (v.rows < 3 || v.cols <= 0) {
        p.view.rows = 0;
        out.clear(at == 0);
        writerest(p, at, out);
        return;
    }
    if (!samecols && !countpieces(p, v.cols, p.at, at, line)) {
        p.failed = p.done = true;
        return;
    }
    out.clear(line == 0);
    drawpart(p, at, line, line == 0 ? v.top : 0, out);
}

std::string pagemarker(std::uint64_t first, std::uint64_t last, std::uint64_t count, int cols) {
    std::string m;
    m += " строки "_w;
    m += std::to_string(first) + "-" + std::to_string(last);
    m += " из "_w;
    m += std::to_string(count);
    m += "; дальше: любая клавиша, назад: b, до конца: q"_w;
    if (cols > 0 && m.size() >= static_cast<std::size_t>(cols))
        m.resize(static_cast<std::size_t>(cols - 1));
    return m;
}
