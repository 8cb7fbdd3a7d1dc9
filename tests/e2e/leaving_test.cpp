// A filling left with Esc once shops are finished, and what the screen says a filling does to
// db.dat: where the old content goes, and how many shops went in.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

const std::string_view q_keep = "сохранить уже введённые магазины (2)?";
// The two shops finished before Esc, as db.dat holds them.
const std::string_view twofinished =
    "\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005\n***\n1\nТверь\nЛесная\n3\n***";

// The lines a finished filling ends with at a terminal, after `shops` went to db.dat.
std::string closingscreen(int shops) {
    return " в файл db.dat записано магазинов: " + std::to_string(shops) +
           "\n все данные введены либо ввод отклонён \n для возврата в главное меню нажмите "
           "любую клафишу";
}

// Fills the two shops of twofinished over an existing db.dat and is back at "ввести данные?".
bool twoshops(ptyrun& t) {
    return startfill(t) && shop(t, "Тверь", "Садовая", "12а") &&
           product(t, "хлеб", "25.5", "12", "05", "2005") && answer(t, q_product, false) &&
           shop(t, "Тверь", "Лесная", "3") && answer(t, q_product, false) &&
           showsexactly(t, yesno(q_shop, true));
}

// Esc anywhere in the third shop asks whether to keep the two finished ones; Esc does not
// answer that question. Yes writes them as a finished filling does, the old file going to
// db.dat.bak; No drops them and leaves both files as they were. The third shop is never
// written.
TEST(Leaving, EscWithFinishedShopsAsksWhetherToKeepThem) {
    const struct {
        const char* what;
        std::function<bool(ptyrun&)> reach; // from "ввести данные?" after the two shops
    } places[] = {
        {"at the next shop's question", [](ptyrun&) { return true; }},
        {"the city half typed",
         [](ptyrun& t) {
             if (!answer(t, q_shop, true) || !see(t, "город "))
                 return false;
             t.send(console(t, "Тве"));
             return see(t, "Тве");
         }},
        {"the address typed, at its product question",
         [](ptyrun& t) {
             return answer(t, q_shop, true) && typeline(t, "город ", "Тверь Мира 7") &&
                    showsexactly(t, yesno(q_product, true));
         }},
        {"a product half typed, at the month",
         [](ptyrun& t) {
             return shop(t, "Тверь", "Мира", "7") && product(t, "соль", "9", "1", "02", "2005") &&
                    answer(t, q_product, true) && typeline(t, "наименование ", "мука 50 1") &&
                    see(t, "месяц ");
         }},
    };
    const std::string old = storage(oneshop);
    for (const auto& p : places) {
        for (bool keep : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + (keep ? ", Yes" : ", No"));
            ptyrun t;
            t.writefile("db.dat", old);
            t.writefile("db.dat.bak", "older");
            ASSERT_TRUE(twoshops(t) && p.reach(t));
            t.settle();
            t.send(k_esc);
            ASSERT_TRUE(showsexactly(t, yesno(q_keep, true)));
            t.send(k_esc);
            t.settle(300);
            ASSERT_EQ(fromconsole(t, t.screen()), yesno(q_keep, true));
            ASSERT_TRUE(answer(t, q_keep, keep));
            if (keep) {
                ASSERT_TRUE(showsexactly(t, yesnotaken(q_keep, true) + closingscreen(2)));
                t.send("x");
                ASSERT_TRUE(see(t, pausetext));
            } else {
                ASSERT_TRUE(showsexactly(t, yesnotaken(q_keep, false) + std::string(cancelled) +
                                                "\n" + std::string(pausetext)));
            }
            t.send(" ");
            ASSERT_TRUE(showsexactly(t, mainmenu(0)));
            EXPECT_EQ(t.readfile("db.dat"), keep ? storage(twofinished) : old);
            EXPECT_EQ(t.readfile("db.dat.bak"), keep ? old : "older");
            EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
        }
    }
}

// Ctrl+C and an ending signal keep their meaning with shops finished: the run ends by the
// signal without asking, and db.dat, db.dat.bak and the directory are as they were.
TEST(Leaving, CtrlCAndSignalsWithFinishedShopsAskNothing) {
    const struct {
        const char* what;
        std::function<void(ptyrun&)> end;
        int sig;
    } ends[] = {
        {"Ctrl+C", [](ptyrun& t) { t.send("\x03"); }, SIGINT},
        {"SIGTERM", [](ptyrun& t) { t.signal(SIGTERM); }, SIGTERM},
    };
    const std::string old = storage(oneshop);
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        ptyrun t;
        t.writefile("db.dat", old);
        t.writefile("db.dat.bak", "older");
        ASSERT_TRUE(twoshops(t) && answer(t, q_shop, true) && see(t, "город "));
        e.end(t);
        EXPECT_EQ(t.waitexit(), 128 + e.sig);
        EXPECT_EQ(t.output().find(console(t, "сохранить")), std::string::npos);
        EXPECT_EQ(t.readfile("db.dat"), old);
        EXPECT_EQ(t.readfile("db.dat.bak"), "older");
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
    }
}

// The words left on the line Esc was pressed in answer nothing after it: the next filling asks
// its city afresh.
TEST(Leaving, WordsLeftOnTheLineDoNotOutliveTheShopsKept) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
    ASSERT_TRUE(answer(t, q_shop, true) && typeline(t, "город ", "Тверь Лесная 3 хлеб"));
    ASSERT_TRUE(showsexactly(t, yesno(q_product, true)));
    t.send(k_esc);
    const std::string keep1 = "сохранить уже введённые магазины (1)?";
    ASSERT_TRUE(answer(t, keep1, true) && see(t, closing));
    t.send("x");
    ASSERT_TRUE(pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), storage(mirashop));
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && see(t, "город "));
    t.settle();
    EXPECT_EQ(fromconsole(t, t.screen()), yesnotaken(q_shop, true) + " адрес магазина \n\tгород ");
}

// At a terminal the question over a db.dat that holds something says the old content goes to
// db.dat.bak, and the end of a filling says how many shops went to db.dat; over an empty
// db.dat there is nothing to keep and no such line.
TEST(Leaving, TheScreenSaysWhatAFillingDoesToDbDat) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty db.dat" : "a db.dat with shops");
        ptyrun t;
        t.writefile("db.dat", empty ? "" : storage(oneshop));
        ASSERT_TRUE(choose(t, 2));
        ASSERT_TRUE(showsexactly(t, yesno(empty ? std::string(q_fill) : q_fillkept, true)));
        t.send(k_enter);
        ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
        ASSERT_TRUE(answer(t, q_shop, false));
        ASSERT_TRUE(showsexactly(t, yesnotaken(q_shop, false) + closingscreen(1)));
        t.send("x");
        ASSERT_TRUE(pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), storage(mirashop));
    }
    // No shop at all: db.dat is empty now, and the screen says so.
    ptyrun t;
    t.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, false));
    EXPECT_TRUE(showsexactly(t, yesnotaken(q_shop, false) + closingscreen(0)));
}

// Through a pipe the screens of a filling are as scripts know them: the question straight
// above its answer line, the closing message straight after the last No.
TEST(Leaving, ThroughAPipeAFillingSaysNothingMore) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty db.dat" : "a db.dat with shops");
        scratch d;
        d.writefile("db.dat", empty ? "" : storage(oneshop));
        scriptrun r = runscript(d, s_mirashop + s_endfill);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, std::string(q_fill) + "\n << Yes >>")) << r.output;
        EXPECT_TRUE(has(r.output, "    Yes    << no >>\n\r все данные введены")) << r.output;
        EXPECT_FALSE(has(r.output, "db.dat.bak")) << r.output;
        EXPECT_FALSE(has(r.output, "записано")) << r.output;
        EXPECT_EQ(d.readfile("db.dat"), storage(mirashop));
    }
}

} // namespace
