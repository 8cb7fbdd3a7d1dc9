// Counting the screen rows of a text, forward and from its end.
#include "console/rows.h"

#include <vector>

namespace {

// The length of the escape sequence at text[at] (an ESC): a control sequence ESC [ ... and
// its final byte, or ESC and one byte.
std::size_t seqlen(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '[') {
        for (++i; i < text.size(); ++i) {
            auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x40 && b <= 0x7E)
                return i + 1 - at;
        }
        return text.size() - at;
    }
    return i < text.size() ? 2 : 1;
}

// Walks one line of `text` (no line end in it): its columns, as the terminal moves along it,
// with `rowstart(at)` called where each of its rows starts (a character that finds the row
// before full); returns the column reached.
template <class F> int walkline(std::string_view line, int cols, bool utf8, F rowstart) {
    int col = 0;
    int rows = 1;
    rowstart(std::size_t{0});
    for (std::size_t i = 0; i < line.size();) {
        char ch = line[i];
        auto b = static_cast<unsigned char>(ch);
        if (ch == '\x1b') {
            i += seqlen(line, i);
            continue;
        }
        int to = col;
        if (ch == '\r')
            to = 0;
        else if (ch == '\t')
            to = (col / 8 + 1) * 8;
        else if (!utf8 || b < 0x80 || b > 0xBF) // a UTF-8 character's lead byte
            to = col + 1;
        if (cols > 0 && to > col && col >= rows * cols) {
            ++rows;
            rowstart(i);
        }
        col = to;
        ++i;
    }
    return col;
}

// The rows of one line that reaches column `col`.
int rowsof(int col, int cols) {
    return cols > 0 && col > cols ? (col + cols - 1) / cols : 1;
}

} // namespace

int textrows(std::string_view text, int cols, bool utf8) {
    int rows = 0;
    for (std::size_t at = 0;;) {
        std::size_t nl = text.find('\n', at);
        std::string_view line = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
        rows += rowsof(walkline(line, cols, utf8, [](std::size_t) {}), cols);
        if (nl == std::string_view::npos)
            return rows;
        at = nl + 1;
    }
}

std::size_t tailstart(std::string_view text, int rows, int cols, bool utf8) {
    if (rows <= 0)
        return 0;
    // Lines from the last one back, until they fill the rows.
    std::size_t end = text.size();
    int need = rows;
    for (;;) {
        std::size_t nl = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
        std::string_view line = text.substr(start, end - start);
        std::vector<std::size_t> rowat; // where each of its rows starts
        walkline(line, cols, utf8, [&](std::size_t at) { rowat.push_back(at); });
        int total = static_cast<int>(rowat.size());
        if (total >= need)
            return start + rowat[static_cast<std::size_t>(total - need)];
        need -= total;
        if (start == 0)
            return 0;
        end = start - 1;
    }
}

int textcols(std::string_view line, bool utf8) {
    return walkline(line, 0, utf8, [](std::size_t) {});
}
