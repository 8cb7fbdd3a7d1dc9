// Long screens paged on a terminal of known height: the report viewer's text forward, back and
// to the end, broken again after a resize, and the assignment screen at every height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/screens.h"

namespace {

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

// The lines of the assignment screen, its last one (the way back) among them.
constexpr int assignmentlines = 27;

TEST(Paging, TheViewersTextStopsAtEveryScreenfulAndGoesBack) {
    ptyrun t;
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    std::vector<std::string> rows = rowsat(80);
    ASSERT_EQ(rows.size(), 60u);
    // Under the question's two rows and the earlier search's line, 20 rows and the marker on
    // the 24th.
    const std::string body = std::string(earlier) + part(rows, 0, 20) + "\n" + pagemark(1, 20, 60);
    const std::string first = yesnotaken(q_view, true) + body;
    ASSERT_TRUE(showsexactly(t, first));
    t.send("x");
    // The marker erased, 23 more rows scrolled in, the marker again at the bottom.
    std::string second =
        first + std::string(markererase) + part(rows, 20, 43) + "\n" + pagemark(21, 43, 60);
    ASSERT_TRUE(showsexactly(t, second));
    // PgUp and "b" go back: the screen drawn again with the part before, the first one under
    // what stood above it.
    const std::string again = yesnolit(q_view, true) + body;
    second = again + std::string(markererase) + part(rows, 20, 43) + "\n" + pagemark(21, 43, 60);
    t.send("\x1b[5~");
    ASSERT_TRUE(showsexactly(t, again));
    t.send("\x1b[6~"); // PgDn
    ASSERT_TRUE(showsexactly(t, second));
    t.send("b");
    ASSERT_TRUE(showsexactly(t, again));
    t.send(" ");
    ASSERT_TRUE(showsexactly(t, second));
    // The last 17 rows with the three line ends and the pause fit: no marker.
    t.send(k_down); // a whole key: its second code does not end the pause
    std::string screen = second + std::string(markererase) + part(rows, 43, 60) + tail;
    ASSERT_TRUE(showsexactly(t, screen));
    t.settle();
    EXPECT_EQ(t.screen(), screen);
    t.send("x");
    EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
}

TEST(Paging, QAndEscShowTheRestAtOnce) {
    for (std::string_view key : {std::string_view("q"), k_esc}) {
        SCOPED_TRACE(key == "q" ? "q" : "Esc");
        ptyrun t;
        ASSERT_TRUE(toearlier(t, storage(tallreport())));
        std::vector<std::string> rows = rowsat(80);
        std::string screen = yesnotaken(q_view, true) + std::string(earlier) + part(rows, 0, 20) +
                             "\n" + pagemark(1, 20, 60);
        ASSERT_TRUE(showsexactly(t, screen));
        t.send(key);
        ASSERT_TRUE(showsexactly(t, screen + std::string(markererase) + part(rows, 20, 60) + tail));
    }
}

TEST(Paging, AResizeBreaksTheTextAgainAndEscSkipsToTheEnd) {
    ptyrun t;
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    std::vector<std::string> wide = rowsat(80), narrow = rowsat(40);
    ASSERT_EQ(narrow.size(), 120u);
    ASSERT_TRUE(see(t, pagemarkstart));
    // At 40 columns the question takes three rows and the earlier search's line two: 18 rows
    // of the text fit under them.
    t.resize(24, 40);
    std::string screen = yesnolit(q_view, true) + std::string(earlier) + part(narrow, 0, 18) +
                         "\n" + pagemark(1, 18, 120, 40);
    ASSERT_TRUE(showsexactly(t, screen));
    t.send(" ");
    screen += std::string(markererase) + part(narrow, 18, 41) + "\n" + pagemark(19, 41, 120, 40);
    ASSERT_TRUE(showsexactly(t, screen));
    // Back to 80 columns on the second part: it starts again with the line of its first word,
    // with nothing above it.
    t.resize(24, 80);
    screen = part(wide, 9, 32) + "\n" + pagemark(10, 32, 60);
    ASSERT_TRUE(showsexactly(t, screen));
    // Back from there: the first part, under what stood above it.
    t.send("b");
    screen = yesnolit(q_view, true) + std::string(earlier) + part(wide, 0, 20) + "\n" +
             pagemark(1, 20, 60);
    ASSERT_TRUE(showsexactly(t, screen));
    t.send("\x1b");
    screen += std::string(markererase) + part(wide, 20, 60) + tail;
    ASSERT_TRUE(showsexactly(t, screen));
}

TEST(Paging, WithTheHeightUnknownTheTextGoesOutWhole) {
    ptyopts o;
    o.rows = 0;
    ptyrun t(o);
    ASSERT_TRUE(toearlier(t, storage(tallreport())));
    ASSERT_TRUE(showsexactly(t, yesnotaken(q_view, true) + std::string(earlier) +
                                    part(rowsat(80), 0, 60) + tail));
}

TEST(Paging, TheAssignmentScreenAt24Rows) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 3));
    ASSERT_TRUE(see(t, pagemarkstart));
    t.settle();
    // Its first 23 lines, the top border among them, and the marker on the 24th.
    std::vector<std::string> first = splitlines(t.screen());
    ASSERT_EQ(first.size(), 24u) << t.screen();
    EXPECT_EQ(first[2], "/*************************************************");
    EXPECT_EQ(first[22], "III ");
    EXPECT_EQ(first[23], pagemark(1, 23, assignmentlines));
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
    EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
}

// However low the terminal, the assignment screen shows its text: at one and two rows whole, as
// there is no room to page; from three rows on a part at a time, the marker on the last row.
TEST(Paging, TheAssignmentScreenOnTinyTerminals) {
    for (int height : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(height) + " rows");
        ptyopts o;
        o.rows = height;
        ptyrun t(o);
        t.send(std::string(k_down) + std::string(k_down) + std::string(k_enter));
        if (height < 3) {
            ASSERT_TRUE(see(t, "нажмите любую клавишу для возврата в главное меню"));
            t.settle();
            EXPECT_EQ(t.screen().find(pagemarkstart), std::string::npos) << t.screen();
            EXPECT_NE(t.screen().find("Вариант 26"), std::string::npos) << t.screen();
        } else {
            ASSERT_TRUE(see(t, pagemarkstart));
            t.settle();
            std::vector<std::string> rows = splitlines(t.screen());
            ASSERT_EQ(rows.size(), 3u) << t.screen();
            EXPECT_EQ(rows[2], pagemark(1, 2, assignmentlines, 80));
            t.send(" ");
            ASSERT_TRUE(see(t, pagemark(3, 4, assignmentlines, 80)));
            t.send("q");
            ASSERT_TRUE(see(t, "нажмите любую клавишу для возврата в главное меню"));
        }
        t.send("x");
        EXPECT_TRUE(see(t, "выполнить программу"));
    }
}

} // namespace

namespace {

// After the rest of a long report, a resize at the closing pause draws again what the screen
// holds, the pause's line at its bottom, and not the whole report.
TEST(Paging, AResizeAtTheClosingPauseDrawsTheScreenNotTheReport) {
    std::string report;
    for (int i = 0; report.size() < (512u << 10); ++i)
        report += "строка" + std::to_string(i) + " и ещё слова в ней\n";
    ptyrun t;
    ASSERT_TRUE(toearlier(t, storage(report)) && see(t, pagemarkstart));
    t.send("q");
    ASSERT_TRUE(see(t, pausetext, 30000));
    t.settle();
    int clears = t.clears();
    t.resize(30, 100);
    t.settle(300);
    ASSERT_GT(t.clears(), clears);
    std::vector<std::string> rows = splitlines(t.screen());
    EXPECT_LE(rows.size(), 30u);
    EXPECT_EQ(rows.back(), pausetext);
    EXPECT_LT(t.screen().size(), 8000u);
}

} // namespace
