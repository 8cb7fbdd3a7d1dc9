// The reverse video of a marked item and the cursor's way to it and back.
#include "console/marks.h"

#include <algorithm>
#include <climits>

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

// The moves go up and sideways from where the screen ends, with no carriage return among them:
// a console that draws its own copy of the screen (Wine's) takes them so.
std::string cursorto(std::string_view screen, std::size_t at, int cols) {
    place p = placeof(screen, at, cols);
    std::string s = p.up > 0 ? seq_up(p.up) : std::string();
    int from = std::min(endcol(screen, cols), cols > 0 ? cols - 1 : INT_MAX);
    if (p.col < from)
        s += seq_left(from - p.col);
    else if (p.col > from)
        s += seq_right(p.col - from);
    return s;
}

std::string cursorback(std::string_view screen, std::size_t at, int cols) {
    place p = placeof(screen, at, cols);
    int col = endcol(screen, cols);
    if (p.up == 0)
        return col > p.col ? seq_right(col - p.col) : col < p.col ? seq_left(p.col - col) : "";
    // A line end for each row down, and the columns from the first.
    std::string s(static_cast<std::size_t>(p.up), '\n');
    s += '\r';
    if (col > 0)
        s += seq_right(col);
    return s;
}
