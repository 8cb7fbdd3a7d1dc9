#include "console/slist.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/keys.h"

namespace {

// One item of an items text: the label up to its first ":", and the help text after it.
struct sitem {
    std::string_view label;
    std::string_view help;
    bool hashelp = false;
};

// The items of an items text, in order; what follows the last ";" is no item.
std::vector<sitem> sparse(std::string_view items) {
    std::vector<sitem> out;
    std::size_t start = 0;
    for (std::size_t end = items.find(';'); end != std::string_view::npos;
         end = items.find(';', start)) {
        std::string_view whole = items.substr(start, end - start);
        sitem it;
        std::size_t colon = whole.find(':');
        if (colon == std::string_view::npos) {
            it.label = whole;
        } else {
            it.label = whole.substr(0, colon);
            it.help = whole.substr(colon + 1);
            it.hashelp = true;
        }
        out.push_back(it);
        start = end + 1;
    }
    return out;
}

// The screen rows a text takes: one per line end and, when the width is known, one more each
// time a line runs past it (tabs every 8 columns, one column a character).
int lines(std::string_view text, int cols) {
    int rows = 0;
    int col = 0;
    auto endline = [&] { rows += cols > 0 && col > cols ? (col + cols - 1) / cols : 1; };
    for (char ch : text) {
        if (ch == '\n') {
            endline();
            col = 0;
        } else {
            col = ch == '\t' ? (col / 8 + 1) * 8 : col + 1;
        }
    }
    endline();
    return rows;
}

void putitem(std::string& s, const sitem& it, bool marked) {
    s += "\n\t\t";
    if (marked) {
        s += "<<";
        s += it.label;
        s += ">>";
    } else {
        s += "  ";
        s += it.label;
    }
}

// Stands for the items hidden above or below the window.
constexpr std::string_view hidden = "\n\t\t  ...";

} // namespace

int slistcount(std::string_view items) {
    return static_cast<int>(std::count(items.begin(), items.end(), ';'));
}

std::string slistscreen(std::string_view title, std::string_view items, int current, int rows,
                        int cols) {
    std::vector<sitem> list = sparse(items);
    int n = static_cast<int>(list.size());
    std::string s(title);
    s += "\n";
    if (n == 0)
        return s;
    current = std::clamp(current, 0, n - 1);
    const sitem& mark = list[static_cast<std::size_t>(current)];

    // Rows the screen needs besides the items: the title, the empty line, the help block.
    std::string helpline(" ");
    helpline += mark.help;
    int fixed = lines(title, cols) + 1 + (mark.hashelp ? 2 + lines(helpline, cols) : 0);
    // The rows of each item's line, which a long label on a narrow terminal wraps.
    std::vector<int> tall(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string line;
        putitem(line, list[static_cast<std::size_t>(i)], i == current);
        tall[static_cast<std::size_t>(i)] = lines(std::string_view(line).substr(1), cols);
    }
    auto span = [&](int from, int count) {
        int r = 0;
        for (int i = from; i < from + count; ++i)
            r += tall[static_cast<std::size_t>(i)];
        return r;
    };
    int first = 0, count = n;
    bool above = false, below = false;
    if (rows > 0 && fixed + span(0, n) > rows) {
        // A window centred on the mark, as wide as the height allows with its markers.
        int room = std::max(rows - fixed, 1);
        for (count = std::min(room, n);; --count) {
            first = std::clamp(current - (count - 1) / 2, 0, n - count);
            above = first > 0;
            below = first + count < n;
            if (span(first, count) + above + below <= room || count == 1)
                break;
        }
        // A terminal too low for the markers still shows the mark.
        int used = span(first, count);
        if (used + above + below > room) {
            above = above && used < room;
            below = below && used + above < room;
        }
        // A marker standing for one one-row item alone gives its row to that item.
        if (above && first == 1 && tall[0] == 1) {
            above = false;
            first = 0;
            ++count;
        }
        if (below && first + count == n - 1 && tall[static_cast<std::size_t>(n - 1)] == 1) {
            below = false;
            ++count;
        }
    }
    if (above)
        s += hidden;
    for (int i = first; i < first + count; ++i)
        putitem(s, list[static_cast<std::size_t>(i)], i == current);
    if (below)
        s += hidden;
    if (mark.hashelp) {
        s += "\n\n\n ";
        s += mark.help;
    }
    return s;
}

int slist(std::string_view title, std::string_view items) {
    int n = slistcount(items);
    int current = 0;
    for (;;) {
        clrscr();
        cyrout(slistscreen(title, items, current, conrows(), concols()));
        int key = getkey(true);
        if (key == key_enter)
            return current + 1;
        if (n == 0)
            continue;
        if (key == key_right || key == key_down)
            current = (current + 1) % n;
        else if (key == key_up || key == key_left)
            current = (current + n - 1) % n;
    }
}
