// The report viewer's text: every word after one space.
#include "analysis/showrep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/codepage.h"

namespace {

TEST(Viewer, WordsEachAfterOneSpace) {
    struct tcase {
        std::string bytes;
        std::string shown;
    };
    const std::string word200(200, 'w');
    const std::vector<tcase> cases = {
        {"", " "},
        {" \t\r\n\v\f ", " "},
        {"a", " a"},
        {"a b", " a b"},
        {"a \n", " a "},
        {"  a\t\tb\r\n\r\nc", " a b c"},
        {word200 + "\n", " " + word200 + " "},
        // Bytes above 127 are never whitespace, a non-breaking space (0xA0) included.
        {std::string("\xA0x\xE0 "), std::string(" \xA0x\xE0 ")},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(showtext(c.bytes), c.shown) << '"' << c.bytes << '"';
}

TEST(Viewer, AHeaderOnlyReportShowsAsOneRunOfWords) {
    std::string_view report = "Данные магазины имеют в наличии товар молоко превышающий по цене "
                              "среднюю 40 по магазинам на 10%: \n"_w;
    EXPECT_EQ(showtext(report), " " + std::string(report.substr(0, report.size() - 2)) + " ");
    std::string shown = showtext(report);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ' '), 17); // 16 words and the final space
}

} // namespace

namespace {

// The lines of a shown text.
std::vector<std::string> linesof(const std::string& shown) {
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        std::size_t end = shown.find('\n', at);
        out.push_back(shown.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos)
            return out;
        at = end + 1;
    }
}

// A report of several shop blocks, as out.dat holds it.
std::string report() {
    std::string r;
    r += "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю "
         "30.6667 по магазинам на 10%: \n"_w;
    for (int i = 0; i < 6; ++i)
        r += "номер магазина 2 находится по адресу:  город Тверь улица Мира дом номер 7 \n"
             "цена продукта составляет 36 и превышает среднюю цену по  магазинам на 5.33333 \n"_w;
    return r;
}

TEST(Viewer, ATerminalsWidthBreaksTheRunAtSpaces) {
    const std::string bytes = report();
    const std::string run = showtext(bytes);
    for (int cols : {20, 40, 79, 80, 132}) {
        SCOPED_TRACE(cols);
        std::string shown = showtext(bytes, cols);
        std::vector<std::string> lines = linesof(shown);
        ASSERT_GT(lines.size(), 1u);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_LE(l.size(), static_cast<std::size_t>(cols)) << l;
            EXPECT_TRUE(l.starts_with(" ")) << l;
            // Broken no earlier than needed: the next space and word would not have fitted.
            if (i + 1 < lines.size()) {
                std::size_t next = lines[i + 1].find(' ', 1);
                std::size_t width = next == std::string::npos ? lines[i + 1].size() : next;
                EXPECT_GT(l.size() + width, static_cast<std::size_t>(cols)) << l;
            }
            joined += l;
        }
        // The words, their order and their spaces as in one run.
        EXPECT_EQ(joined, run);
    }
}

TEST(Viewer, BreaksAtTheEdgesOfTheWidth) {
    struct tcase {
        std::string bytes;
        int cols;
        std::string shown;
    };
    const std::string w9(9, 'w'), w12(12, 'x');
    const std::vector<tcase> cases = {
        // A space and word that end in the last column fit; one column more does not.
        {"abcd efgh", 10, " abcd efgh"},
        {"abcd efghi", 10, " abcd\n efghi"},
        // The space after the last word counts as a space before an empty word.
        {"abcd efgh \n", 10, " abcd efgh\n "},
        {"abcd efg \n", 10, " abcd efg "},
        // A word wider than the line stands alone on its lines.
        {w12, 10, " " + w12},
        {"a " + w12 + " b", 10, " a\n " + w12 + "\n b"},
        {w9 + " a", 10, " " + w9 + "\n a"},
        // Nothing to break: an empty file, whitespace only.
        {"", 10, " "},
        {" \n\t", 1, " "},
        // Letters of the storage code page take one column each.
        {"\xE0\xE1\xE2 \xE3\xE4\xE5", 8, " \xE0\xE1\xE2 \xE3\xE4\xE5"},
        {"\xE0\xE1\xE2 \xE3\xE4\xE5", 7, " \xE0\xE1\xE2\n \xE3\xE4\xE5"},
        // A width not known: one run, as on a pipe.
        {"abcd efghi jklmn", 0, " abcd efghi jklmn"},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(showtext(c.bytes, c.cols), c.shown) << '"' << c.bytes << "\" at " << c.cols;
}

} // namespace

namespace {

// The pieces of the viewer's text of `bytes` at `cols`, read through a window of `window` bytes.
std::vector<std::string> piecesof(std::string_view bytes, int cols, std::size_t window,
                                  std::size_t room = viewroom) {
    bytewindow w = stringwindow(bytes, window);
    std::vector<std::string> out;
    for (std::uint64_t at = 0; at != UINT64_MAX;) {
        std::string piece;
        at = viewpiece(w, at, cols, &piece, UINT64_MAX, room);
        out.push_back(piece);
    }
    return out;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string s;
    for (const std::string& p : pieces)
        s += p;
    return s;
}

} // namespace

// Read in windows of any size, the pieces are the lines of the text, each with its line end.
TEST(Viewer, PiecesAreItsLinesWhateverTheWindow) {
    const std::string texts[] = {"",
                                 "a",
                                 "a b\n",
                                 "  \t\n",
                                 std::string(30, 'x') + " y z\n",
                                 "abcd efgh \n",
                                 std::string("Данные магазины имеют в наличии товар хлеб \n"_w)};
    for (const std::string& t : texts)
        for (int cols : {0, 1, 5, 10, 80})
            for (std::size_t window : {std::size_t(1), std::size_t(3), std::size_t(65536)}) {
                SCOPED_TRACE("\"" + t + "\" at " + std::to_string(cols) + ", window " +
                             std::to_string(window));
                std::vector<std::string> pieces = piecesof(t, cols, window);
                EXPECT_EQ(joined(pieces), showtext(t, cols));
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                    EXPECT_TRUE(pieces[i].ends_with('\n') || cols == 0) << pieces[i];
            }
}

// A word longer than a piece holds comes in rows of the screen: joined, the same text.
TEST(Viewer, AWordLongerThanAPieceComesInRowsOfTheScreen) {
    const std::string w75(75, 'w');
    const std::string bytes = std::string("a ").append(w75).append(" b\n");
    // " b" and the final space share the last line.
    std::vector<std::string> want = {" a\n", std::string(" ").append(w75, 0, 29),
                                     w75.substr(29, 30), w75.substr(59).append("\n"), " b "};
    EXPECT_EQ(piecesof(bytes, 10, 7, 30), want);
    EXPECT_EQ(joined(piecesof(bytes, 10, 7, 30)), std::string(" a\n ").append(w75).append("\n b "));
    // Without a width, pieces of the one run.
    std::vector<std::string> run = piecesof(bytes, 0, 7, 30);
    EXPECT_EQ(joined(run), std::string(" a ").append(w75).append(" b "));
    for (const std::string& p : run)
        EXPECT_LE(p.size(), 30u) << p;
    // A word that runs to the end of the file, cut as well: no final space.
    EXPECT_EQ(joined(piecesof(w75, 10, 7, 30)), std::string(" ").append(w75));
}

TEST(Viewer, TellsAReportThatListsNoShop) {
    const std::string_view headw = "Данные магазины имеют в наличии товар молоко превышающий по "
                                   "цене среднюю 40 по магазинам на 10%: "_w;
    const std::string_view shopw = "номер магазина 2 находится по адресу:  город Тверь улица Мира "
                                   "дом номер 7 \n"_w;
    const std::string head(headw), shop(shopw);
    struct {
        std::string bytes;
        bool none;
    } cases[] = {
        {head + "\n", true},
        {head + "\r\n \n\t", true},
        {head, true},
        {head + "\n" + shop, false},
        {"", false},
        {std::string("слово \n"_w), false},
        {head.substr(0, 20), false},
    };
    for (const auto& c : cases) {
        bytewindow w = stringwindow(c.bytes, 16);
        EXPECT_EQ(listsnoshop(w), c.none) << c.bytes;
    }
}
