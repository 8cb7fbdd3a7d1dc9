// Lists and questions on a terminal as dialog users know them: the cursor on the marked item,
// letters that answer the yes/no question, typed letters that move the product menu's mark,
// and a main menu that keeps its mark on the lowest terminals; through a pipe none of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// The cursor's row and column on the terminal now.
std::pair<int, int> cursor(const ptyrun& t) {
    vt v = t.display();
    return {v.row(), v.col()};
}

TEST(Marks, TheCursorStandsOnTheMarkedItemAndGoesBackOnceChosen) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    // Title, empty line, then the items: the first letter after two tabs, "<<" and a blank.
    EXPECT_EQ(cursor(t), std::make_pair(2, 19));
    t.send(k_down);
    ASSERT_TRUE(showsexactly(t, menuof(t, 1)));
    EXPECT_EQ(cursor(t), std::make_pair(3, 19));
    // The exit item: the cursor back at the end of the help text, the pause below it.
    t.send(std::string(k_down) + std::string(k_down) + std::string(k_enter));
    ASSERT_TRUE(see(t, pausetext));
    t.settle();
    std::vector<std::string> rows = t.display().rows();
    EXPECT_EQ(rows[8], " Закончить работу программы");
    EXPECT_EQ(rows[9], pausetext.substr(0, pausetext.size() - 1));
}

TEST(Marks, TheCursorStandsOnTheMarkedAnswer) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(choose(t, 1) && see(t, "файл пуст") && pastpause(t) && see(t, "стек пуст"));
    ASSERT_TRUE(showsexactly(t, yesno(q_view, true)));
    EXPECT_EQ(cursor(t), std::make_pair(1, 4)); // the "Y" of Yes
    t.send(k_right);
    ASSERT_TRUE(showsexactly(t, yesno(q_view, false)));
    EXPECT_EQ(cursor(t), std::make_pair(1, 14)); // the "n" of no
}

// The cursor on a mark of a wrapped line, 30 columns wide: the main menu's first item takes two
// rows there.
TEST(Marks, TheCursorOnAMarkOnANarrowTerminal) {
    ptyopts o;
    o.cols = 30;
    ptyrun t(o);
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_EQ(cursor(t), std::make_pair(2, 19));
    t.send(k_down);
    ASSERT_TRUE(showsexactly(t, menuof(t, 1)));
    EXPECT_EQ(cursor(t), std::make_pair(4, 19));
}

// The letters of the answers, typed in the console's own encoding: the viewer's question is
// answered at once, Yes showing the earlier report, No nothing.
TEST(Marks, LettersAnswerTheQuestionAtOnceInEveryEncoding) {
    struct {
        const char* charmap;
        const char* letter;
        bool yes;
    } cases[] = {
        {"UTF-8", "д", true},   {"UTF-8", "Д", true},   {"UTF-8", "y", true},
        {"UTF-8", "Y", true},   {"UTF-8", "н", false},  {"UTF-8", "Н", false},
        {"UTF-8", "n", false},  {"UTF-8", "N", false},  {"KOI8-R", "д", true},
        {"KOI8-R", "Н", false}, {"IBM866", "Д", true},  {"IBM866", "н", false},
        {"CP1251", "д", true},  {"CP1251", "н", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.charmap) + " " + c.letter);
        ptyopts o;
        o.locale = std::string(c.charmap) == "UTF-8" ? "C.UTF-8" : rulocale(c.charmap);
        ptyrun t(o);
        t.writefile("db.dat", "");
        t.writefile("out.dat", storage("старый отчёт \n"));
        ASSERT_TRUE(choose(t, 1) && see(t, "файл пуст") && pastpause(t) && see(t, "стек пуст"));
        ASSERT_TRUE(showsexactly(t, yesno(q_view, true)));
        t.send(console(t, c.letter));
        std::string shown = c.yes ? std::string(earlier) + " старый отчёт " : "";
        EXPECT_TRUE(
            showsexactly(t, yesnotaken(q_view, true) + shown + "\n\n\n" + std::string(pausetext)));
    }
}

// Through a pipe a letter is no answer, as before: "н" and Enter take the marked Yes.
TEST(Marks, ThroughAPipeLettersAreNoAnswer) {
    scratch d(unprivuid());
    d.writefile("db.dat", "");
    d.writefile("out.dat", storage("старый отчёт \n"));
    scriptopts o;
    o.term = "xterm";
    scriptrun r = runscript(d, "\r н\r " + s_leave, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.output, std::string(earlier) + " старый отчёт ")) << r.output;
}

// Five products to jump among, in this order.
constexpr std::string_view jumpshops = "\n0\nТверь\nМира\n7\n"
                                       "хлеб\n30\n1.1.2005\nмолоко\n40\n1.1.2005\n"
                                       "масло\n90\n1.1.2005\npepsi\n50\n1.1.2005\n"
                                       "Мёд\n200\n1.1.2005\n***";
const std::vector<std::string> jumpnames = {"хлеб", "молоко", "масло", "pepsi", "Мёд"};

TEST(Marks, TypedLettersMoveTheProductMenusMark) {
    ptyrun t;
    t.writefile("db.dat", storage(jumpshops));
    ASSERT_TRUE(toproducts(t, 1));
    ASSERT_TRUE(showsexactly(t, listscreen(productmenutitle, jumpnames, 0)));
    struct {
        std::string keys; // typed together
        int mark;
        int pause = 0; // milliseconds waited before them
    } steps[] = {
        {"м", 1},       // молоко, the next item that starts with it
        {"а", 2},       // within the second "ма": масло ("а" has the arrows' first code)
        {"М", 4, 1200}, // a new word: the next М, Мёд
        {"p", 3, 1200}, // a small Latin p jumps
        {"M", 4, 1200}, // the arrows' capital M moves to the next item
        {"х", 0, 1200}, // wrapping round
        {"ю", 0, 1200}, // no name starts with it: the mark stays
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.keys);
        if (s.pause > 0)
            t.settle(s.pause);
        t.send(console(t, s.keys));
        ASSERT_TRUE(showsexactly(t, listscreen(productmenutitle, jumpnames, s.mark)));
    }
    // The mark's item is the chosen product.
    t.send(std::string(k_down) + std::string(k_enter)); // from хлеб to молоко
    ASSERT_TRUE(answer(t, q_view, true));
    EXPECT_TRUE(see(t, "товар молоко превышающий"));
}

// The main menu at one to four rows: the marked item is on the screen, the cursor on it, and an
// arrow moves it as anywhere.
TEST(Marks, TheMainMenuOnTheLowestTerminalsShowsItsMark) {
    for (int rows : {1, 2, 3, 4}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        ptyopts o;
        o.rows = rows;
        ptyrun t(o);
        ASSERT_TRUE(t.waitfor(litmark(" выполнить программу ")));
        t.settle();
        vt v = t.display();
        // The cursor's row is the marked item's.
        EXPECT_NE(v.rows()[static_cast<std::size_t>(v.row())].find("<< выполнить программу >>"),
                  std::string::npos)
            << v.text();
        EXPECT_EQ(v.col(), 19);
        EXPECT_EQ(static_cast<int>(v.rows().size()), rows);
        t.send(k_down);
        ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
        t.settle();
        v = t.display();
        EXPECT_NE(v.rows()[static_cast<std::size_t>(v.row())].find("<< создать файл >>"),
                  std::string::npos)
            << v.text();
    }
}

} // namespace
