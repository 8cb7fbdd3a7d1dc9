// Menu item 1 as a user runs it: db.dat loaded, a product chosen, out.dat written and shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/pty.h"

namespace {

constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";
constexpr std::string_view question = "вывести содержимое файла с результатами поиска?";

std::string cp1251(std::string_view utf8) {
    return fromutf8(utf8, "CP1251");
}

// Two shops: 0 with хлеб 25.5 and молоко 40, 1 with хлеб 31.
const std::string twoshops = "\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005\nмолоко\n40\n"
                             "13.05.2005\n***\n1\nТверь\nЛесная\n3\nхлеб\n31\n14.05.2005\n***";

// Three shops selling хлеб at 22, 34 and 36; the first also sells молоко.
const std::string threeshops =
    "\n0\nТверь\nСадовая\n12а\nхлеб\n22\n12.05.2005\nмолоко\n40\n13.05.2005\n***"
    "\n1\nТверь\nЛесная\n3\nхлеб\n34\n14.05.2005\n***"
    "\n2\nТверь\nМира\n7\nхлеб\n36\n15.05.2005\n***";

const std::string twoshopsreport =
    "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 28.25 по "
    "магазинам на 10%: \n";

// What the viewer shows of a text: every word after one space, and one space at the end.
std::string words(std::string_view text) {
    std::string shown;
    bool inword = false;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n';
        if (!blank && !inword)
            shown += ' ';
        if (!blank)
            shown += c;
        inword = !blank;
    }
    return shown + " ";
}

// The console bytes of a text written with line feeds.
std::string onscreen(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

// From the main menu into item 1.
bool startitem(ptyrun& t) {
    if (!t.waitfor("главное меню"))
        return false;
    t.send(k_enter);
    return true;
}

// The size report with its pause, answered.
bool sizereport(ptyrun& t, int shops) {
    if (!t.waitfor("стека sshop успешно создан и имеет " + std::to_string(shops) +
                   " эллемент(ов)\r\n\r\n" + std::string(pausetext)))
        return false;
    t.send(" ");
    return true;
}

// The viewer's question answered Yes, then what it shows, the frame's line ends and pause.
bool viewer(ptyrun& t, std::string_view shown) {
    if (!t.waitfor(question))
        return false;
    t.send(k_enter);
    return t.waitfor(std::string(shown) + "\r\n\r\n\r\n" + std::string(pausetext));
}

// The whole of item 1 on the two-shop file, хлеб chosen, up to the key that ends it; returns
// out.dat.
std::string twoshopsitem(ptyrun& t) {
    std::string none = "\x01";
    if (!startitem(t) || !sizereport(t, 2) || !t.waitfor("выберите товар") ||
        !t.waitfor("\t\t  хлеб"))
        return none;
    EXPECT_EQ(t.screen(), "выберите товар\n\n\t\t<<хлеб>>\n\t\t  молоко\n\t\t  хлеб");
    t.send(k_enter);
    if (!viewer(t, words(twoshopsreport)))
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
        t.writefile("db.dat", cp1251(twoshops));
        EXPECT_EQ(twoshopsitem(t), cp1251(twoshopsreport)) << locale;
        // The stack was emptied by the first pass, so the count is the same.
        EXPECT_EQ(twoshopsitem(t), cp1251(twoshopsreport)) << locale;
        std::vector<std::string> files = t.listdir();
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"db.dat", "out.dat"})) << locale;
        EXPECT_EQ(t.readfile("db.dat"), cp1251(twoshops)) << locale;
        EXPECT_TRUE(t.waitfor("главное меню")) << locale;
    }
}

TEST(AnalysisItem, ShopsAboveTheThresholdMostRecentFirst) {
    ptyrun t;
    t.writefile("db.dat", cp1251(threeshops));
    t.writefile("out.dat", "an older report\n");
    ASSERT_TRUE(startitem(t));
    ASSERT_TRUE(sizereport(t, 3));
    ASSERT_TRUE(t.waitfor("выберите товар"));
    ASSERT_TRUE(t.waitfor("\t\t  хлеб\r\n\t\t  хлеб"));
    // Up from the first item marks the last; any хлеб item gives the same report.
    t.send(k_up);
    ASSERT_TRUE(t.waitfor("\t\t  молоко\r\n\t\t  хлеб\r\n\t\t<<хлеб>>"));
    t.send(k_enter);
    const std::string report =
        "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 30.6667 по "
        "магазинам на 10%: \n"
        "номер магазина 2 находится по адресу:  город Тверь улица Мира дом номер 7 \n"
        "цена продукта составляет 36 и превышает среднюю цену по  магазинам на 5.33333 \n"
        "номер магазина 1 находится по адресу:  город Тверь улица Лесная дом номер 3 \n"
        "цена продукта составляет 34 и превышает среднюю цену по  магазинам на 3.33333 \n";
    ASSERT_TRUE(viewer(t, words(report)));
    EXPECT_EQ(t.readfile("out.dat"), cp1251(report));
    t.send(" ");
    EXPECT_TRUE(t.waitfor("главное меню"));
}

TEST(AnalysisItem, NothingToLoad) {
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
        ptyrun t;
        t.writefile("db.dat", c.db);
        ASSERT_TRUE(startitem(t)) << c.what;
        ASSERT_TRUE(t.waitfor(
            onscreen("файл пуст, заполните файл воспользовавшись вторым пунктом главного меню\n" +
                     std::string(pausetext))))
            << c.what;
        t.send(" ");
        ASSERT_TRUE(t.waitfor("стек пуст")) << c.what;
        ASSERT_TRUE(t.waitfor(question)) << c.what;
        if (c.yes) {
            t.send(k_enter);
            EXPECT_TRUE(t.waitfor("файл не существует\r\n\r\n\r\n" + std::string(pausetext)))
                << c.what;
        } else {
            t.send(k_right);
            ASSERT_TRUE(t.waitfor("<< no >>")) << c.what;
            t.send(k_enter);
            ASSERT_TRUE(t.waitfor(pausetext)) << c.what;
            EXPECT_EQ(t.screen().find("файл не существует"), std::string::npos) << c.what;
        }
        t.send(" ");
        EXPECT_TRUE(t.waitfor("главное меню")) << c.what;
        EXPECT_FALSE(t.exists("out.dat")) << c.what;
    }
}

TEST(AnalysisItem, RefusedFileLeavesOldReport) {
    ptyrun t;
    // Line 7 holds a price with a decimal comma.
    std::string db = twoshops;
    db.replace(db.find("25.5"), 4, "25,50");
    t.writefile("db.dat", cp1251(db));
    const std::string old = cp1251("старый отчёт \n");
    t.writefile("out.dat", old);
    ASSERT_TRUE(startitem(t));
    ASSERT_TRUE(t.waitfor("строка 7"));
    ASSERT_TRUE(t.waitfor(pausetext));
    t.send(" ");
    ASSERT_TRUE(t.waitfor("стек пуст"));
    // No product menu: the viewer shows the report of an earlier pass.
    ASSERT_TRUE(viewer(t, " старый отчёт "));
    EXPECT_EQ(t.output().find("выберите товар"), std::string::npos);
    EXPECT_EQ(t.readfile("out.dat"), old);
    t.send(" ");
    EXPECT_TRUE(t.waitfor("главное меню"));
}

TEST(AnalysisItem, ReportThatCannotBeWritten) {
    ptyrun t;
    t.writefile("db.dat", cp1251(twoshops));
    ASSERT_EQ(mkdir(t.path("out.dat").c_str(), 0755), 0);
    ASSERT_TRUE(startitem(t));
    ASSERT_TRUE(sizereport(t, 2));
    ASSERT_TRUE(t.waitfor("выберите товар"));
    t.send(k_enter);
    ASSERT_TRUE(t.waitfor("не удалось записать файл out.dat"));
    ASSERT_TRUE(t.waitfor(pausetext));
    t.send(" ");
    // A directory stands there: not missing, but no file to read.
    ASSERT_TRUE(viewer(t, "не удалось прочитать файл out.dat"));
    t.send(" ");
    ASSERT_TRUE(t.waitfor("главное меню"));
    struct stat st;
    ASSERT_EQ(stat(t.path("out.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    std::vector<std::string> files = t.listdir();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"db.dat", "out.dat"}));
    // The shops were taken off the stack all the same: the next pass counts 2 again.
    t.send(k_enter);
    EXPECT_TRUE(sizereport(t, 2));
}

TEST(AnalysisItem, ShopsWithoutProducts) {
    ptyrun t;
    t.writefile("db.dat", cp1251("\n0\nТверь\nМира\n7\n***\n1\nТверь\nЛесная\n3\n***"));
    ASSERT_TRUE(startitem(t));
    ASSERT_TRUE(sizereport(t, 2));
    ASSERT_TRUE(t.waitfor("в магазинах нет ни одного товара"));
    ASSERT_TRUE(t.waitfor(pausetext));
    t.send(" ");
    ASSERT_TRUE(viewer(t, "файл не существует"));
    EXPECT_EQ(t.output().find("выберите товар"), std::string::npos);
    EXPECT_FALSE(t.exists("out.dat"));
    t.send(" ");
    ASSERT_TRUE(t.waitfor("главное меню"));
    t.send(k_enter);
    EXPECT_TRUE(sizereport(t, 2));
}

} // namespace
