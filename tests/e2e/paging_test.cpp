// Long screens paged on a terminal of known height: the report viewer's text, broken again
// after a resize, and the assignment screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/screens.h"

namespace {

// What erases the marker line before the next part.
constexpr std::string_view markererase = "\r\x1b[K";

// A report of 60 lines of eight 9-letter words: at 80 columns each line is one screen row of
// exactly 80 columns, at 40 columns two rows of four words. No whitespace at its end, so no
// row of a lone final space.
std::string tallreport() {
    std::string s;
    for (int i = 1; i <= 60; ++i) {
        for (int k = 0; k < 8; ++k) {
            s += k ? " " : "";
            s += "строка";
            s += i < 10 ? "0" : "";
            s += std::to_string(i);
            s += std::string("абвгдежз").substr(2 * k, 2);
        }
        s += i < 60 ? "\n" : "";
    }
    return s;
}

// The viewer's rows of tallreport() at 80 or 40 columns: its words, each after one space.
std::vector<std::string> rowsat(int cols) {
    std::vector<std::string> rows;
    for (const std::string& line : splitlines(tallreport())) {
        std::string row;
        int words = 0;
        for (std::size_t at = 0; at <= line.size();) {
            std::size_t end = std::min(line.find(' ', at), line.size());
            row += ' ';
            row += line.substr(at, end - at);
            at = end + 1;
            if (++words == cols / 10) {
                rows.push_back(row);
                row.clear();
                words = 0;
            }
        }
    }
    return rows;
}

// Rows [from, to) of `rows`, each but the last followed by a line end.
std::string part(const std::vector<std::string>& rows, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i)
        s.append(rows[i]).append(i + 1 < to ? "\n" : "");
    return s;
}

const std::string tail = "\n\n\n" + std::string(pausetext);

TEST(Paging, TheViewersTextStopsAtEveryScreenful) {
    ptyrun t;
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    std::vector<std::string> rows = rowsat(80);
    ASSERT_EQ(rows.size(), 60u);
    // Under the question's two rows and the earlier search's line, 20 rows and the marker on
    // the 24th.
    std::string screen = yesno(q_view, true) + std::string(earlier) + part(rows, 0, 20) + "\n" +
                         std::string(pagemark);
    ASSERT_TRUE(showsexactly(t, screen));
    t.send("x");
    // The marker erased, 23 more rows scrolled in, the marker again at the bottom.
    screen += std::string(markererase) + part(rows, 20, 43) + "\n" + std::string(pagemark);
    ASSERT_TRUE(showsexactly(t, screen));
    // The last 17 rows with the three line ends and the pause fit: no marker.
    t.send(k_down); // a whole key: its second code does not end the pause
    screen += std::string(markererase) + part(rows, 43, 60) + tail;
    ASSERT_TRUE(showsexactly(t, screen));
    t.settle();
    EXPECT_EQ(t.screen(), screen);
    t.send("x");
    EXPECT_TRUE(showsexactly(t, mainmenu(0)));
}

TEST(Paging, AResizeBreaksTheTextAgainAndEscSkipsToTheEnd) {
    ptyrun t;
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    std::vector<std::string> wide = rowsat(80), narrow = rowsat(40);
    ASSERT_EQ(narrow.size(), 120u);
    ASSERT_TRUE(see(t, pagemark));
    // At 40 columns the question takes three rows and the earlier search's line two: 18 rows
    // of the text fit under them.
    t.resize(24, 40);
    std::string screen = yesno(q_view, true) + std::string(earlier) + part(narrow, 0, 18) + "\n" +
                         std::string(pagemark);
    ASSERT_TRUE(showsexactly(t, screen));
    t.send(" ");
    screen += std::string(markererase) + part(narrow, 18, 41) + "\n" + std::string(pagemark);
    ASSERT_TRUE(showsexactly(t, screen));
    // Back to 80 columns on the second part: it starts again with the line of its first word,
    // with nothing above it.
    t.resize(24, 80);
    screen = part(wide, 9, 32) + "\n" + std::string(pagemark);
    ASSERT_TRUE(showsexactly(t, screen));
    t.send("\x1b");
    screen += std::string(markererase) + part(wide, 32, 60) + tail;
    ASSERT_TRUE(showsexactly(t, screen));
}

TEST(Paging, WithTheHeightUnknownTheTextGoesOutWhole) {
    ptyopts o;
    o.rows = 0;
    ptyrun t(o);
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    ASSERT_TRUE(showsexactly(t, yesno(q_view, true) + std::string(earlier) +
                                    part(rowsat(80), 0, 60) + tail));
}

TEST(Paging, TheAssignmentScreenAt24Rows) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 3));
    ASSERT_TRUE(see(t, pagemark));
    t.settle();
    // Its first 23 lines, the top border among them, and the marker on the 24th.
    std::vector<std::string> first = splitlines(t.screen());
    ASSERT_EQ(first.size(), 24u) << t.screen();
    EXPECT_EQ(first[2], "/*************************************************");
    EXPECT_EQ(first[22], "III ");
    EXPECT_EQ(first[23], pagemark);
    // An arrow goes on to the rest, whole: its second code is not the key that goes back.
    std::string before = t.screen();
    t.send(k_up);
    std::string rest = std::string(markererase) +
                       "Создать список магазинов имеющих продукты заданного наименования по "
                       "цене, \nпревышающей среднюю по списку больше чем на 10%\n\n нажмите "
                       "любую клавишу для возврата в главное меню";
    ASSERT_TRUE(showsexactly(t, before + rest));
    t.settle();
    EXPECT_EQ(t.screen(), before + rest);
    t.send("x");
    EXPECT_TRUE(showsexactly(t, mainmenu(0)));
}

} // namespace
