// The list selector: its items, the window of them that fits the terminal, and the keys.
#include "console/slist.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/marks.h"
#include "console/rows.h"
#include "console/sequences.h"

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

// Appends an item's line; `lit` shows the marked one in reverse video. Gives where the cursor
// goes for the marked item: its first letter, after its marks and blanks.
std::size_t putitem(std::string& s, const sitem& it, bool marked, bool lit = false) {
    s += "\n\t\t";
    if (!marked) {
        s += "  ";
        s += it.label;
        return 0;
    }
    s += "<<";
    std::size_t blanks = std::min(it.label.find_first_not_of(' '), it.label.size());
    std::size_t at = s.size() + blanks + (lit ? seq_reverse.size() : 0);
    s += lit ? reversed(it.label) : std::string(it.label);
    s += ">>";
    return at;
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

// What the screen with item `current` marked shows: the window of the list, and which of the
// lines around it stand there. On a terminal too low for them all the help text goes first,
// then the empty line, then the title, so that the marked item is always on the screen.
struct layout {
    window w;
    bool title = true;
    bool gap = true; // the empty line under the title
    bool help = false;
};

// The layout of `list` with item `current` marked: all of it when it fits `rows` (0: unknown).
layout layoutof(std::string_view title, const std::vector<sitem>& list, int current, int rows,
                int cols) {
    int n = static_cast<int>(list.size());
    const sitem& mark = list[static_cast<std::size_t>(current)];
    layout l;
    l.help = mark.hashelp;
    // Rows the screen needs besides the items: the title, the empty line, the help block.
    std::string helpline(" ");
    helpline += mark.help;
    int titlerows = textrows(title, cols);
    int helprows = mark.hashelp ? 2 + textrows(helpline, cols) : 0;
    int fixed = titlerows + 1 + helprows;
    // The rows of each item's line, which a long label on a narrow terminal wraps.
    std::vector<int> tall(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string line;
        putitem(line, list[static_cast<std::size_t>(i)], i == current);
        tall[static_cast<std::size_t>(i)] = textrows(std::string_view(line).substr(1), cols);
    }
    int total = std::accumulate(tall.begin(), tall.end(), 0);
    l.w = window{0, n, false, false};
    if (rows <= 0 || fixed + total <= rows)
        return l;
    int marked = tall[static_cast<std::size_t>(current)];
    if (rows - fixed < marked && l.help) {
        l.help = false;
        fixed -= helprows;
    }
    if (rows - fixed < marked) {
        l.gap = false;
        fixed -= 1;
    }
    if (rows - fixed < marked) {
        l.title = false;
        fixed -= titlerows;
    }
    if (fixed + total > rows)
        l.w = choosewindow(tall, current, std::max(rows - fixed, 1));
    return l;
}

} // namespace

int slistcount(std::string_view items) {
    return static_cast<int>(std::count(items.begin(), items.end(), ';'));
}

markedscreen slistdraw(std::string_view title, std::string_view items, int current, int rows,
                       int cols, bool lit) {
    std::vector<sitem> list = itemsof(items);
    int n = static_cast<int>(list.size());
    markedscreen m;
    std::string& s = m.text;
    if (n == 0)
        return markedscreen{std::string(title) + "\n", 0};
    current = std::clamp(current, 0, n - 1);
    const sitem& mark = list[static_cast<std::size_t>(current)];
    layout l = layoutof(title, list, current, rows, cols);
    // Each line but the first starts with its line end.
    if (l.title)
        s += title;
    if (l.gap)
        s += "\n";
    std::size_t first = s.size(); // the line of the first item starts without its line end
    if (l.w.above)
        s += hidden;
    for (int i = l.w.first; i < l.w.first + l.w.count; ++i) {
        std::size_t at = putitem(s, list[static_cast<std::size_t>(i)], i == current, lit);
        if (i == current)
            m.mark = at;
    }
    if (l.w.below)
        s += hidden;
    if (!l.title && !l.gap) { // nothing above the items: no line end before them
        s.erase(first, 1);
        m.mark -= 1;
    }
    if (l.help) {
        s += "\n\n\n ";
        s += mark.help;
    }
    return m;
}

std::string slistscreen(std::string_view title, std::string_view items, int current, int rows,
                        int cols) {
    return slistdraw(title, items, current, rows, cols, false).text;
}

int slistpage(std::string_view title, std::string_view items, int current, int rows, int cols) {
    std::vector<sitem> list = itemsof(items);
    if (list.empty())
        return 0;
    int n = static_cast<int>(list.size());
    return layoutof(title, list, std::clamp(current, 0, n - 1), rows, cols).w.count;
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

namespace {

// A Windows-1251 letter in its small form.
unsigned char small(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF))
        return static_cast<unsigned char>(b + 0x20);
    return b == 0xA8 ? 0xB8 : b; // Ё
}

// True when `label`, its leading blanks left out, starts with `typed`, case ignored.
bool startswith(std::string_view label, std::string_view typed) {
    label.remove_prefix(std::min(label.find_first_not_of(' '), label.size()));
    if (label.size() < typed.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (small(static_cast<unsigned char>(label[i])) !=
            small(static_cast<unsigned char>(typed[i])))
            return false;
    return true;
}

// Within a second of the letter before, a letter goes on the same word.
constexpr long long typedms = 1000;

long long nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool jumpletter(int key) {
    if (key == 'H' || key == 'K' || key == 'M' || key == 'P')
        return false;
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
           (key >= 0xC0 && key <= 0xFF) || key == 0xA8 || key == 0xB8;
}

int slistjump(std::string_view items, int current, int key, long long now, typeahead& t) {
    std::vector<sitem> list = itemsof(items);
    int n = static_cast<int>(list.size());
    if (n == 0 || !jumpletter(key))
        return current;
    if (t.typed.empty() || now - t.at > typedms)
        t.typed.clear();
    t.at = now;
    t.typed += static_cast<char>(key);
    // The same letter again goes on to the next item that starts with it.
    std::string_view typed = t.typed;
    bool again = typed.find_first_not_of(typed[0]) == std::string_view::npos && typed.size() > 1;
    auto find = [&](std::string_view what, int from) {
        for (int k = 0; k < n; ++k) {
            int i = (from + k) % n;
            if (startswith(list[static_cast<std::size_t>(i)].label, what))
                return i;
        }
        return -1;
    };
    int at = find(typed, typed.size() == 1 ? current + 1 : current);
    if (at < 0 && again)
        at = find(typed.substr(0, 1), current + 1);
    return at < 0 ? current : at;
}

int slist(std::string_view title, std::string_view items, bool esc, bool jump) {
    int n = slistcount(items);
    int current = 0;
    bool prefixed = false; // the last code was the first of a two-code key
    bool lit = conscreen();
    typeahead typed;
    for (;;) {
        termsize w = windowsize();
        int rows = w.rows, cols = w.cols;
        clrscr();
        markedscreen m = slistdraw(title, items, current, rows, cols, lit);
        seqout(m.text);
        // The cursor goes on the marked item unless the screen is taller than the window.
        bool placed = lit && n > 0 && (rows <= 0 || textrows(m.text, cols) <= rows);
        if (placed)
            moveout(cursorto(m.text, m.mark, cols));
        int key = getkey(true);
        if (key == key_redraw)
            continue;
        bool leave = esc && key == key_esc && keyboard();
        if (key == key_enter || leave) {
            if (placed)
                moveout(cursorback(m.text, m.mark, cols));
            return leave ? 0 : current + 1;
        }
        int page = prefixed ? slistpage(title, items, current, rows, cols) : 0;
        int was = current;
        current = slistmove(current, n, key, prefixed, page);
        if (jump && keyboard() && !prefixed && current == was && !keyfollows())
            current = slistjump(items, current, key, nowms(), typed);
        // A typed "а" has the prefix's code too, but no second code follows it; nor does a
        // letter's.
        prefixed = (key == key_prefix || key == key_fprefix) && keyfollows();
    }
}
