// shopprice.exe as a user at a Windows console meets it, run under Wine in a pseudo-terminal:
// the main menu and its keys, the code pages the console gives, the analysis and a filling
// with the CRLF files they write, files going between the Windows and the Linux program, Esc,
// Ctrl+C, the options and a piped input. Screens are compared as their text (see winerun.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"
#include "wine/winerun.h"

namespace {

std::string exe() {
    std::string e = winbuilt("shopprice.exe");
    EXPECT_EQ(access(e.c_str(), R_OK), 0) << e << " is not built";
    return e;
}

// The Linux program, run in the folder of `t` with `keys` for its standard input; its exit
// status.
int linuxrun(const winerun& t, std::string_view keys) {
    return runscript(t.files(), keys).status;
}

const std::vector<std::string> alllocales = {"ru_RU.UTF-8", "ru_RU.IBM866", "ru_RU.CP1251",
                                             "ru_RU.KOI8-R"};

} // namespace

// Whatever the terminal's encoding, a Russian locale gives the console code page 866; Wine
// turns the program's bytes into the terminal's encoding and typed keys into key events.
TEST(Program, MainMenuAndItsKeysInEveryTerminalEncoding) {
    struct step {
        const char* key;
        std::string bytes;
        int mark; // the item marked after it, 0-based
    };
    const std::vector<step> steps = {
        {"Down", std::string(k_down), 1},
        {"P", "P", 2},
        {"Up", std::string(k_up), 1},
        // "р" is 224 in code page 866, as is the arrows' first code: a letter moves nothing.
        {"р then Up", "р" + std::string(k_up), 0},
        {"Up past the first", std::string(k_up), 3},
        {"Home", "\x1b[H", 0},
        {"End", "\x1b[F", 3},
        {"PgUp", "\x1b[5~", 0},
        {"PgDn", "\x1b[6~", 3},
    };
    for (const std::string& locale : alllocales) {
        SCOPED_TRACE(locale);
        wineopts o;
        o.locale = locale;
        winerun t(exe(), o);
        ASSERT_TRUE(showsexactly(t, mainmenu(0)));
        for (const step& s : steps) {
            SCOPED_TRACE(s.key);
            t.send(console(t, s.bytes));
            ASSERT_TRUE(showsexactly(t, mainmenu(s.mark)));
        }
        t.send(k_enter);
        ASSERT_TRUE(see(t, pausetext));
        t.send(" ");
        EXPECT_EQ(t.waitexit(), 0);
    }
}

// Keys the menu does not act on are consumed whole: no byte of their sequences moves the mark
// (F1's sequence ends in "P", which would).
TEST(Program, KeysTheMenuIgnoresMoveNothing) {
    const std::vector<std::pair<const char*, std::string>> keys = {
        {"F1", "\x1bOP"},         {"F5", "\x1b[15~"}, {"Insert", "\x1b[2~"}, {"Delete", "\x1b[3~"},
        {"Ctrl+Up", "\x1b[1;5A"}, {"Tab", "\t"},      {"Backspace", "\x7f"}, {"Ctrl+D", "\x04"},
    };
    winerun t(exe());
    ASSERT_TRUE(showsexactly(t, mainmenu(0)));
    int mark = 0;
    for (const auto& [name, bytes] : keys) {
        SCOPED_TRACE(name);
        t.send(bytes + std::string(k_down));
        mark = (mark + 1) % 4;
        ASSERT_TRUE(showsexactly(t, mainmenu(mark)));
    }
}

// The code page is the console's own, read at start: 866 as a Russian locale gives it, whatever
// the terminal's encoding, and 1251 and 65001 as chcp sets them. A typed word reaches db.dat in
// Windows-1251 in each.
TEST(Program, TypedWordsInEveryCodePageAndTerminalEncoding) {
    struct run {
        const char* locale;
        int codepage; // 0: the locale's, 866
    };
    const run runs[] = {{"ru_RU.UTF-8", 0},  {"ru_RU.IBM866", 0},   {"ru_RU.CP1251", 0},
                        {"ru_RU.KOI8-R", 0}, {"ru_RU.UTF-8", 1251}, {"ru_RU.UTF-8", 65001}};
    for (const run& r : runs) {
        SCOPED_TRACE(std::string(r.locale) + " " + std::to_string(r.codepage));
        wineopts o;
        o.locale = r.locale;
        o.codepage = r.codepage;
        winerun t(exe(), o);
        if (r.codepage != 0) {
            ASSERT_TRUE(see(t, "кодовая страница: " + std::to_string(r.codepage)));
        }
        t.writefile("db.dat", "");
        ASSERT_TRUE(startfill(t));
        ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), crlf(storage(mirashop)));
    }
}

// On a console the program writes UTF-16 and takes each key's UTF-16 character, so every code
// page reads the same: 437 and 850 (an English and a Western European Windows) show the menu in
// Cyrillic, and a Cyrillic word, « and » (which 866 lacks) reach db.dat in Windows-1251; a
// character Windows-1251 lacks is refused, named, and asked again.
TEST(Program, EveryCodePageReadsAndTypesRight) {
    const std::string want = crlf(storage("\n0\nТверь\n«Мира»\n7\n***"));
    for (int codepage : {437, 850, 866, 65001}) {
        SCOPED_TRACE(codepage);
        wineopts o;
        o.codepage = codepage;
        winerun t(exe(), o);
        ASSERT_TRUE(see(t, "кодовая страница: " + std::to_string(codepage)));
        t.writefile("db.dat", "");
        ASSERT_TRUE(choose(t, 2) && answer(t, q_fill, true) && answer(t, q_shop, true));
        ASSERT_TRUE(typeline(t, "город ", "Twéed"));
        ASSERT_TRUE(see(t, "в слове есть знаки, которых нет в кодировке Windows-1251"));
        ASSERT_TRUE(typeline(t, "город ", "Тверь") && typeline(t, "улица ", "«Мира»") &&
                    typeline(t, "номер дома ", "7") && finish(t));
        EXPECT_EQ(t.readfile("db.dat"), want);
    }
}

// The worked example, on a db.dat as the Linux program writes it (line feeds only).
TEST(Program, AnalysisOfThreeShopsWritesOutDatWithCrlf) {
    winerun t(exe());
    t.writefile("db.dat", storage(threeshops));
    ASSERT_TRUE(toproducts(t, 3));
    ASSERT_TRUE(showsexactly(t, "выберите товар<<хлеб>>молокохлебхлеб"));
    t.send(k_up);
    ASSERT_TRUE(showsexactly(t, "выберите товархлебмолокохлеб<<хлеб>>"));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, true));
    ASSERT_TRUE(see(t, std::string(threeshopsbread) + std::string(pausetext)));
    EXPECT_EQ(t.readfile("out.dat"), crlf(storage(threeshopsbread)));
    EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"}));
    t.send(" ");
    EXPECT_TRUE(showsexactly(t, mainmenu(0)));
}

// A filling typed at the console, a slip mended with Backspace: db.dat with CRLF line ends,
// which the Windows program loads, and the Linux program too.
TEST(Program, FillingWritesDbDatWithCrlfThatBothProgramsLoad) {
    winerun t(exe());
    ASSERT_TRUE(choose(t, 2) && answer(t, q_create, true) && answer(t, q_fill, true));
    ASSERT_TRUE(shop(t, "Тверб\x7fь", "Садовая", "12а"));
    ASSERT_TRUE(product(t, "хлеб", "25.5", "12", "05", "2005"));
    ASSERT_TRUE(product(t, "молоко", "40", "13", "05", "2005"));
    ASSERT_TRUE(answer(t, q_product, false));
    ASSERT_TRUE(shop(t, "Тверь", "Лесная", "3"));
    ASSERT_TRUE(product(t, "хлеб", "31", "14", "05", "2005"));
    ASSERT_TRUE(finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), crlf(storage(twoshops)));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    ASSERT_TRUE(toproducts(t, 2));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, false) && see(t, pausetext));
    EXPECT_EQ(t.readfile("out.dat"), crlf(storage(twoshopsbread)));

    // The Linux program on the same folder: the analysis of the first product, хлеб.
    std::remove(t.path("out.dat").c_str());
    EXPECT_EQ(linuxrun(t, s_analyse), 0);
    EXPECT_EQ(t.readfile("out.dat"), storage(twoshopsbread));
}

// The other way: a shop the Linux program filled in (line feeds only), analysed here.
TEST(Program, ADbDatTheLinuxProgramFilledLoads) {
    winerun t(exe());
    t.writefile("db.dat", "");
    ASSERT_EQ(linuxrun(t, s_mirashop + "\rхлеб\n36\n15\n05\n2005\n" + s_endfill), 0);
    const std::string_view filled = "\n0\nТверь\nМира\n7\nхлеб\n36\n15.05.2005\n***";
    ASSERT_EQ(t.readfile("db.dat"), storage(filled));
    ASSERT_TRUE(toproducts(t, 1));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, false) && see(t, pausetext));
    EXPECT_EQ(t.readfile("out.dat"),
              crlf(storage("Данные магазины имеют в наличии товар хлеб превышающий по цене "
                           "среднюю 36 по магазинам на 10%: \n")));
}

// A filling over a db.dat that holds shops keeps its bytes, line feeds and all, in db.dat.bak;
// while it runs, a second copy of the program in the same folder is told it cannot fill.
TEST(Program, AFillingKeepsTheOldFileAndHoldsOffASecondCopy) {
    winerun t(exe());
    t.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(t));
    ASSERT_TRUE(showsexactly(t, yesno(q_shop, true)));
    {
        wineopts there;
        there.in = &t.files();
        winerun second(exe(), there);
        ASSERT_TRUE(startfill(second));
        EXPECT_TRUE(see(second, "файл db.dat сейчас заполняет другая копия программы"));
    }
    ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), crlf(storage(mirashop)));
    EXPECT_EQ(t.readfile("db.dat.bak"), storage(oneshop));
    EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
}

// db.dat held open by another Windows program (an editor, a backup program: open, but not for
// deleting) is told at the filling's start, before its first question, so that nothing is typed
// in vain; a hold of a moment (an antivirus, an indexer) when the filling ends fails nothing, as
// the replacement tries again; a hold that lasts fails it, told by its kind, db.dat as it was.
TEST(Program, ADbDatAnotherProgramHoldsIsToldAtOnceAndAMomentsHoldPasses) {
    const std::string holder = winbuilt("tests/holdfile.exe");
    {
        winerun t(exe());
        t.writefile("db.dat", storage(oneshop));
        wineopts there;
        there.in = &t.files();
        there.args = {"db.dat"};
        winerun h(holder, there);
        ASSERT_TRUE(see(h, "held"));
        ASSERT_TRUE(startfill(t));
        ASSERT_TRUE(see(t, "файл db.dat нельзя открыть для записи, ввод невозможен"));
        ASSERT_TRUE(see(t, "причина: файл занят другой программой"));
        EXPECT_EQ(t.text().find("ввести данные?"), std::string::npos) << t.text();
        EXPECT_EQ(t.readfile("db.dat"), storage(oneshop));
    }
    for (bool moment : {true, false}) {
        SCOPED_TRACE(moment ? "held a moment" : "held for good");
        winerun t(exe());
        t.writefile("db.dat", storage(oneshop));
        ASSERT_TRUE(startfill(t));
        ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
        ASSERT_TRUE(t.showsexactly(yesno(q_shop, true))) << t.screen();
        wineopts there;
        there.in = &t.files();
        there.args = {"db.dat"};
        if (moment)
            there.args.push_back("700");
        winerun h(holder, there);
        ASSERT_TRUE(see(h, "held"));
        ASSERT_TRUE(answer(t, q_shop, false));
        if (moment) {
            ASSERT_TRUE(see(t, closing));
            EXPECT_EQ(t.readfile("db.dat"), crlf(storage(mirashop)));
        } else {
            ASSERT_TRUE(
                see(t, "файл db.dat записать не удалось, в нём осталось прежнее содержимое"));
            ASSERT_TRUE(see(t, "причина: файл занят другой программой"));
            EXPECT_EQ(t.readfile("db.dat"), storage(oneshop));
        }
        EXPECT_EQ(t.readfile("db.dat.bak"), storage(oneshop));
    }
}

// A folder whose path is near MAX_PATH deep: db.dat fits in it, its temporary file does not,
// so the program's names reach the system in their "\\?\" form; a filling and a report work.
TEST(Program, AFolderNearMaxPathDeep) {
    scratch root;
    std::string sub;
    // Windows sees the folder as "Z:" and its path: 250 characters.
    while (root.path(sub).size() + 2 < 250) {
        std::size_t room = std::min<std::size_t>(100, 250 - 2 - root.path(sub).size() - 1);
        sub.append(sub.empty() ? "" : "/").append(room, 'd');
        ASSERT_EQ(mkdir(root.path(sub).c_str(), 0755), 0) << sub;
    }
    ASSERT_EQ(root.path(sub).size() + 2, 250u);
    wineopts o;
    o.in = &root;
    o.sub = sub;
    winerun t(exe(), o);
    t.writefile(sub + "/db.dat", storage(threeshops));
    ASSERT_TRUE(toproducts(t, 3));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, false) && see(t, pausetext));
    EXPECT_EQ(t.readfile(sub + "/out.dat"), crlf(storage(threeshopsbread)));
    t.send(" ");
    // db.dat, in the deep folder, holds shops.
    ASSERT_TRUE(choose(t, 2) && answer(t, q_fillkept, true));
    ASSERT_TRUE(shop(t, "Тверь", "Мира", "7") && finish(t));
    EXPECT_EQ(t.readfile(sub + "/db.dat"), crlf(storage(mirashop)));
    EXPECT_EQ(t.readfile(sub + "/db.dat.bak"), storage(threeshops));
}

// A lone Esc is a key at once, not the start of a sequence: it leaves a filling, which drops
// its temporary file and leaves db.dat as it was.
TEST(Program, EscLeavesAFillingWithTheFilesAsTheyWere) {
    winerun t(exe());
    t.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(t) && answer(t, q_shop, true));
    ASSERT_TRUE(see(t, "город "));
    t.send(console(t, "Тве") + std::string(k_esc));
    ASSERT_TRUE(see(t, std::string(cancelled) + std::string(pausetext)));
    EXPECT_EQ(t.readfile("db.dat"), storage(oneshop));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    t.send(" ");
    EXPECT_TRUE(showsexactly(t, mainmenu(0)));
}

// The window's height comes from the console: the assignment screen stops when a small window
// is full, and Esc shows the rest at once.
TEST(Program, ALongScreenIsPagedToTheConsolesWindow) {
    wineopts o;
    o.rows = 10;
    winerun t(exe(), o);
    ASSERT_TRUE(choose(t, 3));
    ASSERT_TRUE(see(t, pagemark(1, 9, 27)));
    // Forward and back with the console's own keys, as on a terminal.
    t.send(" ");
    ASSERT_TRUE(see(t, pagemark(10, 18, 27)));
    t.send("\x1b[5~"); // PgUp
    ASSERT_TRUE(see(t, pagemark(1, 9, 27)));
    t.send("\x1b[6~"); // PgDn
    ASSERT_TRUE(see(t, pagemark(10, 18, 27)));
    t.send(k_esc);
    ASSERT_TRUE(see(t, "нажмите любую клавишу для возврата в главное меню"));
    t.send(" ");
    EXPECT_TRUE(showsexactly(t, mainmenu(0)));
}

// Input ended at a prompt (Ctrl+D on an empty line: Wine's console passes no Ctrl+Z on): from
// cmd the run ends at once; alone on its console, as Explorer starts it, the message waits for a
// key before the window goes.
TEST(Program, InputEndedWaitsForAKeyOnlyOnAConsoleOfItsOwn) {
    for (bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone on the console" : "from cmd");
        wineopts o;
        o.codepage = alone ? 0 : 866;
        winerun t(exe(), o);
        t.writefile("db.dat", "");
        ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && see(t, "город "));
        t.send("\x04");
        ASSERT_TRUE(see(t, "Ввод закончился: работа программы завершена."));
        if (alone) {
            ASSERT_TRUE(see(t, pausetext));
            EXPECT_EQ(t.waitexit(500), -1) << "the window closed unread";
            t.send(" ");
        }
        EXPECT_EQ(t.waitexit(), 1);
        EXPECT_EQ(t.readfile("db.dat"), "");
    }
}

// Ctrl+C reaches the console's handler in a thread of its own while the program waits for a
// key: the filling's temporary file goes, and the program ends as Ctrl+C ends one.
TEST(Program, CtrlCLeavesNoTemporaryFile) {
    winerun t(exe());
    t.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(t));
    ASSERT_TRUE(showsexactly(t, yesno(q_shop, true)));
    ASSERT_EQ(t.listdir().size(), 3u); // db.dat, the filling's lock and temporary files
    t.send("\x03");
    EXPECT_EQ(t.waitexit(), 0xC000013A & 0xff); // STATUS_CONTROL_C_EXIT's low byte
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(t.readfile("db.dat"), storage(oneshop));
}

// The options on the console's code page, and their exit statuses: run from cmd, which shares
// the console, they end at once; alone on the console, as Explorer starts a program, the window
// would close with the run, so the answer waits for a key. "/?" is the help; an argument is
// read in UTF-16 and shown as typed, Cyrillic included.
TEST(Program, OptionsAsOnLinux) {
    struct optcase {
        std::vector<std::string> args;
        std::string shown;
        int status;
    };
    const std::vector<optcase> cases = {
        {{"--version"},
         "shopprice " SHOPPRICE_VERSION "\nCopyright (c) 2026 Смирнова Анна Викторовна",
         0},
        {{"--help"}, "Использование: shopprice [ПАРАМЕТР]", 0},
        {{"/?"}, "Использование: shopprice [ПАРАМЕТР]", 0},
        {{"-x"}, "shopprice: неверный параметр \"-x\"; справка: shopprice --help", 2},
        {{"--тест"}, "shopprice: неверный параметр \"--тест\"; справка: shopprice --help", 2},
    };
    for (const optcase& c : cases) {
        for (bool alone : {false, true}) {
            SCOPED_TRACE(c.args[0] + (alone ? " alone on the console" : " from cmd"));
            wineopts o;
            o.args = c.args;
            o.codepage = alone ? 0 : 866;
            winerun t(exe(), o);
            EXPECT_TRUE(see(t, c.shown));
            if (alone) {
                EXPECT_TRUE(see(t, pausetext));
                EXPECT_EQ(t.waitexit(500), -1) << "the window closed unread";
                t.send(" ");
            }
            EXPECT_EQ(t.waitexit(), c.status);
        }
    }
    // The help tells the statuses as Windows gives them.
    wineopts o;
    o.args = {"--help"};
    o.codepage = 866;
    winerun t(exe(), o);
    EXPECT_TRUE(see(t, "0xC000013A (-1073741510) - прервана клавишами Ctrl+C, Ctrl+Break или "
                       "закрытием окна."));
    EXPECT_EQ(t.text().find("128+N"), std::string::npos);
}

// Standard input from a pipe: the same keys as bytes, and its end ends the run with status 1.
TEST(Program, PipedInputAsOnLinux) {
    wineopts o;
    o.pipein = true;
    {
        winerun t(exe(), o);
        t.send(s_leave);
        EXPECT_EQ(t.waitexit(), 0);
    }
    {
        winerun t(exe(), o);
        t.send(std::string(k_down));
        t.closein();
        EXPECT_TRUE(see(t, "Ввод закончился: работа программы завершена."));
        EXPECT_EQ(t.waitexit(), 1);
    }
}

// A target that is read-only, or no file at all, is a write failure told as such; nothing of
// it is touched and no temporary file stays.
TEST(Program, ATargetThatCannotBeReplacedIsAWriteFailure) {
    struct target {
        const char* what;
        void (*make)(const std::string& path);
    };
    const target targets[] = {
        {"read-only", [](const std::string& p) { chmod(p.c_str(), 0444); }},
        {"a directory",
         [](const std::string& p) {
             unlink(p.c_str());
             mkdir(p.c_str(), 0755);
         }},
    };
    for (const target& c : targets) {
        SCOPED_TRACE(c.what);
        winerun t(exe());
        t.writefile("db.dat", storage(oneshop));
        t.writefile("out.dat", "old");
        c.make(t.path("out.dat"));
        ASSERT_TRUE(toproducts(t, 1));
        t.send(k_enter);
        ASSERT_TRUE(see(t, "не удалось записать файл out.dat, результаты поиска не сохранены"));
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"}));
    }
    winerun t(exe());
    t.writefile("db.dat", storage(oneshop));
    chmod(t.path("db.dat").c_str(), 0444);
    ASSERT_TRUE(startfill(t));
    EXPECT_TRUE(see(t, "файл db.dat нельзя открыть для записи, ввод невозможен"));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(t.readfile("db.dat"), storage(oneshop));
}
