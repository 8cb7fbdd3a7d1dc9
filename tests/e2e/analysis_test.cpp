// Menu item 1 as a user runs it: db.dat loaded, a product chosen, out.dat written and shown.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"

namespace {

// What the viewer shows of a UTF-8 text on the runs' terminal of 80 columns: every word after
// one space and one space at the end, a line end (as the terminal writes it) before a space
// and its word that would pass the last column.
std::string words(std::string_view text) {
    const std::size_t cols = 80;
    std::vector<std::string> list;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of(" \n", at);
        end = end == std::string_view::npos ? text.size() : end;
        if (end > at)
            list.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    list.emplace_back(); // the space after the last word
    std::string shown;
    std::size_t col = 0;
    for (const std::string& w : list) {
        std::size_t width = 1 + utf8chars(w);
        if (col > 0 && col + width > cols) {
            shown += "\r\n";
            col = 0;
        }
        shown += " " + w;
        col += width;
    }
    return shown;
}

// The size report with its pause, answered.
bool sizereport(ptyrun& t, int shops) {
    if (!see(t, "стека sshop успешно создан и имеет " + std::to_string(shops) +
                    " эллемент(ов)\r\n\r\n" + std::string(pausetext)))
        return false;
    t.send(" ");
    return true;
}

// The viewer's question answered Yes, then what it shows, the frame's line ends and pause;
// the key for the pause is left to the caller.
bool viewer(ptyrun& t, std::string_view shown) {
    return answer(t, q_view, true) &&
           see(t, std::string(shown) + "\r\n\r\n\r\n" + std::string(pausetext));
}

// The whole of item 1 on the two shops in Тверь, хлеб chosen, up to the key that ends it;
// returns out.dat.
std::string twoshopsitem(ptyrun& t) {
    std::string none = "\x01";
    if (!choose(t, 1) || !sizereport(t, 2) ||
        !showsexactly(t, listscreen(productmenutitle, {"хлеб", "молоко", "хлеб"}, 0)))
        return none;
    t.send(k_enter);
    if (!viewer(t, words(twoshopsbread) + "\r" + std::string(noshopline)))
        return none;
    t.send(" ");
    return t.readfile("out.dat");
}

TEST(AnalysisItem, WholeItemTwiceInARowInEitherLocale) {
    // A Russian locale writes "," as its decimal point; the report must not.
    for (const std::string& locale : {std::string("C.UTF-8"), rulocale("UTF-8")}) {
        ptyopts o;
        o.locale = locale;
        ptyrun t(o);
        t.writefile("db.dat", storage(twoshops));
        EXPECT_EQ(twoshopsitem(t), storage(twoshopsbread)) << locale;
        // The stack was emptied by the first pass, so the count is the same.
        EXPECT_EQ(twoshopsitem(t), storage(twoshopsbread)) << locale;
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"})) << locale;
        EXPECT_EQ(t.readfile("db.dat"), storage(twoshops)) << locale;
        EXPECT_TRUE(showsexactly(t, menuof(t, 0))) << locale;
    }
}

TEST(AnalysisItem, ShopsAboveTheThresholdMostRecentFirst) {
    ptyrun t;
    t.writefile("db.dat", storage(threeshops));
    t.writefile("out.dat", "an older report\n");
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(sizereport(t, 3));
    ASSERT_TRUE(
        showsexactly(t, listscreen(productmenutitle, {"хлеб", "молоко", "хлеб", "хлеб"}, 0)));
    // Up from the first item marks the last; any хлеб item gives the same report.
    t.send(k_up);
    ASSERT_TRUE(
        showsexactly(t, listscreen(productmenutitle, {"хлеб", "молоко", "хлеб", "хлеб"}, 3)));
    t.send(k_enter);
    ASSERT_TRUE(viewer(t, words(threeshopsbread)));
    EXPECT_EQ(t.readfile("out.dat"), storage(threeshopsbread));
    t.send(" ");
    EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
}

TEST(AnalysisItem, WithoutDbDatSaysHowToCreateIt) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(showsexactly(t, "Файл с данными не существуе\nДля его создания воспользуйтесь "
                                "пунктом меню создать файл\n\n\n" +
                                    std::string(pausetext)));
    t.send("x");
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_FALSE(t.exists("db.dat"));
}

TEST(AnalysisItem, AFileWithNothingToLoadSaysSoAndWritesNoReport) {
    struct tcase {
        const char* what;
        std::string db;
        bool yes; // the viewer's answer
    };
    const std::vector<tcase> cases = {
        {"empty file", "", true},
        {"whitespace only", " \r\n\t\n", true},
        {"the end mark alone", "***", true},
        {"the end mark alone, viewer declined", "***", false},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyrun t;
        t.writefile("db.dat", c.db);
        ASSERT_TRUE(choose(t, 1));
        ASSERT_TRUE(see(t, crlf("файл пуст, заполните файл воспользовавшись вторым пунктом "
                                "главного меню\n" +
                                std::string(pausetext))));
        t.send(" ");
        ASSERT_TRUE(see(t, "стек пуст"));
        ASSERT_TRUE(answer(t, q_view, c.yes));
        if (c.yes) {
            EXPECT_TRUE(see(t, "файл не существует\r\n\r\n\r\n" + std::string(pausetext)));
        } else {
            ASSERT_TRUE(see(t, pausetext));
            EXPECT_EQ(t.screen().find("файл не существует"), std::string::npos);
        }
        t.send(" ");
        EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
        EXPECT_FALSE(t.exists("out.dat"));
    }
}

TEST(AnalysisItem, ARefusedFileLeavesTheOldReport) {
    ptyrun t;
    // Line 7 holds a price with a decimal comma.
    std::string db(twoshops);
    db.replace(db.find("25.5"), 4, "25,50");
    t.writefile("db.dat", storage(db));
    const std::string old = storage("старый отчёт \n");
    t.writefile("out.dat", old);
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(see(t, "строка 7"));
    ASSERT_TRUE(pastpause(t));
    ASSERT_TRUE(see(t, "стек пуст"));
    // No product menu: the viewer shows the report of an earlier pass.
    ASSERT_TRUE(viewer(t, " старый отчёт "));
    EXPECT_EQ(t.output().find(productmenutitle), std::string::npos);
    EXPECT_EQ(t.readfile("out.dat"), old);
    t.send(" ");
    EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
}

// A db.dat saved in UTF-8 is refused, naming its encoding and the command that turns it back;
// one that Windows' `copy /a` ended with a Ctrl+Z loads as it is.
TEST(AnalysisItem, AFileInUTF8IsRefusedWithTheWayBackAndACtrlZAtItsEndIsNoByteOfIt) {
    ptyrun t;
    const std::string utf8(twoshops);
    t.writefile("db.dat", utf8);
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(see(t, crlf("ошибка в файле db.dat: он записан в кодировке UTF-8, а нужна "
                            "Windows-1251\n"
                            "перекодируйте его командой\n"
                            "  iconv -f UTF-8 -t CP1251 db.dat > db1251.dat && mv db1251.dat "
                            "db.dat\n"
                            "файл не загружен\n")));
    ASSERT_TRUE(pastpause(t));
    ASSERT_TRUE(see(t, "стек пуст"));
    ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_EQ(t.readfile("db.dat"), utf8);

    t.writefile("db.dat", storage(twoshops) + "\r\n\x1a");
    EXPECT_TRUE(toproducts(t, 2));
}

TEST(AnalysisItem, AReportThatCannotBeWrittenIsToldAndTheShopsAreTakenAllTheSame) {
    ptyrun t;
    t.writefile("db.dat", storage(twoshops));
    ASSERT_EQ(mkdir(t.path("out.dat").c_str(), 0755), 0);
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(sizereport(t, 2));
    ASSERT_TRUE(see(t, productmenutitle));
    t.send(k_enter);
    ASSERT_TRUE(see(t, "не удалось записать файл out.dat"));
    ASSERT_TRUE(pastpause(t));
    // A directory stands there: not missing, but no file to read.
    ASSERT_TRUE(viewer(t, "не удалось прочитать файл out.dat"));
    t.send(" ");
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    struct stat st;
    ASSERT_EQ(stat(t.path("out.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"}));
    // The shops were taken off the stack all the same: the next pass counts 2 again.
    t.send(k_enter);
    EXPECT_TRUE(sizereport(t, 2));
}

TEST(AnalysisItem, ShopsWithoutProductsGiveNoProductMenuAndNoReport) {
    ptyrun t;
    t.writefile("db.dat", storage("\n0\nТверь\nМира\n7\n***\n1\nТверь\nЛесная\n3\n***"));
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(sizereport(t, 2));
    ASSERT_TRUE(see(t, "в магазинах нет ни одного товара"));
    ASSERT_TRUE(pastpause(t));
    ASSERT_TRUE(viewer(t, "файл не существует"));
    EXPECT_EQ(t.output().find(productmenutitle), std::string::npos);
    EXPECT_FALSE(t.exists("out.dat"));
    t.send(" ");
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.send(k_enter);
    EXPECT_TRUE(sizereport(t, 2));
}

// When this search wrote no report, Yes to the viewer shows the out.dat of an earlier one under
// a line that says so, never as this search's result; with none, "файл не существует".
TEST(AnalysisItem, AnEarlierReportIsShownAsSuch) {
    const std::string old = "старый отчёт \n";
    const std::string earlier = "в файле out.dat результаты прежнего поиска:\n старый отчёт ";
    const std::string refused = [] {
        std::string db(twoshops);
        return db.replace(db.find("25.5"), 4, "25,50");
    }();
    struct tcase {
        const char* what;
        std::string db;
        bool report;                        // an out.dat is there before the run
        bool nowrite;                       // no file may grow: out.dat cannot be replaced
        std::function<bool(ptyrun&)> steps; // from item 1 up to the viewer's question
        std::string shown;                  // after the question's screen
    };
    auto unloaded = [](std::string_view says) {
        return [says](ptyrun& t) { return see(t, says) && pastpause(t) && see(t, "стек пуст"); };
    };
    const std::vector<tcase> cases = {
        {"an empty db.dat", "", true, false, unloaded("файл пуст"), earlier},
        {"a refused db.dat", refused, true, false, unloaded("строка 7"), earlier},
        {"shops without products", "\n0\nТверь\nМира\n7\n***", true, false,
         [](ptyrun& t) {
             return sizereport(t, 1) && see(t, "в магазинах нет ни одного товара") && pastpause(t);
         },
         earlier},
        {"out.dat that cannot be replaced", std::string(twoshops), true, true,
         [](ptyrun& t) {
             if (!sizereport(t, 2) || !see(t, productmenutitle))
                 return false;
             t.send(k_enter);
             return see(t, "не удалось записать файл out.dat") && pastpause(t);
         },
         earlier},
        {"no earlier report", "", false, false, unloaded("файл пуст"), "файл не существует"},
        {"this search's report", std::string(twoshops), true, false,
         [](ptyrun& t) {
             if (!sizereport(t, 2) || !see(t, productmenutitle))
                 return false;
             t.send(k_enter);
             return true;
         },
         words(twoshopsbread) + "\r" + std::string(noshopline)},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        if (c.nowrite)
            o.setup = [] {
                rlimit none{0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            };
        ptyrun t(o);
        t.writefile("db.dat", storage(c.db));
        if (c.report)
            t.writefile("out.dat", storage(old));
        ASSERT_TRUE(choose(t, 1));
        ASSERT_TRUE(c.steps(t));
        ASSERT_TRUE(answer(t, q_view, true));
        std::string shown = c.shown;
        for (std::size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos;)
            shown.erase(at, 1);
        EXPECT_TRUE(
            showsexactly(t, yesnotaken(q_view, true) + shown + "\n\n\n" + std::string(pausetext)));
        t.send(" ");
        EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
    }
}

} // namespace
