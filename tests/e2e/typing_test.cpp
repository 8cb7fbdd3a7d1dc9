// Typing at the terminal as a user does: the program's own line editing, the words of a line
// shown where they land, the redraw of a word half typed, and Esc leaving a dialogue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"

namespace {

// The last screen, from its clear to the next, that holds `utf8`; in UTF-8, with the
// terminal's "\r\n" as "\n". "" when none does.
std::string frameholding(const ptyrun& t, std::string_view utf8) {
    const std::string& out = t.output();
    std::string found;
    for (std::size_t at = out.find(clearseq); at != std::string::npos;) {
        at += clearseq.size();
        std::size_t end = out.find(clearseq, at);
        std::string frame = out.substr(at, end == std::string::npos ? end : end - at);
        for (std::size_t cr = frame.find("\r\n"); cr != std::string::npos;
             cr = frame.find("\r\n", cr))
            frame.erase(cr, 1);
        frame = fromconsole(t, frame);
        if (frame.find(utf8) != std::string::npos)
            found = frame;
        at = end;
    }
    return found;
}

// The address screen of a shop whose city line was typed as `typed`.
std::string addressscreen(std::string_view typed) {
    return yesnotaken(q_shop, true) + " адрес магазина \n\tгород " + std::string(typed);
}

const std::string tverfile = storage("\n0\nТверь\nМира\n7\n***");

TEST(Typing, TheLineAsEditedIsTheWordsStored) {
    struct tcase {
        const char* what;
        const char* charmap;
        std::string typed; // at "город", in UTF-8 with the keys' own bytes
        bool ahead;        // typed with the question's Enter, before the prompt is drawn
        std::string shown; // the rest of the address screen, when checked
    };
    const std::string shown = "Тверь Мира 7\n\tулица Мира\n\tномер дома 7\n";
    const tcase cases[] = {
        {"Backspace over a letter, UTF-8", "UTF-8", "Тверб\x7fь Мира 7\r", false, ""},
        {"Backspace over a letter, CP866", "IBM866", "Тверб\x7fь Мира 7\r", false, ""},
        {"Ctrl+H over a letter, KOI8-R", "KOI8-R", "Тверб\bь Мира 7\r", false, ""},
        {"Ctrl+U", "UTF-8", "Москва Лесная\x15Тверь Мира 7\r", false, ""},
        {"Ctrl+W", "UTF-8", "Тверь Лесная 3\x17\x17Мира 7\r", false, ""},
        {"arrows inside a word", "UTF-8", "Тврь\x1b[D\x1b[Dе\x1b[F Ми\x1bOAра 7\r", false, ""},
        {"Home, Delete, F1, F12, End", "UTF-8", "ХТверь\x1b[H\x1b[3~\x1bOP\x1b[24~\x1b[F Мира 7\r",
         false, ""},
        {"typed ahead", "UTF-8", "Тверь Мира 7\r", true, shown},
        {"typed ahead and edited", "IBM866", "Тверб\x7fь Мира 7\r", true,
         "Тверб\b \bь" + shown.substr(10)},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        o.locale = c.charmap == std::string("UTF-8") ? "C.UTF-8" : rulocale(c.charmap);
        ptyrun t(o);
        t.writefile("db.dat", "");
        ASSERT_TRUE(startfill(t));
        if (c.ahead) {
            ASSERT_TRUE(showsexactly(t, yesno(q_shop, true)));
            t.send(std::string(k_enter) + console(t, c.typed));
        } else {
            ASSERT_TRUE(answer(t, q_shop, true) && see(t, "город "));
            t.send(console(t, c.typed));
        }
        ASSERT_TRUE(answer(t, q_product, false));
        if (!c.shown.empty()) { // shown at its prompt, and its words where they land
            EXPECT_EQ(frameholding(t, "улица"), addressscreen(c.shown));
        }
        ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
        t.send(" ");
        ASSERT_TRUE(pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), tverfile);
    }
}

TEST(Typing, EveryWordIsShownWhereItLands) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t));
    ASSERT_TRUE(answer(t, q_shop, true) && typeline(t, "город ", "Нижний Новгород"));
    // The second word answered "улица", and the screen says so before the next word is typed.
    ASSERT_TRUE(see(t, "номер дома "));
    t.settle();
    EXPECT_EQ(fromconsole(t, t.screen()),
              addressscreen("Нижний Новгород\n\tулица Новгород\n\tномер дома "));
    t.send("5\r");
    // Across the product question, and down the product's prompts.
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "хлеб 25.5 1 2"));
    ASSERT_TRUE(typeline(t, "год  ", "2005 молоко"));
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "цена ", "40 2 2 2005"));
    ASSERT_TRUE(answer(t, q_product, false) && answer(t, q_shop, false) && see(t, closing));
    EXPECT_EQ(frameholding(t, "улица"),
              addressscreen("Нижний Новгород\n\tулица Новгород\n\tномер дома 5\n"));
    EXPECT_EQ(frameholding(t, "хлеб"), yesnotaken(q_product, true) +
                                           "\nнаименование хлеб 25.5 1 2\nцена 25.5\n"
                                           " день  1\n месяц 2\n год  2005 молоко\n");
    EXPECT_EQ(frameholding(t, "молоко"), yesnotaken(q_product, true) +
                                             "\nнаименование молоко\nцена 40 2 2 2005\n"
                                             " день  2\n месяц 2\n год  2005\n");
    t.send(" ");
    ASSERT_TRUE(pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nНижний\nНовгород\n5\nхлеб\n25.5\n1.2.2005\n"
                                            "молоко\n40\n2.2.2005\n***"));
}

TEST(Typing, ARedrawShowsTheWordTypedSoFar) {
    for (const redrawer& c : redrawers()) {
        SCOPED_TRACE(c.what);
        ptyrun t;
        t.writefile("db.dat", "");
        ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && see(t, "город "));
        t.send("Тверь Ми\x1b[Dх\x7f"); // what was taken back is not drawn again
        t.settle();
        int clears = t.clears();
        c.wake(t);
        ASSERT_TRUE(see(t, "город Тверь Ми"));
        t.settle();
        EXPECT_GT(t.clears(), clears);
        vt v = t.display();
        EXPECT_EQ(v.text(),
                  "ввести данные?\n << Yes >>    no\n адрес магазина\n        город Тверь Ми");
        EXPECT_EQ(v.row(), 3);
        EXPECT_EQ(v.col(), 21); // on the "и", where the cursor was left
        t.send("\x1b[Fра 7\r");
        ASSERT_TRUE(finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), tverfile);
    }
}

// Steps from the main menu to a question or prompt of the data entry, on a db.dat of one shop.
struct esccase {
    const char* what;
    std::function<bool(ptyrun&)> reach;
    bool nofile = false; // db.dat missing
};

bool atprompt(ptyrun& t, std::string_view prompt) {
    return see(t, prompt);
}

// At "ввести данные?" of a filling that has begun.
bool atshop(ptyrun& t) {
    return startfill(t) && showsexactly(t, yesno(q_shop, true));
}

// At the product question of a shop whose address was typed.
bool atproduct(ptyrun& t) {
    return startfill(t) && shop(t, "Тверь", "Мира", "7") && showsexactly(t, yesno(q_product, true));
}

// At the product's prompt `prompt`, the words before it typed.
bool inproduct(ptyrun& t, std::string_view before, std::string_view prompt) {
    return atproduct(t) && answer(t, q_product, true) &&
           (before.empty() || typeline(t, "наименование ", before)) && atprompt(t, prompt);
}

TEST(Typing, EscAtEveryQuestionOfTheDataEntryLeavesTheFilesAsTheyWere) {
    const esccase cases[] = {
        {"file missing: create it?",
         [](ptyrun& t) { return choose(t, 2) && showsexactly(t, yesno(q_create, true)); }, true},
        {"fill it?",
         [](ptyrun& t) { return choose(t, 2) && showsexactly(t, yesno(fillq(t), true)); }},
        {"a shop?", atshop},
        {"city, half typed",
         [](ptyrun& t) {
             if (!atshop(t) || !answer(t, q_shop, true) || !see(t, "город "))
                 return false;
             t.send(console(t, "Тве"));
             return see(t, "Тве");
         }},
        {"street",
         [](ptyrun& t) {
             return atshop(t) && answer(t, q_shop, true) && typeline(t, "город ", "Тверь") &&
                    atprompt(t, "улица ");
         }},
        {"house",
         [](ptyrun& t) {
             return atshop(t) && answer(t, q_shop, true) && typeline(t, "город ", "Тверь Мира") &&
                    atprompt(t, "номер дома ");
         }},
        {"a product?", atproduct},
        {"name", [](ptyrun& t) { return inproduct(t, "", "наименование "); }},
        {"price", [](ptyrun& t) { return inproduct(t, "хлеб", "цена "); }},
        {"day", [](ptyrun& t) { return inproduct(t, "хлеб 30", "день  "); }},
        {"month", [](ptyrun& t) { return inproduct(t, "хлеб 30 1", "месяц "); }},
        {"year", [](ptyrun& t) { return inproduct(t, "хлеб 30 1 2", "год  "); }},
        {"the next product, one written",
         [](ptyrun& t) {
             return atproduct(t) && product(t, "хлеб", "30", "1", "2", "2005") &&
                    showsexactly(t, yesno(q_product, true));
         }},
    };
    const std::string db = storage(oneshop), bak = storage(twoshops);
    for (const esccase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyrun t;
        if (!c.nofile)
            t.writefile("db.dat", db);
        t.writefile("db.dat.bak", bak);
        ASSERT_TRUE(c.reach(t));
        t.settle();
        std::string before = fromconsole(t, t.screen());
        t.send(k_esc);
        // One line, then the pause after the item, and the main menu.
        ASSERT_TRUE(see(t, pausetext));
        t.settle();
        // Off a question's answer, where the cursor stands, or off a word half typed.
        bool atanswer =
            before.size() > 6 && before.find("\x1b[", before.size() - 6) != std::string::npos;
        std::string moved = before.ends_with("\n") ? "" : atanswer ? "\n\r" : "\n";
        EXPECT_EQ(fromconsole(t, t.screen()),
                  before + moved + std::string(c.nofile ? cancelledbare : cancelled) + "\n" +
                      std::string(pausetext));
        t.send(" ");
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        EXPECT_EQ(t.readfile("db.dat.bak"), bak);
        if (c.nofile) {
            EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat.bak"});
        } else {
            EXPECT_EQ(t.readfile("db.dat"), db);
            EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
        }
    }
}

TEST(Typing, WordsLeftOnALineDoNotOutliveAFillingLeftWithEsc) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, true));
    ASSERT_TRUE(typeline(t, "город ", "Тверь Мира 7 хлеб 30"));
    ASSERT_TRUE(showsexactly(t, yesno(q_product, true)));
    t.send(k_esc);
    ASSERT_TRUE(pastpause(t));
    // A new filling asks its city afresh.
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && see(t, "город "));
    t.settle();
    EXPECT_EQ(fromconsole(t, t.screen()), addressscreen(""));
    t.send(console(t, "Тверь Мира 7\r"));
    ASSERT_TRUE(finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), tverfile);
}

TEST(Typing, EscInTheProductMenuWritesNoReportAndAtTheViewerQuestionIsANo) {
    const std::string db = storage(oneshop);
    {
        SCOPED_TRACE("the product menu");
        ptyrun t;
        t.writefile("db.dat", db);
        t.writefile("out.dat", "old");
        ASSERT_TRUE(choose(t, 1) && pastpause(t) && see(t, productmenutitle));
        t.send(k_esc);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0))); // at once, with no pause
        EXPECT_EQ(t.readfile("out.dat"), "old");
        EXPECT_EQ(t.output().find(q_view), std::string::npos);
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"}));
        // The stack was emptied: the next analysis loads the file afresh.
        ASSERT_TRUE(choose(t, 1) && see(t, "имеет 1 эллемент(ов)"));
    }
    {
        SCOPED_TRACE("the viewer question");
        ptyrun t;
        t.writefile("db.dat", db);
        ASSERT_TRUE(choose(t, 1) && pastpause(t) && see(t, productmenutitle));
        t.send(k_enter);
        ASSERT_TRUE(showsexactly(t, yesno(q_view, true)));
        t.send(k_esc);
        ASSERT_TRUE(see(t, pausetext));
        t.settle();
        EXPECT_EQ(t.screen(), yesnotaken(q_view, true) + "\n\n\n" + std::string(pausetext));
        EXPECT_EQ(t.readfile("out.dat"), storage(oneshopbread));
        t.send(" ");
        EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
    }
}

} // namespace
