// The tests' terminal: UTF-8 text and the program's sequences on a grid of cells.
#include "common/vt.h"

#include <algorithm>

namespace {

// The code point at the head of `s` and its length; U+FFFD for a malformed byte.
char32_t decode(std::string_view s, std::size_t& used) {
    // `s` must not be empty. The lead byte gives the length; a continuation byte (0x80 to 0xBF)
    // cannot lead, so it gets 0 and is refused below.
    unsigned char b = static_cast<unsigned char>(s[0]);
    int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || static_cast<std::size_t>(len) > s.size()) {
        used = 1;
        return 0xFFFD;
    }
    // The shift leaves just the payload bits of the lead byte: for "ж", D0 B6, 0xD0 & 0x1F is
    // 0x10, and with 0x36 from the second byte the result is 0x436.
    char32_t cp = static_cast<char32_t>(len == 1 ? b : b & (0x7F >> len));
    for (int k = 1; k < len; ++k) {
        unsigned char c = static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            // One byte is used up, not `len`, so that a good character standing right after a
            // broken lead byte is still decoded.
            used = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
    }
    used = static_cast<std::size_t>(len);
    return cp;
}

} // namespace

// `altgrid_` is copied from `main_`, which works because the class declares `main_` before it.
vt::vt(int rows, int cols, colsof width)
    : rows_(rows), cols_(cols), width_(std::move(width)),
      main_(static_cast<std::size_t>(rows), std::vector<cell>(static_cast<std::size_t>(cols))),
      altgrid_(main_) {}

void vt::resize(int rows, int cols) {
    // Both grids change, the hidden one too, since `screen()` may switch to it later and is
    // indexed by the same `rows_` and `cols_`.
    for (grid* g : {&main_, &altgrid_}) {
        g->resize(static_cast<std::size_t>(rows),
                  std::vector<cell>(static_cast<std::size_t>(cols)));
        for (auto& r : *g)
            r.resize(static_cast<std::size_t>(cols));
    }
    rows_ = rows;
    cols_ = cols;
    row_ = std::min(row_, rows - 1);
    col_ = std::min(col_, cols - 1);
    pending_ = false;
}

void vt::blank(int row, int col) {
    auto& r = screen()[static_cast<std::size_t>(row)];
    auto at = [&](int c) -> cell& { return r[static_cast<std::size_t>(c)]; };
    // Empty text marks the right half of a wide character, whose left half is then in the column
    // before. The bound on the other branch matters after a resize that cut the right half off.
    if (at(col).text.empty() && col > 0)
        at(col - 1) = cell{};
    else if (at(col).cols == 2 && col + 1 < cols_)
        at(col + 1) = cell{};
    at(col) = cell{};
}

void vt::linefeed() {
    col_ = 0;
    pending_ = false;
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // On the bottom row the grid scrolls instead: the top row is lost and `row_` stays.
    grid& g = screen();
    g.erase(g.begin());
    g.emplace_back(static_cast<std::size_t>(cols_));
}

void vt::put(char32_t cp, std::string_view bytes) {
    int w = width_(cp);
    if (w < 0)
        return;
    if (w == 0) { // on the character before the cursor
        // With a wrap pending the cursor still stands on the character just written, so the mark
        // belongs at `col_` itself: in 80 columns, the 80th character leaves `col_` at 79, not 80.
        int c = pending_ ? col_ : col_ - 1;
        if (c < 0)
            return;
        auto& r = screen()[static_cast<std::size_t>(row_)];
        if (r[static_cast<std::size_t>(c)].text.empty() && c > 0)
            --c;
        r[static_cast<std::size_t>(c)].text += bytes;
        return;
    }
    if (pending_ || col_ + w > cols_)
        linefeed();
    // Every column about to be covered is blanked first, or overwriting one half of a wide
    // character would leave its other half behind.
    blank(row_, col_);
    if (w == 2 && col_ + 1 < cols_)
        blank(row_, col_ + 1);
    auto& r = screen()[static_cast<std::size_t>(row_)];
    r[static_cast<std::size_t>(col_)] = cell{std::string(bytes), w};
    if (w == 2 && col_ + 1 < cols_)
        r[static_cast<std::size_t>(col_ + 1)] = cell{"", 0};
    col_ += w;
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        pending_ = true;
    }
}

void vt::csi(std::string_view params, char final) {
    bool priv = params.starts_with('?');
    if (priv)
        params.remove_prefix(1);
    std::vector<int> n;
    std::size_t at = 0;
    // The `<=` lets an empty piece count as a parameter: "" gives {-1} and "5;" gives {5, -1},
    // where -1 means not given.
    while (at <= params.size()) {
        std::size_t semi = std::min(params.find(';', at), params.size());
        std::string_view p = params.substr(at, semi - at);
        n.push_back(p.empty() ? -1 : std::stoi(std::string(p)));
        at = semi + 1;
    }
    // A parameter of 0 counts as missing here, so ESC [ 0 A still moves up one row.
    auto arg = [&](std::size_t i, int dflt) { return i < n.size() && n[i] > 0 ? n[i] : dflt; };
    if (priv) {
        if (arg(0, 0) == 1049 && (final == 'h' || final == 'l')) {
            // The alternate grid starts blank at each entry; `main_` is left alone, so leaving
            // shows it as it was.
            alt_ = final == 'h';
            if (alt_)
                altgrid_.assign(static_cast<std::size_t>(rows_),
                                std::vector<cell>(static_cast<std::size_t>(cols_)));
        }
        return;
    }
    // Colours must return before `pending_` is cleared: a colour change at the margin does not
    // cancel the held wrap, while the sequences below do.
    if (final == 'm')
        return;
    pending_ = false;
    switch (final) {
    case 'A':
        row_ = std::max(row_ - arg(0, 1), 0);
        break;
    case 'B':
        row_ = std::min(row_ + arg(0, 1), rows_ - 1);
        break;
    case 'C':
        col_ = std::min(col_ + arg(0, 1), cols_ - 1);
        break;
    case 'D':
        col_ = std::max(col_ - arg(0, 1), 0);
        break;
    case 'H':
        // Positions count from 1: ESC [ 5;10 H puts the cursor at `row_` 4, `col_` 9, and larger
        // numbers stop at the last row and column.
        row_ = std::min(arg(0, 1), rows_) - 1;
        col_ = std::min(arg(1, 1), cols_) - 1;
        break;
    case 'J': {
        // `arg` would not do here, as it turns a given 0 into the default; 0 or nothing erases
        // from the cursor to the end of the screen.
        int how = n.empty() || n[0] < 0 ? 0 : n[0];
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                if (how != 0 || r > row_ || (r == row_ && c >= col_))
                    blank(r, c);
        break;
    }
    case 'K':
        for (int c = n.empty() || n[0] <= 0 ? col_ : 0; c < cols_; ++c)
            blank(row_, c);
        break;
    default:
        break;
    }
}

void vt::feed(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char b = s[i];
        if (b == '\x1b') {
            if (i + 1 < s.size() && s[i + 1] == '[') {
                // Parameters run up to the first byte from 0x40 to 0x7E, the final one. Nothing of
                // an unfinished sequence is kept for the next call, so each must arrive whole.
                std::size_t e = i + 2;
                while (e < s.size() && (s[e] < 0x40 || s[e] > 0x7E))
                    ++e;
                if (e < s.size())
                    csi(s.substr(i + 2, e - i - 2), s[e]);
                i = e + 1;
            } else {
                i += 2;
            }
            continue;
        }
        ++i;
        if (b == '\r') {
            col_ = 0;
            pending_ = false;
        } else if (b == '\n') {
            linefeed();
        } else if (b == '\b') {
            pending_ = false;
            col_ = std::max(col_ - 1, 0);
        } else if (b == '\t') {
            pending_ = false;
            // Stops are 8 columns apart: from column 3 to 8, from 8 to 16, but never past the last
            // column.
            col_ = std::min((col_ / 8 + 1) * 8, cols_ - 1);
        } else if (static_cast<unsigned char>(b) >= 0x20 && b != 0x7F) {
            std::size_t used = 0;
            char32_t cp = decode(s.substr(i - 1), used);
            put(cp, s.substr(i - 1, used));
            // `i` is already past the first byte, hence one less than `used`.
            i += used - 1;
        }
    }
}

std::vector<std::string> vt::rows() const {
    std::vector<std::string> out;
    for (const auto& r : screen()) {
        std::string line;
        for (const cell& c : r)
            line += c.text;
        // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out.push_back(line);
    }
    return out;
}

std::string vt::text() const {
    std::vector<std::string> r = rows();
    // Only empty rows at the bottom go; those between texts stay, so line numbers still match the
    // screen's rows.
    while (!r.empty() && r.back().empty())
        r.pop_back();
    std::string out;
    for (std::size_t i = 0; i < r.size(); ++i)
        out += (i ? "\n" : "") + r[i];
    return out;
}
