// The list selector: its items, the window of them that fits the terminal, and the keys.
#include "console/slist.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/pager.h"

namespace {

// One item of an items text: the label up to its first ":", and the help text after it.
struct sitem {
    std::string_view label;
    std::string_view help;
    bool hashelp = false;
};

// The items of an items text, in order; what follows the last ";" is no item.
std::vector<sitem> itemsof(std::string_view items) {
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

// The items shown: `count` of them from `first`, with a marker line for those hidden above
// and below.
struct window {
    int first = 0;
    int count = 0;
    bool above = false;
    bool below = false;
};

// The window of items that fits `room` rows and holds the mark, as wide as the height allows
// with its markers; `tall` gives the rows of each item.
window choosewindow(const std::vector<int>& tall, int current, int room) {
    int n = static_cast<int>(tall.size());
    auto span = [&](int from, int count) {
        int r = 0;
        for (int i = from; i < from + count; ++i)
            r += tall[static_cast<std::size_t>(i)];
        return r;
    };
    window w;
    // Centred on the mark, narrowed until it and its markers fit.
    for (w.count = std::min(room, n);; --w.count) {
        w.first = std::clamp(current - (w.count - 1) / 2, 0, n - w.count);
        w.above = w.first > 0;
        w.below = w.first + w.count < n;
        if (span(w.first, w.count) + w.above + w.below <= room || w.count == 1)
            break;
    }
    // A terminal too low for the markers still shows the mark.
    int used = span(w.first, w.count);
    if (used + w.above + w.below > room) {
        w.above = w.above && used < room;
        w.below = w.below && used + w.above < room;
    }
    // A marker standing for one one-row item alone gives its row to that item.
    if (w.above && w.first == 1 && tall[0] == 1) {
        w.above = false;
        w.first = 0;
        ++w.count;
    }
    if (w.below && w.first + w.count == n - 1 && tall[static_cast<std::size_t>(n - 1)] == 1) {
        w.below = false;
        ++w.count;
    }
    return w;
}

// The window of `list` that the screen with item `current` marked shows: all of it when it
// fits `rows` (0: unknown).
window windowof(std::string_view title, const std::vector<sitem>& list, int current, int rows,
                int cols) {
    int n = static_cast<int>(list.size());
    const sitem& mark = list[static_cast<std::size_t>(current)];
    // Rows the screen needs besides the items: the title, the empty line, the help block.
    std::string helpline(" ");
    helpline += mark.help;
    int fixed = textrows(title, cols) + 1 + (mark.hashelp ? 2 + textrows(helpline, cols) : 0);
    // The rows of each item's line, which a long label on a narrow terminal wraps.
    std::vector<int> tall(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string line;
        putitem(line, list[static_cast<std::size_t>(i)], i == current);
        tall[static_cast<std::size_t>(i)] = textrows(std::string_view(line).substr(1), cols);
    }
    int total = std::accumulate(tall.begin(), tall.end(), 0);
    if (rows > 0 && fixed + total > rows)
        return choosewindow(tall, current, std::max(rows - fixed, 1));
    return window{0, n, false, false};
}

} // namespace

int slistcount(std::string_view items) {
    return static_cast<int>(std::count(items.begin(), items.end(), ';'));
}

std::string slistscreen(std::string_view title, std::string_view items, int current, int rows,
                        int cols) {
    std::vector<sitem> list = itemsof(items);
    int n = static_cast<int>(list.size());
    std::string s(title);
    s += "\n";
    if (n == 0)
        return s;
    current = std::clamp(current, 0, n - 1);
    const sitem& mark = list[static_cast<std::size_t>(current)];
    window w = windowof(title, list, current, rows, cols);
    if (w.above)
        s += hidden;
    for (int i = w.first; i < w.first + w.count; ++i)
        putitem(s, list[static_cast<std::size_t>(i)], i == current);
    if (w.below)
        s += hidden;
    if (mark.hashelp) {
        s += "\n\n\n ";
        s += mark.help;
    }
    return s;
}

int slistpage(std::string_view title, std::string_view items, int current, int rows, int cols) {
    std::vector<sitem> list = itemsof(items);
    if (list.empty())
        return 0;
    int n = static_cast<int>(list.size());
    return windowof(title, list, std::clamp(current, 0, n - 1), rows, cols).count;
}

int slistmove(int current, int n, int key, bool prefixed, int page) {
    if (n <= 0)
        return current;
    if (key == key_right || key == key_down)
        return (current + 1) % n;
    if (key == key_up || key == key_left)
        return (current + n - 1) % n;
    // A letter of the same code (G, O, I, Q) is no jump key: only the key's second code is.
    if (!prefixed)
        return current;
    switch (key) {
    case key_home:
        return 0;
    case key_end:
        return n - 1;
    case key_pgdn:
        return std::min(current + page, n - 1);
    case key_pgup:
        return std::max(current - page, 0);
    default:
        return current;
    }
}

int slist(std::string_view title, std::string_view items, bool esc) {
    int n = slistcount(items);
    int current = 0;
    bool prefixed = false; // the last code was the first of a two-code key
    for (;;) {
        termsize w = windowsize();
        int rows = w.rows, cols = w.cols;
        clrscr();
        cyrout(slistscreen(title, items, current, rows, cols));
        int key = getkey(true);
        if (key == key_enter)
            return current + 1;
        if (key == key_redraw)
            continue;
        if (esc && key == key_esc && keyboard())
            return 0;
        int page = prefixed ? slistpage(title, items, current, rows, cols) : 0;
        current = slistmove(current, n, key, prefixed, page);
        // A typed "а" has the prefix's code too, but no second code follows it.
        prefixed = key == key_prefix && keyfollows();
    }
}
