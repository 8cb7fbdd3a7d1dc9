// The pager on the console: its parts written, the keys read at each stop, a resize.
#include "console/console.h"
#include "console/keys.h"
#include "console/pager.h"
#include "console/sequences.h"

namespace {

// Text written at once (the rest after Esc, a text on a pipe) goes to the terminal in pieces of
// about this size, so that the output never holds more.
constexpr std::size_t sendevery = 65536;

} // namespace

bool pageout(const piecereader& read, int after, std::string_view trail, bool* wrote) {
    // Text is broken at the width of the terminal it reaches: none where standard output is
    // no terminal; it is paged only where keys come from a terminal too.
    termsize w = windowsize();
    int cols = w.output ? w.cols : 0;
    int rows = keyboard() && cols > 0 ? w.rows : 0;
    std::string head(screencopy()); // what stands above the first part, for its redraw
    bool utf8 = concoding() == coding::utf8;
    auto view = [&] {
        return pageview{rows, cols, textrows(head, cols, utf8) - 1,
                        after + textrows(trail, cols) - 1};
    };
    bool any = false;
    std::size_t held = 0; // bytes written since the last send
    pagesink out;
    out.text = [&](std::string_view s) {
        cyrout(s);
        any = true;
        held += s.size();
        if (held >= sendevery) {
            flushout();
            held = 0;
        }
    };
    out.erase = [] { rawout(seq_markererase); };
    out.clear = [&](bool withhead) {
        clrscr();
        if (withhead)
            rawout(head);
    };
    pager p;
    p.read = read;
    pagestart(p, view(), out);
    while (!p.done) {
        int second = -1;
        int key = newkey(true, &second);
        if (key == key_redraw) {
            w = windowsize();
            cols = w.output ? w.cols : 0;
            rows = cols > 0 ? w.rows : 0;
            pageresize(p, view(), out);
        } else {
            pagestep(p, pagekeyof(key, second), out);
        }
    }
    if (wrote)
        *wrote = any;
    if (p.failed)
        return false;
    cyrout(trail);
    return true;
}
