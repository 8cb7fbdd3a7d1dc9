// The reverse video of a marked item and the cursor's way to it and back.
#include "console/marks.h"

#include "console/rows.h"
#include "console/sequences.h"

namespace {

// Where `at` stands on the screen: rows above the last one, and its column.
struct place {
    int up = 0;
    int col = 0;
};

// The place of byte `at` of `screen`, and of the screen's end.
place placeof(std::string_view screen, std::size_t at, int cols) {
    std::size_t nl = at == 0 ? std::string_view::npos : screen.rfind('\n', at - 1);
    std::size_t line = nl == std::string_view::npos ? 0 : nl + 1;
    int col = textcols(screen.substr(line, at - line));
    int row = cols > 0 ? col / cols : 0; // the row of its line it stands on
    place p;
    p.up = textrows(screen.substr(line), cols) - 1 - row;
    p.col = cols > 0 ? col % cols : col;
    return p;
}

// The column the screen's end stands in.
int endcol(std::string_view screen, int cols) {
    std::size_t nl = screen.rfind('\n');
    int col = textcols(screen.substr(nl == std::string_view::npos ? 0 : nl + 1));
    return cols > 0 && col > cols ? (col - 1) % cols + 1 : col;
}

} // namespace

std::string reversed(std::string_view text) {
    std::string s(seq_reverse);
    s += text;
    s += seq_plain;
    return s;
}

std::string cursorto(std::string_view screen, std::size_t at, int cols) {
    place p = placeof(screen, at, cols);
    std::string s = p.up > 0 ? seq_up(p.up) : std::string();
    s += '\r';
    if (p.col > 0)
        s += seq_right(p.col);
    return s;
}

std::string cursorback(std::string_view screen, std::size_t at, int cols) {
    place p = placeof(screen, at, cols);
    std::string s(static_cast<std::size_t>(p.up), '\n'); // each to the first column below
    if (p.up == 0)
        s += '\r';
    int col = endcol(screen, cols);
    if (col > 0)
        s += seq_right(col);
    return s;
}
