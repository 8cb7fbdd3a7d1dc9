// Menu item 2 as a user meets it: creating db.dat and filling it at the keyboard.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/refused.h"
#include "common/scratch.h"
#include "common/shops.h"
#include "e2e/launch.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Past the shell's pause after item 2, runs item 1 and waits for its count of shops.
bool analysed(ptyrun& t, int shops) {
    return pastpause(t, "x") && choose(t, 1) &&
           see(t, "имеет " + std::to_string(shops) + " эллемент(ов)");
}

TEST(EntryItem, TwoShopsInTverAreStoredByteForByteAndLoad) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 2) && answer(t, q_create, true) && answer(t, q_fill, true));
    ASSERT_TRUE(shop(t, "Тверь", "Садовая", "12а"));
    ASSERT_TRUE(product(t, "хлеб", "25.5", "12", "05", "2005"));
    ASSERT_TRUE(product(t, "молоко", "40", "13", "05", "2005"));
    ASSERT_TRUE(answer(t, q_product, false));
    ASSERT_TRUE(shop(t, "Тверь", "Лесная", "3"));
    ASSERT_TRUE(product(t, "хлеб", "31", "14", "05", "2005"));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"), storage(twoshops));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});

    EXPECT_TRUE(analysed(t, 2));
}

TEST(EntryItem, NoToCreatingMakesNothing) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 2) && answer(t, q_create, false) && see(t, pausetext));
    EXPECT_TRUE(t.listdir().empty());
    EXPECT_EQ(t.output().find(q_fill), std::string::npos);
}

TEST(EntryItem, CreatedThenNoShopsGivesAnEmptyFileWithTheUmasksMode) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 2) && answer(t, q_create, true) && answer(t, q_fill, true));
    ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(t.readfile("db.dat"), "");
    mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(t.path("db.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(EntryItem, NoToFillingLeavesTheFileAsItWas) {
    ptyrun t;
    const std::string old = storage(twoshops) + "\r\n  \n";
    t.writefile("db.dat", old);
    ASSERT_TRUE(choose(t, 2) && answer(t, fillq(t), false) && see(t, pausetext));
    EXPECT_EQ(t.readfile("db.dat"), old);
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(t.output().find(closing), std::string::npos);
}

TEST(EntryItem, WordsLeftOnALineAnswerTheNextPrompts) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t));
    ASSERT_TRUE(answer(t, q_shop, true) && typeline(t, "город ", "Тверь Садовая 12а"));
    // Leftovers reach across the yes/no question, so "молоко" is the next product's name.
    ASSERT_TRUE(answer(t, q_product, true) &&
                typeline(t, "наименование ", "хлеб 25.5 12 05 2005 молоко"));
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "цена ", "40 13 05 2005"));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005"
                                            "\nмолоко\n40\n13.05.2005\n***"));
}

TEST(EntryItem, RefusedWordsAreAskedAgain) {
    const std::string name51 = rep("я", 51), name52 = rep("я", 52);
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, true));
    ASSERT_TRUE(typeline(t, "город ", "中") && see(t, "Windows-1251") &&
                typeline(t, "город ", "Тверь"));
    ASSERT_TRUE(typeline(t, "улица ", "Садовая") && typeline(t, "номер дома ", "12а"));
    ASSERT_TRUE(answer(t, q_product, true));
    ASSERT_TRUE(typeline(t, "наименование ", name52) && see(t, "не больше 51"));
    ASSERT_TRUE(typeline(t, "наименование ", "***") && see(t, "конец списка продуктов"));
    ASSERT_TRUE(typeline(t, "наименование ", name51));
    ASSERT_TRUE(typeline(t, "цена ", "25,50") && see(t, "через точку") &&
                typeline(t, "цена ", "25.50"));
    // Day, month and year each refused alone; a date longer than its room asked again whole.
    ASSERT_TRUE(typeline(t, "день  ", "32") && see(t, "от 1 до 31") && typeline(t, "день  ", "30"));
    ASSERT_TRUE(typeline(t, "месяц ", "сентября") && typeline(t, "год  ", "2005") &&
                see(t, "длиннее 15"));
    ASSERT_TRUE(typeline(t, "день  ", "12") && typeline(t, "месяц ", "13") &&
                see(t, "от 1 до 12") && typeline(t, "месяц ", "05"));
    ASSERT_TRUE(typeline(t, "год  ", "05") && see(t, "четырёх цифр") &&
                typeline(t, "год  ", "2005"));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"),
              storage("\n0\nТверь\nСадовая\n12а\n" + name51 + "\n25.50\n12.05.2005\n***"));
}

TEST(EntryItem, ADayItsMonthLacksIsAskedAgainOnceTheYearIsKnown) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Садовая", "12а"));
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "хлеб") &&
                typeline(t, "цена ", "25.5"));
    // The whole date on one line: the day is judged once the month and the year are in.
    ASSERT_TRUE(typeline(t, "день  ", "31 Апреля 2005") && see(t, "месяц ") && see(t, "год  "));
    ASSERT_TRUE(see(t, "в этом месяце 30 дней, введите день заново"));
    ASSERT_TRUE(typeline(t, "день  ", "30"));
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "молоко") &&
                typeline(t, "цена ", "40"));
    ASSERT_TRUE(typeline(t, "день  ", "29 02 2005") && see(t, "в этом месяце 28 дней"));
    ASSERT_TRUE(typeline(t, "день  ", "32") && see(t, "от 1 до 31") && typeline(t, "день  ", "28"));
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "соль") &&
                typeline(t, "цена ", "9") && typeline(t, "день  ", "29 февраля 2004"));
    ASSERT_TRUE(finish(t));
    // Stored exactly as typed, the month's capital letter included.
    EXPECT_EQ(t.readfile("db.dat"),
              storage("\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n30.Апреля.2005\nмолоко\n40\n"
                      "28.02.2005\nсоль\n9\n29.февраля.2004\n***"));
}

// A date written whole at the day prompt, in each form people write it, is stored as
// day.month.year without the month and year prompts; its parts are judged as they are alone,
// and a real date that does not fit its room says how to make it fit.
TEST(EntryItem, ADateTypedWholeAtTheDayPromptIsTakenAsDayMonthAndYear) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Садовая", "12а"));
    std::string file = "\n0\nТверь\nСадовая\n12а\n";
    const struct {
        const char* typed;
        const char* stored;
    } forms[] = {{"18.12.2026", "18.12.2026"},
                 {"18/12/2026", "18.12.2026"},
                 {"2026-12-18", "18.12.2026"},
                 {"1.05.2005", "1.05.2005"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.typed);
        ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "хлеб") &&
                    typeline(t, "цена ", "25.5") && typeline(t, "день  ", f.typed));
        ASSERT_TRUE(showsexactly(t, yesno(q_product, true)));
        file += std::string("хлеб\n25.5\n") + f.stored + "\n";
    }
    EXPECT_EQ(t.output().find(console(t, "месяц ")), std::string::npos);

    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "соль") &&
                typeline(t, "цена ", "9"));
    // A part refused asks the day again, where a whole date or a day alone may follow.
    ASSERT_TRUE(typeline(t, "день  ", "18.13.2026") && see(t, "месяц - число от 1 до 12"));
    ASSERT_TRUE(typeline(t, "день  ", "18.12") && see(t, "или по частям: день, месяц, год"));
    // Sixteen bytes: the month is to be written as a number, and the date is asked again.
    ASSERT_TRUE(typeline(t, "день  ", "30 сентября 2005") &&
                see(t, "длиннее 15 знаков: введите её заново и укажите месяц числом"));
    ASSERT_TRUE(typeline(t, "день  ", "30.сентября.2005") && see(t, "укажите месяц числом"));
    // A day its month lacks is asked again alone; a whole date typed then is taken whole.
    ASSERT_TRUE(typeline(t, "день  ", "31.04.2005") && see(t, "в этом месяце 30 дней"));
    ASSERT_TRUE(typeline(t, "день  ", "30.09.2005") && showsexactly(t, yesno(q_product, true)));
    file += "соль\n9\n30.09.2005\n";
    ASSERT_TRUE(answer(t, q_product, true) && typeline(t, "наименование ", "мука") &&
                typeline(t, "цена ", "50") && typeline(t, "день  ", "31.04.2005"));
    ASSERT_TRUE(see(t, "в этом месяце 30 дней") && typeline(t, "день  ", "30"));
    file += "мука\n50\n30.04.2005\n";
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"), storage(file + "***"));
}

// Fills in `n` products p<from>.. at one line each, and adds them to `file` as stored.
bool products(ptyrun& t, int from, int n, std::string& file) {
    for (int i = from; i < from + n; ++i) {
        // Appended, not "p" + ...: g++ 12 takes the sum for an overlapping copy (-Wrestrict).
        std::string name = std::string("p").append(std::to_string(i));
        if (!answer(t, q_product, true) || !typeline(t, "наименование ", name + " 1.5 1 2 2005"))
            return false;
        file += name + "\n1.5\n1.2.2005\n";
    }
    return true;
}

TEST(EntryItem, AShopHoldsTwentyProductsAndTheFileFifty) {
    ptyrun t;
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t));
    std::string file;
    for (int s = 0; s < 2; ++s) {
        file.append("\n").append(std::to_string(s)).append("\nA\nB\n1\n");
        ASSERT_TRUE(shop(t, "A", "B", "1") && products(t, s * 20, 20, file));
        ASSERT_TRUE(see(t, "уже 20 продуктов") && pastpause(t, "x"));
        file += "***";
    }
    file += "\n2\nA\nB\n1\n";
    ASSERT_TRUE(shop(t, "A", "B", "1") && products(t, 40, 10, file));
    ASSERT_TRUE(see(t, "уже 50 продуктов") && pastpause(t, "x"));
    file += "***";
    // A shop without products still goes in.
    ASSERT_TRUE(shop(t, "C", "D", "2") && see(t, "уже 50 продуктов") && pastpause(t, "x"));
    file += "\n3\nC\nD\n2\n***";
    ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
    t.send("x");
    EXPECT_EQ(t.readfile("db.dat"), file);

    EXPECT_TRUE(analysed(t, 4));
}

TEST(EntryItem, WordsTypedOnAKoi8rConsoleAreStoredInWindows1251) {
    ptyopts o;
    o.locale = rulocale("KOI8-R");
    ptyrun t(o);
    t.writefile("db.dat", "");
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Садовая", "12а"));
    ASSERT_TRUE(product(t, "хлеб", "25.5", "1", "Мая", "2005"));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"),
              storage("\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n1.Мая.2005\n***"));
}

TEST(EntryItem, ARunKilledMidEntryKeepsTheOldFileAndHindersNoLaterRun) {
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig);
        const std::string old = storage(twoshops);
        ptyrun t;
        t.writefile("db.dat", old);
        ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && typeline(t, "город ", "Тверь"));
        ASSERT_TRUE(see(t, "улица "));
        EXPECT_EQ(t.listdir().size(), 2u); // the filling goes to a file of its own
        t.signal(sig);
        EXPECT_EQ(t.waitexit(), 128 + sig);
        EXPECT_EQ(t.readfile("db.dat"), old);
        if (sig == SIGTERM) {
            EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
            continue;
        }
        // What SIGKILL leaves behind does not stand in a later run's way; the later filling
        // keeps the old shops in db.dat.bak.
        std::vector<std::string> left = t.listdir();
        left.insert(left.begin() + 1, "db.dat.bak");
        ptyopts o;
        o.in = &t.files();
        ptyrun again(o);
        ASSERT_TRUE(startfill(again) && shop(again, "Тверь", "Лесная", "3") && finish(again));
        EXPECT_EQ(again.readfile("db.dat"), storage("\n0\nТверь\nЛесная\n3\n***"));
        EXPECT_EQ(again.listdir(), left);
    }
}

mode_t modeof(const ptyrun& t, const std::string& name) {
    struct stat st {};
    return stat(t.path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every way a filling replaces a db.dat that holds shops keeps them in db.dat.bak, with the
// old file's permission bits, over an older copy too; an empty db.dat keeps no copy and leaves
// an older one alone; No to filling changes neither file.
TEST(EntryItem, AReplacedDbDatIsKeptInDbDatBak) {
    struct tcase {
        const char* what;
        std::string old;   // db.dat before
        const char* older; // db.dat.bak before, or nullptr
        bool fill;         // Yes to filling
        bool shop;         // one shop typed in
        std::string bak;   // db.dat.bak after ("" for none)
    };
    const std::string shops = storage(twoshops), one = storage(mirashop);
    const tcase cases[] = {
        {"a shop typed in", shops, nullptr, true, true, shops},
        {"Yes, then No to every shop", shops, nullptr, true, false, shops},
        {"an older copy replaced", shops, "older", true, true, shops},
        {"an empty db.dat", "", nullptr, true, true, ""},
        {"an empty db.dat, an older copy", "", "older", true, true, "older"},
        {"No to filling", shops, "older", false, false, "older"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyrun t;
        t.writefile("db.dat", c.old);
        ASSERT_EQ(chmod(t.path("db.dat").c_str(), 0604), 0);
        if (c.older) {
            t.writefile("db.dat.bak", c.older);
            ASSERT_EQ(chmod(t.path("db.dat.bak").c_str(), 0600), 0);
        }
        ASSERT_TRUE(choose(t, 2) && answer(t, fillq(t), c.fill));
        if (c.fill) {
            if (c.shop) {
                ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
            }
            ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
            t.send("x");
        }
        ASSERT_TRUE(see(t, pausetext));
        EXPECT_EQ(t.readfile("db.dat"), c.fill ? (c.shop ? one : "") : c.old);
        EXPECT_EQ(t.readfile("db.dat.bak"), c.bak);
        if (!c.bak.empty()) {
            // A fresh copy has db.dat's bits; an older one keeps its own.
            EXPECT_EQ(modeof(t, "db.dat.bak"), c.bak == c.old ? 0604u : 0600u);
        }
        std::vector<std::string> want = {"db.dat"};
        if (!c.bak.empty())
            want.push_back("db.dat.bak");
        EXPECT_EQ(t.listdir(), want);
    }
}

// A db.dat.bak that could be neither replaced nor made is found before the first question:
// nothing is typed in vain, and both files stay as they were.
TEST(EntryItem, NoCopyNoReplacement) {
    struct tcase {
        const char* what;
        std::function<void(ptyrun&)> make;
    };
    const tcase cases[] = {
        {"a directory", [](ptyrun& t) { ASSERT_EQ(mkdir(t.path("db.dat.bak").c_str(), 0755), 0); }},
        {"the user's own read-only copy",
         [](ptyrun& t) {
             t.writefile("db.dat.bak", "older");
             ASSERT_EQ(chmod(t.path("db.dat.bak").c_str(), 0444), 0);
         }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        if (!ordinary())
            o.uid = unprivuid(); // root may replace a read-only file
        ptyrun t(o);
        const std::string old = storage(twoshops);
        t.writefile("db.dat", old);
        ASSERT_EQ(chmod(t.path("db.dat").c_str(), 0666), 0);
        c.make(t);
        ASSERT_TRUE(choose(t, 2) && answer(t, fillq(t), true));
        ASSERT_TRUE(see(t, "файл db.dat.bak нельзя заменить, а без копии db.dat ввод невозможен"));
        ASSERT_TRUE(see(t, pausetext));
        EXPECT_EQ(t.output().find("ввести данные?"), std::string::npos);
        EXPECT_EQ(t.readfile("db.dat"), old);
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
    }
}

// A filling whose last step fails, whatever the cause, keeps what was typed in db.dat.new beside
// db.dat, and says so; db.dat stays as it was and no temporary file is left.
TEST(EntryItem, ALastStepThatFailsKeepsTheTypedShopsInAFileOfTheirOwn) {
    struct tcase {
        const char* what;
        fault f;
        const char* told;
    };
    const tcase cases[] = {
        {"the copy's rename",
         {"rename", "db.dat.bak", 1, "EIO"},
         "копию db.dat.bak сделать не удалось"},
        {"a full disk under the copy",
         {"write", "db.dat.bak", 1, "ENOSPC"},
         "копию db.dat.bak сделать не удалось"},
        {"db.dat's rename", {"rename", "db.dat.tmp", 1, "EIO"}, "файл db.dat записать не удалось"},
        {"a full disk at db.dat's sync",
         {"fsync", "db.dat.tmp", 1, "ENOSPC"},
         "файл db.dat записать не удалось"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        o.env = faultvars(c.f);
        ptyrun t(o);
        const std::string old = storage(oneshop);
        t.writefile("db.dat", old);
        ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
        ASSERT_TRUE(answer(t, q_shop, false));
        ASSERT_TRUE(see(t, c.told));
        ASSERT_TRUE(see(t, "введённое записано в файл db.dat.new"));
        t.send("x");
        ASSERT_TRUE(see(t, pausetext));
        EXPECT_EQ(t.readfile("db.dat"), old);
        EXPECT_EQ(t.readfile("db.dat.new"), storage(mirashop));
        // The copy is made before db.dat's own last step.
        bool bak = c.f.path == "db.dat.tmp";
        EXPECT_EQ(t.readfile("db.dat.bak"), bak ? old : "");
        std::vector<std::string> want = {"db.dat", "db.dat.new"};
        if (bak)
            want.insert(want.begin() + 1, "db.dat.bak");
        EXPECT_EQ(t.listdir(), want);
    }
}

// Memory that runs out at the last step, where the old content is copied, loses nothing typed
// either: it stays in db.dat.new, and the message says why db.dat is as it was.
TEST(EntryItem, MemoryRunningOutAtTheLastStepKeepsTheTypedShops) {
    scratch armdir;
    const std::string armed = armdir.path("armed");
    ptyopts o;
    // From the last answer on, the first allocation as large as a piece of the copy fails.
    o.env = faultvars({"new", "", 1});
    o.env.push_back("FAULT_ARMED=" + armed);
    o.env.push_back("FAULT_SIZE=65536");
    ptyrun t(o);
    std::string old = storage(oneshop);
    while (old.size() < 200000) // more than a piece of the copy
        old += storage("\n1\nTver\nMira\n7\n***");
    t.writefile("db.dat", old);
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
    std::ofstream(armed) << "";
    ASSERT_TRUE(answer(t, q_shop, false));
    ASSERT_TRUE(see(t, "не хватило памяти: файл db.dat оставлен прежним, введённое записано в "
                       "файл db.dat.new"));
    ASSERT_EQ(unlink(armed.c_str()), 0);
    t.send("x");
    ASSERT_TRUE(see(t, pausetext));
    EXPECT_EQ(t.readfile("db.dat"), old);
    EXPECT_EQ(t.readfile("db.dat.new"), storage(mirashop));
    EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.new"}));
}

// A link put in db.dat's place while the filling is put in place lends the new db.dat neither
// its target's bits nor its owner, and nothing is written through it.
TEST(EntryItem, ALinkPutInDbDatsPlaceAtTheEndLendsItNothing) {
    scratch holddir;
    const std::string held = holddir.path("held");
    ptyopts o;
    // Held at the sync of the new db.dat, before its bits are given.
    o.env = faultvars({"fsync", "db.dat.tmp", 1});
    o.env.push_back("FAULT_HOLD=" + held);
    ptyrun t(o);
    t.writefile("db.dat", storage(oneshop));
    ASSERT_EQ(chmod(t.path("db.dat").c_str(), 0640), 0);
    t.writefile("theirs", "theirs");
    ASSERT_EQ(chmod(t.path("theirs").c_str(), 04777), 0);
    if (asroot()) {
        privileged(chown(t.path("theirs").c_str(), unprivuid(), unprivuid()) == 0,
                   "chown to another user");
        ASSERT_EQ(chmod(t.path("theirs").c_str(), 04777), 0);
    }
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false) &&
                answer(t, q_shop, false));
    for (int i = 0; i < 500 && access(held.c_str(), F_OK) != 0; ++i)
        usleep(10000);
    ASSERT_EQ(access(held.c_str(), F_OK), 0);
    ASSERT_EQ(unlink(t.path("db.dat").c_str()), 0);
    ASSERT_EQ(symlink("theirs", t.path("db.dat").c_str()), 0);
    ASSERT_EQ(unlink(held.c_str()), 0);
    ASSERT_TRUE(see(t, closing));
    struct stat st {};
    ASSERT_EQ(lstat(t.path("db.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(t.readfile("db.dat"), storage(mirashop));
    EXPECT_EQ(t.readfile("theirs"), "theirs");
}

} // namespace
