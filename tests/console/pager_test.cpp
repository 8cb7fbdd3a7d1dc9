// The pager's pure part: the rows a text takes, where a part stops, where a part starts again
// in the text broken at another width, and the marker line.
#include <gtest/gtest.h>

#include <string>

#include "console/pager.h"
#include "text/codepage.h"

namespace {

// `n` one-row lines "l1", "l2", ..., the last without a line end.
std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += 'l';
        s += std::to_string(i);
        s += i < n ? "\n" : "";
    }
    return s;
}

// Where line `k` (1-based) of `text` starts.
std::size_t linestart(const std::string& text, int k) {
    std::size_t at = 0;
    for (int i = 1; i < k; ++i)
        at = text.find('\n', at) + 1;
    return at;
}

} // namespace

TEST(Pager, CountsTheRowsATextTakes) {
    struct {
        std::string text;
        int cols;
        bool utf8;
        int rows;
    } cases[] = {
        {"", 80, false, 1},
        {"abc", 80, false, 1},
        {"a\n", 80, false, 2},
        {"a\nb\nc", 0, false, 3},
        {std::string(80, 'x'), 80, false, 1}, // the last column filled: no row more
        {std::string(81, 'x'), 80, false, 2},
        {std::string(200, 'x'), 0, false, 1}, // width unknown: a row a line
        {"\t\t\tx", 24, false, 2},            // tab stops every 8: x in column 24
        {"ab\rabc", 3, false, 1},             // a carriage return goes back to column 0
        {"яяя", 3, true, 1},                  // three UTF-8 characters of two bytes
        {"яяя", 3, false, 2},                 // six one-byte characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(textrows(c.text, c.cols, c.utf8), c.rows) << c.text << " at " << c.cols;
}

TEST(Pager, StopsWhereTheScreenIsFull) {
    std::string wrapping = "a\n" + std::string(100, 'w') + "\nb\nc\nd"; // the long line: 3 rows
    std::string towering = std::string(300, 'w') + "\nb\nc";            // 8 rows at 40
    struct {
        const char* why;
        std::string text;
        int from; // line number
        int rows, top, after;
        int endsbefore; // line number the part ends before; 0: the whole rest
    } cases[] = {
        {"height unknown", lines(100), 1, 0, 0, 0, 0},
        {"fits", lines(24), 1, 24, 0, 0, 0},
        {"fits with what follows", lines(21), 1, 24, 0, 3, 0},
        {"one row too many", lines(25), 1, 24, 0, 0, 24},
        {"rows above", lines(30), 1, 24, 2, 3, 22},
        {"a later part", lines(60), 22, 24, 0, 3, 45},
        {"the last part fits", lines(60), 45, 24, 0, 3, 0},
        {"the last line goes with the final part", lines(22), 1, 24, 0, 3, 22},
        {"a wrapped line counts its rows", wrapping, 1, 4, 0, 0, 2},
        {"a wrapped line that fits", wrapping, 1, 5, 0, 0, 3},
        {"a line taller than the screen goes alone", towering, 1, 5, 0, 0, 2},
        {"one line at least", lines(30), 1, 24, 30, 0, 2},
        {"one line left goes whole", lines(30), 30, 1, 0, 3, 0},
    };
    for (const auto& c : cases) {
        std::size_t from = linestart(c.text, c.from);
        std::size_t want = c.endsbefore ? linestart(c.text, c.endsbefore) : c.text.size();
        EXPECT_EQ(pageend(c.text, from, c.rows, 40, c.top, c.after), want) << c.why;
    }
}

TEST(Pager, FindsThePlaceAgainInTheTextBrokenAnew) {
    struct {
        std::string was;
        std::size_t at;
        std::string now;
        std::size_t place;
    } cases[] = {
        {"a b\nc d\ne f", 4, "a b\nc d\ne f", 4},       // the same text: the same place
        {"a b\nc d\ne f", 4, "a\nb\nc\nd\ne\nf", 4},    // narrower: the line of "c"
        {"a b\nc d\ne f", 8, "a b c d\ne f", 8},        // wider: "e" starts its line
        {"a\nb\nc\nd", 4, "a b c d", 0},                // "c" now in the first line
        {" a b\n c d\n ", 10, " a\n b\n c\n d\n ", 12}, // no word after it: the last line
        {"\n\nword", 1, "\nword", 1},                   // empty lines before: the word's
        {"x y z", 0, "x\ny\nz", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameplace(c.was, c.at, c.now), c.place) << c.was << " @" << c.at;
}

TEST(Pager, TheMarkerFitsItsLine) {
    std::string whole = pagemarker(0);
    EXPECT_EQ(whole, " дальше: любая клавиша, до конца: Esc"_w);
    EXPECT_EQ(pagemarker(80), whole);
    EXPECT_EQ(pagemarker(38), whole); // 37 characters: the last column stays free
    EXPECT_EQ(pagemarker(20), whole.substr(0, 19));
}
