// The pager: where a long text stops for a key, its marker line, and its parts on the terminal.
#include "console/pager.h"

#include "console/console.h"
#include "console/keys.h"
#include "console/sequences.h"
#include "text/words.h"

namespace {

// Where the line that starts at `at` ends: just after its line end, or text.size().
std::size_t lineafter(std::string_view text, std::size_t at) {
    std::size_t nl = text.find('\n', at);
    return nl == std::string_view::npos ? text.size() : nl + 1;
}

// Redraws the part that starts at `at` after a resize or a continue; the first part with what
// stood above it. Returns the rows that stand above the part.
int drawagain(std::string_view head, std::size_t at, int cols) {
    clrscr();
    if (at != 0)
        return 0;
    rawout(head);
    return textrows(head, cols, concoding() == coding::utf8) - 1;
}

} // namespace

int textrows(std::string_view text, int cols, bool utf8) {
    int rows = 0;
    int col = 0;
    auto endline = [&] { rows += cols > 0 && col > cols ? (col + cols - 1) / cols : 1; };
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (ch == '\n') {
            endline();
            col = 0;
        } else if (ch == '\r') {
            col = 0;
        } else if (ch == '\t') {
            col = (col / 8 + 1) * 8;
        } else if (!utf8 || b < 0x80 || b > 0xBF) { // a UTF-8 character's lead byte
            ++col;
        }
    }
    endline();
    return rows;
}

std::size_t pageend(std::string_view text, std::size_t from, int rows, int cols, int top,
                    int after) {
    std::string_view rest = text.substr(from);
    if (rows <= 0 || textrows(rest, cols) + after <= rows)
        return text.size();
    // Lines until the row above the bottom one is full, the marker going on the next.
    std::size_t end = lineafter(text, from);
    if (end == text.size())
        return end; // one line left: it goes whole
    int used = textrows(text.substr(from, end - from - 1), cols);
    for (;;) {
        std::size_t next = lineafter(text, end);
        if (next == text.size())
            return end; // the last line goes with the final part
        int tall = textrows(text.substr(end, next - end - 1), cols);
        if (top + used + tall > rows - 1)
            return end;
        used += tall;
        end = next;
    }
}

std::size_t sameplace(std::string_view was, std::size_t at, std::string_view now) {
    if (was == now)
        return at;
    std::size_t before = 0; // bytes of words before `at`
    for (std::size_t i = 0; i < at && i < was.size(); ++i)
        before += !isspacebyte(was[i]);
    std::size_t i = 0;
    for (std::size_t seen = 0; i < now.size(); ++i) {
        if (isspacebyte(now[i]))
            continue;
        if (seen == before)
            break;
        ++seen;
    }
    if (i == now.size()) // no word follows: the last line
        i = now.empty() ? 0 : now.size() - 1;
    std::size_t nl = i == 0 ? std::string_view::npos : now.rfind('\n', i - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

std::string pagemarker(int cols) {
    std::string m(" дальше: любая клавиша, до конца: Esc"_w);
    if (cols > 0 && m.size() >= static_cast<std::size_t>(cols))
        m.resize(static_cast<std::size_t>(cols - 1));
    return m;
}

void pageout(const std::function<std::string(int cols)>& textat, int after) {
    // Text is broken at the width of the terminal it reaches: none where standard output is
    // no terminal.
    termsize w = windowsize();
    int cols = w.output ? w.cols : 0;
    std::string text = textat(cols);
    int rows = keyboard() && cols > 0 ? w.rows : 0;
    std::string head(screencopy()); // what stands above the first part, for its redraw
    int top = textrows(head, cols, concoding() == coding::utf8) - 1;
    std::size_t at = 0; // where the part on the screen starts
    for (;;) {
        std::size_t end = pageend(text, at, rows, cols, top, after);
        cyrout(std::string_view(text).substr(at, end - at));
        if (end == text.size())
            return;
        cyrout(pagemarker(cols));
        int key = newkey(true);
        if (key == key_redraw) {
            w = windowsize();
            cols = w.output ? w.cols : 0;
            rows = cols > 0 ? w.rows : 0;
            std::string now = textat(cols);
            at = sameplace(text, at, now);
            text = std::move(now);
            top = drawagain(head, at, cols);
            continue;
        }
        rawout(seq_markererase);
        top = 0;
        at = end;
        if (key == key_esc)
            rows = 0; // the rest at once
    }
}
