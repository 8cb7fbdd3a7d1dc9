// The pager's pure part: the rows a text takes, where a part stops, the part before it, the
// keys, the marker line, and a text far longer than anything the pager may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {"\x1b[7mabc\x1b[0m", 3, false, 1},   // an escape sequence takes no column
        {"\r\x1b[Kab", 2, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textrows(c.text, c.cols, c.utf8), c.rows) << c.text << " at " << c.cols;
}

TEST(Pager, FindsWhereTheLastRowsOfTheScreenBegin) {
    struct {
        std::string text;
        int rows, cols;
        std::size_t start;
    } cases[] = {
        {"a\nb\nc\nd", 2, 80, 4},                  // the last two lines
        {"a\nb\nc\nd\n", 2, 80, 6},                // the empty row the cursor stands on
        {"a\nb", 5, 80, 0},                        // all of it fits
        {"a\n" + std::string(25, 'x'), 2, 10, 12}, // the last two rows of a wrapped line
        {"a\n" + std::string(25, 'x'), 3, 10, 2},  // all three rows of it
        {"a\n" + std::string(25, 'x'), 4, 10, 0},
        {"a\n\x1b[7m" + std::string(20, 'x') + "\x1b[0m", 1, 10, 16}, // sequences take no column
        {"a\nb\nc", 0, 80, 0},                                        // no height: nothing cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(tailstart(c.text, c.rows, c.cols), c.start) << c.text << " " << c.rows;
}

namespace {

// A pager over `text` and what it wrote, with its clears, marker erases and markers as marks.
struct paged {
    std::string text;
    pager p;
    std::string out;
    pagesink sink;

    explicit paged(std::string t) : text(std::move(t)) {
        p.read = linepieces(text);
        sink.text = [this](std::string_view s) { out += s; };
        sink.erase = [this] { out += "<erase>"; };
        sink.clear = [this](bool head) { out += head ? "<clear+head>" : "<clear>"; };
    }
    // Where the pager stands: "end", or the first and last line on the screen.
    std::string where() const {
        if (p.done)
            return "end";
        return std::to_string(p.line + 1) + "-" + std::to_string(p.line + p.shown);
    }
};

// A step of a paging run: a key, or a resize to `rows` (and 40 columns).
struct pagemove {
    char key; // 'n' next, 'b' back, 'q' the rest, 'r' a resize
    int rows = 0;
};

} // namespace

TEST(Pager, StopsWhereTheScreenIsFullAndGoesBack) {
    std::string wrapping = "a\n" + std::string(100, 'w') + "\nb\nc\nd"; // the long line: 3 rows
    std::string towering = std::string(300, 'w') + "\nb\nc";            // 8 rows at 40
    struct {
        const char* why;
        std::string text;
        int rows, top, after;
        std::vector<pagemove> moves;
        std::vector<std::string> stops; // where it stands at the start and after each move
    } cases[] = {
        {"height unknown", lines(100), 0, 0, 0, {}, {"end"}},
        {"fits", lines(24), 24, 0, 0, {}, {"end"}},
        {"fits with what follows", lines(21), 24, 0, 3, {}, {"end"}},
        {"one row too many", lines(25), 24, 0, 0, {}, {"1-23"}},
        {"rows above, then a later part, then the last that fits",
         lines(60),
         24,
         2,
         3,
         {{'n'}, {'n'}},
         {"1-21", "22-44", "end"}},
        {"the last line goes with the final part", lines(22), 24, 0, 3, {{'n'}}, {"1-21", "end"}},
        {"a wrapped line counts its rows", wrapping, 4, 0, 0, {}, {"1-1"}},
        {"a wrapped line that fits", wrapping, 5, 0, 0, {}, {"1-2"}},
        {"a line taller than the screen goes alone", towering, 5, 0, 0, {{'n'}}, {"1-1", "end"}},
        {"one line at least", lines(30), 24, 30, 0, {}, {"1-1"}},
        {"one line left goes whole", lines(5), 3, 0, 3, {{'n'}, {'n'}}, {"1-2", "3-4", "end"}},
        {"one or two rows: no paging", lines(30), 2, 0, 0, {}, {"end"}},
        {"three rows page", lines(5), 3, 0, 0, {{'n'}}, {"1-2", "end"}},
        {"back from the second part to the first, with what stood above it",
         lines(60),
         24,
         2,
         3,
         {{'n'}, {'b'}, {'n'}},
         {"1-21", "22-44", "1-21", "22-44"}},
        {"back a whole screen",
         lines(100),
         10,
         0,
         0,
         {{'n'}, {'n'}, {'b'}, {'b'}, {'b'}},
         {"1-9", "10-18", "19-27", "10-18", "1-9", "1-9"}},
        {"back over a wrapped line",
         "a\nb\nc\n" + std::string(100, 'w') + "\nd\ne\nf\ng\nh\ni\nj",
         5,
         0,
         0,
         {{'n'}, {'n'}, {'b'}, {'b'}},
         {"1-3", "4-5", "6-9", "4-5", "1-3"}},
        {"the rest at once",
         lines(100),
         10,
         0,
         0,
         {{'n'}, {'q'}, {'n'}},
         {"1-9", "10-18", "end", "end"}},
        {"a resize to more rows",
         lines(100),
         10,
         0,
         0,
         {{'n'}, {'r', 24}, {'n'}},
         {"1-9", "10-18", "10-32", "33-55"}},
        {"a resize to two rows writes the rest",
         lines(100),
         10,
         0,
         0,
         {{'n'}, {'r', 2}},
         {"1-9", "10-18", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        paged g(c.text);
        std::vector<std::string> stops;
        pagestart(g.p, pageview{c.rows, 40, c.top, c.after}, g.sink);
        stops.push_back(g.where());
        for (const pagemove& m : c.moves) {
            if (m.key == 'r')
                pageresize(g.p, pageview{m.rows, 40, c.top, c.after}, g.sink);
            else
                pagestep(g.p,
                         m.key == 'n'   ? pagekey::next
                         : m.key == 'b' ? pagekey::back
                                        : pagekey::rest,
                         g.sink);
            stops.push_back(g.where());
        }
        EXPECT_EQ(stops, std::vector<std::string>(c.stops.begin(), c.stops.end())) << g.out;
    }
}

TEST(Pager, WritesItsPartsWithTheirMarkersClearsAndErases) {
    paged g(lines(30));
    pagestart(g.p, pageview{10, 80, 1, 0}, g.sink);
    std::string marker1 = pagemarker(1, 8, 30, 80);
    EXPECT_EQ(g.out, "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n" + marker1);
    g.out.clear();
    pagestep(g.p, pagekey::next, g.sink);
    EXPECT_EQ(g.out,
              "<erase>l9\nl10\nl11\nl12\nl13\nl14\nl15\nl16\nl17\n" + pagemarker(9, 17, 30, 80));
    g.out.clear();
    pagestep(g.p, pagekey::back, g.sink); // the first part again, under what stood above it
    EXPECT_EQ(g.out, "<clear+head>l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n" + marker1);
    g.out.clear();
    pagestep(g.p, pagekey::back, g.sink); // nothing before the first part
    EXPECT_EQ(g.out, "");
    pagestep(g.p, pagekey::rest, g.sink);
    std::string rest = "<erase>";
    for (int i = 9; i <= 30; ++i)
        rest.append("l").append(std::to_string(i)).append(i < 30 ? "\n" : "");
    EXPECT_EQ(g.out, rest);
    EXPECT_TRUE(g.p.done);
}

TEST(Pager, KeysAsLessUsersKnowThem) {
    struct {
        int first, second;
        pagekey k;
    } cases[] = {
        {' ', -1, pagekey::next}, {'x', -1, pagekey::next},
        {13, -1, pagekey::next},  {224, 81, pagekey::next}, // PgDn
        {224, 80, pagekey::next}, {0, 59, pagekey::next},   // Down, F1
        {224, -1, pagekey::next},                           // the letter "а"
        {224, 73, pagekey::back}, {'b', -1, pagekey::back}, // PgUp
        {'q', -1, pagekey::rest}, {27, -1, pagekey::rest},
        {'I', -1, pagekey::next}, // PgUp's second code alone is a letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(pagekeyof(c.first, c.second), c.k) << c.first << " " << c.second;
}

TEST(Pager, TheMarkerSaysWhichLinesAndFitsItsLine) {
    std::string whole = pagemarker(21, 43, 120, 0);
    EXPECT_EQ(whole, " строки 21-43 из 120; дальше: любая клавиша, назад: b, до конца: q"_w);
    EXPECT_EQ(pagemarker(21, 43, 120, 80), whole);
    EXPECT_EQ(pagemarker(21, 43, 120, static_cast<int>(whole.size()) + 1), whole);
    EXPECT_EQ(pagemarker(21, 43, 120, 20), whole.substr(0, 19));
}

// A text of ten million lines that nothing holds: the pager counts it, and each step reads only
// the pieces of one screen, whatever its length.
TEST(Pager, HoldsOnlyAScreenOfAnEndlessText) {
    constexpr piecepos lines = 10'000'000;
    std::uint64_t reads = 0; // pieces read with their bytes
    pager p;
    p.read = [&](piecepos at, int, std::string* out) -> piecepos {
        if (out) {
            ++reads;
            *out += "line " + std::to_string(at) + "\n";
        }
        return at + 1 == lines ? lastpiece : at + 1;
    };
    std::string out;
    pagesink sink;
    sink.text = [&](std::string_view s) { out += s; };
    sink.erase = [] {};
    sink.clear = [](bool) {};
    pagestart(p, pageview{24, 80, 0, 0}, sink);
    EXPECT_EQ(p.index.count, lines);
    EXPECT_LE(p.index.starts.size(), 4096u);
    EXPECT_LE(reads, 25u);
    EXPECT_TRUE(out.ends_with(pagemarker(1, 23, lines, 80))) << out;
    for (int i = 0; i < 3; ++i) {
        reads = 0;
        out.clear();
        pagestep(p, i == 1 ? pagekey::back : pagekey::next, sink);
        EXPECT_LE(reads, 48u); // the screen before it, read again to find where it starts
    }
    // Far down by the index: back from there walks to its start from the nearest one kept.
    p.line = lines - 1000;
    p.at = p.line;
    reads = 0;
    out.clear();
    pagestep(p, pagekey::back, sink);
    EXPECT_EQ(p.line, lines - 1023);
    EXPECT_LE(reads, 50u);
    EXPECT_TRUE(out.starts_with("line " + std::to_string(lines - 1023) + "\n")) << out;
}
