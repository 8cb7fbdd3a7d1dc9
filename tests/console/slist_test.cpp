// The list selector's screen: the items grammar, and the window of a list taller than the
// terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/mainmenu.h"
#include "common/text.h"
#include "console/slist.h"
#include "text/codepage.h"

namespace {

// "товар01;товар02;...", with a help text on every item when `help` is set.
std::string goods(int n, bool help) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += "товар"_w;
        s += i < 10 ? "0" : "";
        s += std::to_string(i);
        if (help)
            s += ":справка"_w;
        s += ";";
    }
    return s;
}

} // namespace

TEST(Selector, CountsEverySemicolonAndNothingElse) {
    struct {
        std::string_view items;
        int count;
    } cases[] = {
        {"", 0},       {"без точки с запятой"_w, 0},
        {"a;b;c;", 3}, {"a;b;хвост"_w, 2},
        {";;", 2},     {"a:x:y;b:;", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slistcount(c.items), c.count) << c.items;
}

TEST(Selector, RendersTheItemsGrammarExactly) {
    struct {
        std::string_view items;
        int current;
        std::string_view screen;
    } cases[] = {
        // Items without help: no help block and nothing after the last item.
        {"один;два;"_w, 0, "T\n\n\t\t<<один>>\n\t\t  два"_w},
        {"один;два;"_w, 1, "T\n\n\t\t  один\n\t\t<<два>>"_w},
        // A leading ":" makes an empty label.
        {":помощь;два;"_w, 0, "T\n\n\t\t<<>>\n\t\t  два\n\n\n помощь"_w},
        {":помощь;два;"_w, 1, "T\n\n\t\t  \n\t\t<<два>>"_w},
        // An empty help still writes its three line ends and the blank.
        {"а:;б;"_w, 0, "T\n\n\t\t<<а>>\n\t\t  б\n\n\n "_w},
        // A second ":" belongs to the help text; spaces stay as they are.
        {" а :x: y ;б;"_w, 0, "T\n\n\t\t<< а >>\n\t\t  б\n\n\n x: y "_w},
        // The help of an item that is not marked is never written.
        {"а;б:помощь;"_w, 0, "T\n\n\t\t<<а>>\n\t\t  б"_w},
        // Text after the last ";" is no item and never shown.
        {"а;б;хвост:хвост"_w, 1, "T\n\n\t\t  а\n\t\t<<б>>"_w},
        // No ";" at all: the title and its line end alone.
        {"без точки с запятой"_w, 0, "T\n"},
        {"", 0, "T\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slistscreen("T", c.items, c.current, 0), c.screen) << c.items;
        // A terminal tall enough changes nothing.
        EXPECT_EQ(slistscreen("T", c.items, c.current, 24), c.screen) << c.items;
    }
}

TEST(Selector, HoldsTextsOfAnyLength) {
    std::string title(3000, 't'), label(3000, 'l'), help(3000, 'h');
    std::string items = label + ":" + help + ";x;";
    EXPECT_EQ(slistscreen(title, items, 0, 0),
              title + "\n\n\t\t<<" + label + ">>\n\t\t  x\n\n\n " + help);
}

TEST(Selector, AnExactFitShowsTheFullScreen) {
    // Title, empty line, 5 items, 3 lines of help: 10 lines.
    std::string items = goods(5, true);
    std::string full = slistscreen("T", items, 2, 0);
    EXPECT_EQ(splitlines(full).size(), 10u);
    EXPECT_EQ(slistscreen("T", items, 2, 10), full);
    EXPECT_NE(slistscreen("T", items, 2, 9), full);
}

// A list taller than the terminal: every position of the mark, with and without help texts,
// in several heights. The window fits, holds the mark, is contiguous, and has a marker line
// exactly where items are hidden.
TEST(Selector, ATallListShowsAWindowHoldingTheMark) {
    const int n = 30;
    for (bool help : {false, true}) {
        std::string items = goods(n, help);
        for (int rows : help ? std::vector<int>{8, 9, 10, 24} : std::vector<int>{5, 6, 7, 24}) {
            for (int cur = 0; cur < n; ++cur) {
                std::string screen = slistscreen("выберите товар"_w, items, cur, rows);
                std::vector<std::string> lines = splitlines(screen);
                SCOPED_TRACE("help " + std::to_string(help) + " rows " + std::to_string(rows) +
                             " current " + std::to_string(cur));
                ASSERT_LE(static_cast<int>(lines.size()), rows);
                ASSERT_EQ(lines[0], "выберите товар"_w);
                ASSERT_EQ(lines[1], "");
                std::size_t end = lines.size() - (help ? 3 : 0);
                if (help) {
                    EXPECT_EQ(lines[end], "");
                    EXPECT_EQ(lines[end + 1], "");
                    EXPECT_EQ(lines[end + 2], " справка"_w);
                }
                bool above = lines[2] == "\t\t  ...";
                bool below = lines[end - 1] == "\t\t  ...";
                int first = -1, last = -1;
                for (std::size_t i = 2 + above; i < end - below; ++i) {
                    const std::string& l = lines[i];
                    bool marked = l.starts_with("\t\t<<");
                    int no = std::stoi(l.substr(l.size() - (marked ? 4 : 2), 2)) - 1;
                    if (first < 0)
                        first = no;
                    else
                        EXPECT_EQ(no, last + 1) << l;
                    last = no;
                    EXPECT_EQ(marked, no == cur) << l;
                }
                EXPECT_LE(first, cur);
                EXPECT_GE(last, cur);
                EXPECT_EQ(above, first > 0);
                EXPECT_EQ(below, last < n - 1);
                // A marker never stands for a single item: that item would fit in its place.
                EXPECT_NE(first, 1);
                EXPECT_NE(last, n - 2);
                // The window uses the room it has.
                EXPECT_EQ(static_cast<int>(lines.size()), rows);
            }
        }
    }
}

TEST(Selector, TooLowATerminalStillShowsTheMark) {
    // Title, empty line and help block take 5 lines: below 6 rows the help goes, then the empty
    // line, then the title, and the screen still holds the mark in as many lines as there are
    // rows.
    std::string items = goods(30, true);
    std::string mark = "<<";
    mark += "товар18>>"_w;
    const std::string_view help = " справка"_w;
    for (int rows : {1, 2, 3, 5, 6, 7}) {
        std::string screen = slistscreen("T", items, 17, rows);
        EXPECT_NE(screen.find(mark), std::string::npos) << rows;
        EXPECT_EQ(screen.find(help) != std::string::npos, rows >= 6) << rows;
        EXPECT_EQ(screen.starts_with("T\n"), rows >= 2) << rows;
        EXPECT_EQ(splitlines(screen).size(), static_cast<std::size_t>(rows)) << rows;
    }
}

// The main menu on terminals of one to six rows, its second item marked.
TEST(Selector, TheMainMenuAtEveryTinyHeight) {
    const std::string items = storage(mainmenuitems()), title = storage(mainmenutitle);
    const std::string mark = storage("\t\t<< создать файл >>");
    const std::string help =
        storage(" С помощью этого пункта создаётся и заполняется исходный файл с данными");
    struct {
        int rows;
        std::string screen;
    } cases[] = {
        {1, mark},
        {2, title + "\n" + mark},
        {3, title + "\n\n" + mark},
        {4, title + "\n\n" + storage("\t\t   выполнить программу \n") + mark},
        {5, title + "\n\n" + storage("\t\t   выполнить программу \n") + mark + "\n\t\t  ..."},
        {6, title + "\n\n" + mark + "\n\n\n" + help},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slistscreen(title, items, 1, c.rows), c.screen) << c.rows;
}

TEST(Selector, WrappedLinesCountOnANarrowTerminal) {
    // The main menu with its second item marked: its help text takes two rows at 40 columns,
    // so 9 rows no longer hold the whole screen, while an unknown width still shows it all.
    const std::string items = storage(mainmenuitems()), title = storage(mainmenutitle);
    std::string want;
    want += "главное меню\n"_w;
    // A marker never stands for one item alone, so the first item keeps its row.
    want += "\n\t\t   выполнить программу \n\t\t<< создать файл >>\n\t\t  ...\n\n\n "_w;
    want += "С помощью этого пункта создаётся и заполняется исходный файл с данными"_w;
    EXPECT_EQ(slistscreen(title, items, 1, 9, 40), want);
    std::string full = slistscreen(title, items, 1, 9, 0);
    EXPECT_EQ(full, storage(plainmenu(1)));
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 8) << full;
    EXPECT_EQ(slistscreen(title, items, 1, 9, 80), full);
}

// The second codes of Home, End, PgUp and PgDn, and the prefix code before them.
constexpr int home = 71, end = 79, pgup = 73, pgdn = 81, prefix = 224;

TEST(Selector, KeysMoveTheMark) {
    struct {
        int current, key;
        bool prefixed;
        int page, after;
    } cases[] = {
        // The arrows' codes, and the letters that share them, move by one and wrap.
        {0, 80, true, 5, 1},
        {9, 80, true, 5, 0},
        {0, 72, true, 5, 9},
        {4, 75, true, 5, 3},
        {9, 77, true, 5, 0},
        {0, 'H', false, 5, 9},
        {9, 'P', false, 5, 0},
        // Home and End, from anywhere.
        {6, home, true, 5, 0},
        {0, home, true, 5, 0},
        {3, end, true, 5, 9},
        {9, end, true, 5, 9},
        // PgDn and PgUp by a page, stopping at the ends instead of wrapping.
        {0, pgdn, true, 5, 5},
        {4, pgdn, true, 5, 9},
        {9, pgdn, true, 5, 9},
        {9, pgup, true, 5, 4},
        {4, pgup, true, 5, 0},
        {0, pgup, true, 5, 0},
        {2, pgdn, true, 10, 9},
        {7, pgup, true, 10, 0}, // a page of the whole list
        // The letters G, O, I and Q share the codes but are no jump keys.
        {5, 'G', false, 5, 5},
        {5, 'O', false, 5, 5},
        {5, 'I', false, 5, 5},
        {5, 'Q', false, 5, 5},
        // Other codes, the prefix itself among them, change nothing.
        {5, prefix, false, 5, 5},
        {5, 82, true, 5, 5},
        {5, 'h', false, 5, 5},
        {5, 27, false, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slistmove(c.current, 10, c.key, c.prefixed, c.page), c.after)
            << c.current << " key " << c.key << " prefixed " << c.prefixed;
    // An empty list has no mark to move.
    EXPECT_EQ(slistmove(0, 0, end, true, 0), 0);
}

TEST(Selector, APageIsTheItemsTheScreenShows) {
    const std::string_view title = "выберите товар"_w;
    // A list that fits, or a height not known: the whole list.
    EXPECT_EQ(slistpage(title, goods(4, false), 0, 24), 4);
    EXPECT_EQ(slistpage(title, goods(50, false), 20, 0), 50);
    // 50 items on 25 rows: the window's items, its marker lines not counted.
    const std::string items = goods(50, false);
    for (int cur : {0, 10, 24, 40, 49}) {
        std::string screen = slistscreen(title, items, cur, 25);
        int shown = 0;
        for (const std::string& l : splitlines(screen))
            shown += l.starts_with("\t\t") && l != "\t\t  ...";
        EXPECT_EQ(slistpage(title, items, cur, 25), shown) << cur;
        EXPECT_GE(shown, 21) << cur;
    }
    EXPECT_EQ(slistpage(title, "", 0, 25), 0);
}
