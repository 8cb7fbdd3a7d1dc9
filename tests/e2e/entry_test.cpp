// Menu item 2 as a user meets it: creating db.dat and filling it at the keyboard.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/pty.h"

namespace {

// Bytes as db.dat holds them.
std::string cp(std::string_view utf8) {
    return fromutf8(utf8, "CP1251");
}

// The two shops a user enters in the main example, as db.dat must hold them.
const std::string twoshops =
    "\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005\nмолоко\n40\n13.05.2005\n***"
    "\n1\nТверь\nЛесная\n3\nхлеб\n31\n14.05.2005\n***";

const std::string_view q_create = "создать файл?";
const std::string_view q_fill = "хотите приступить к его заполнению?";
const std::string_view q_shop = "ввести данные?";
const std::string_view q_product = "ввести описание имеющегося продукта?";
const std::string_view closing = "нажмите любую клафишу";
const std::string_view pause = "Для продолжения";

// A user at the program in a terminal of the given encoding; texts are given in UTF-8.
struct user {
    ptyrun p;
    std::string enc;

    explicit user(const ptyopts& o = {}, std::string e = "UTF-8") : p(o), enc(std::move(e)) {}

    std::string con(std::string_view utf8) const {
        return enc == "UTF-8" ? std::string(utf8) : fromutf8(utf8, enc.c_str());
    }
    bool see(std::string_view utf8) {
        if (p.waitfor(con(utf8)))
            return true;
        ADD_FAILURE() << "not shown: " << utf8 << "\nscreen:\n" << toutf8(p.screen(), enc.c_str());
        return false;
    }
    // Chooses main menu item n (1-based).
    bool item(int n) {
        if (!see("главное меню"))
            return false;
        for (int i = 1; i < n; ++i)
            p.send(k_down);
        p.send(k_enter);
        return true;
    }
    bool answer(std::string_view question, bool yes) {
        if (!see(question))
            return false;
        if (!yes) {
            p.send(k_right);
            if (!see("<< no >>"))
                return false;
        }
        p.send(k_enter);
        return true;
    }
    // Types a line of words at a prompt.
    bool type(std::string_view prompt, std::string_view words) {
        if (!see(prompt))
            return false;
        p.send(con(words) + "\r");
        return true;
    }
    bool shop(std::string_view city, std::string_view street, std::string_view house) {
        return answer(q_shop, true) && type("город ", city) && type("улица ", street) &&
               type("номер дома ", house);
    }
    bool product(std::string_view name, std::string_view price, std::string_view day,
                 std::string_view month, std::string_view year) {
        return answer(q_product, true) && type("наименование ", name) && type("цена ", price) &&
               type("день  ", day) && type("месяц ", month) && type("год  ", year);
    }
    // Answers No to the product question and then to the shop question, and leaves the
    // dialogue by its closing key.
    bool finish() {
        if (!answer(q_product, false) || !answer(q_shop, false) || !see(closing))
            return false;
        p.send("x");
        return true;
    }
    // Opens item 2 on an existing db.dat and says Yes to filling it.
    bool startfill() { return item(2) && answer(q_fill, true); }
    // Past the shell's pause after item 2, runs item 1 and waits for its count of shops.
    bool analysed(int shops) {
        if (!see(pause))
            return false;
        p.send("x");
        return item(1) && see("имеет " + std::to_string(shops) + " эллемент(ов)");
    }
};

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(entry, mainExampleIsStoredByteForByteAndLoads) {
    user u;
    ASSERT_TRUE(u.item(2) && u.answer(q_create, true) && u.answer(q_fill, true));
    ASSERT_TRUE(u.shop("Тверь", "Садовая", "12а"));
    ASSERT_TRUE(u.product("хлеб", "25.5", "12", "05", "2005"));
    ASSERT_TRUE(u.product("молоко", "40", "13", "05", "2005"));
    ASSERT_TRUE(u.answer(q_product, false));
    ASSERT_TRUE(u.shop("Тверь", "Лесная", "3"));
    ASSERT_TRUE(u.product("хлеб", "31", "14", "05", "2005"));
    ASSERT_TRUE(u.finish());
    EXPECT_EQ(u.p.readfile("db.dat"), cp(twoshops));
    EXPECT_EQ(u.p.listdir(), std::vector<std::string>{"db.dat"});

    EXPECT_TRUE(u.analysed(2));
}

TEST(entry, noToCreatingMakesNothing) {
    user u;
    ASSERT_TRUE(u.item(2) && u.answer(q_create, false) && u.see(pause));
    EXPECT_TRUE(u.p.listdir().empty());
    EXPECT_EQ(u.p.output().find(q_fill), std::string::npos);
}

TEST(entry, createdThenNoShopsGivesAnEmptyFile) {
    user u;
    ASSERT_TRUE(u.item(2) && u.answer(q_create, true) && u.answer(q_fill, true));
    ASSERT_TRUE(u.answer(q_shop, false) && u.see(closing));
    EXPECT_EQ(u.p.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(u.p.readfile("db.dat"), "");
    mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(u.p.path("db.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(entry, noToFillingLeavesTheFileAsItWas) {
    user u;
    const std::string old = cp(twoshops) + "\r\n  \n";
    u.p.writefile("db.dat", old);
    ASSERT_TRUE(u.item(2) && u.answer(q_fill, false) && u.see(pause));
    EXPECT_EQ(u.p.readfile("db.dat"), old);
    EXPECT_EQ(u.p.listdir(), std::vector<std::string>{"db.dat"});
    EXPECT_EQ(u.p.output().find(closing), std::string::npos);
}

TEST(entry, wordsLeftOnALineAnswerTheNextPrompts) {
    user u;
    u.p.writefile("db.dat", "");
    ASSERT_TRUE(u.startfill());
    ASSERT_TRUE(u.answer(q_shop, true) && u.type("город ", "Тверь Садовая 12а"));
    // Leftovers reach across the yes/no question, so "молоко" is the next product's name.
    ASSERT_TRUE(u.answer(q_product, true) &&
                u.type("наименование ", "хлеб 25.5 12 05 2005 молоко"));
    ASSERT_TRUE(u.answer(q_product, true) && u.type("цена ", "40 13 05 2005"));
    ASSERT_TRUE(u.finish());
    EXPECT_EQ(u.p.readfile("db.dat"),
              cp("\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005\nмолоко\n40\n13.05.2005\n***"));
}

TEST(entry, refusedWordsAreAskedAgain) {
    std::string name51, name52;
    for (int i = 0; i < 51; ++i)
        name51 += "я";
    name52 = name51 + "я";
    user u;
    u.p.writefile("db.dat", "");
    ASSERT_TRUE(u.startfill() && u.answer(q_shop, true));
    ASSERT_TRUE(u.type("город ", "中") && u.see("Windows-1251") && u.type("город ", "Тверь"));
    ASSERT_TRUE(u.type("улица ", "Садовая") && u.type("номер дома ", "12а"));
    ASSERT_TRUE(u.answer(q_product, true));
    ASSERT_TRUE(u.type("наименование ", name52) && u.see("не больше 51"));
    ASSERT_TRUE(u.type("наименование ", "***") && u.see("конец списка продуктов"));
    ASSERT_TRUE(u.type("наименование ", name51));
    ASSERT_TRUE(u.type("цена ", "25,50") && u.see("через точку") && u.type("цена ", "25.50"));
    ASSERT_TRUE(u.type("день  ", "1234567") && u.type("месяц ", "12345") &&
                u.type("год  ", "2005") && u.see("длиннее 15"));
    ASSERT_TRUE(u.type("день  ", "12") && u.type("месяц ", "05") && u.type("год  ", "2005"));
    ASSERT_TRUE(u.finish());
    EXPECT_EQ(u.p.readfile("db.dat"),
              cp("\n0\nТверь\nСадовая\n12а\n" + name51 + "\n25.50\n12.05.2005\n***"));
}

// Fills in `n` products p<from>.. at one line each.
bool products(user& u, int from, int n, std::string& file) {
    for (int i = from; i < from + n; ++i) {
        std::string name = std::string("p").append(std::to_string(i));
        if (!u.answer(q_product, true) || !u.type("наименование ", name + " 1.5 1 2 2005"))
            return false;
        file += name + "\n1.5\n1.2.2005\n";
    }
    return true;
}

TEST(entry, aShopHoldsTwentyProductsAndTheFileFifty) {
    user u;
    u.p.writefile("db.dat", "");
    ASSERT_TRUE(u.startfill());
    std::string file;
    for (int s = 0; s < 2; ++s) {
        file += "\n";
        file += std::to_string(s);
        file += "\nA\nB\n1\n";
        ASSERT_TRUE(u.shop("A", "B", "1") && products(u, s * 20, 20, file));
        ASSERT_TRUE(u.see("уже 20 продуктов") && u.see(pause));
        u.p.send("x");
        file += "***";
    }
    file += "\n2\nA\nB\n1\n";
    ASSERT_TRUE(u.shop("A", "B", "1") && products(u, 40, 10, file));
    ASSERT_TRUE(u.see("уже 50 продуктов") && u.see(pause));
    u.p.send("x");
    file += "***";
    // A shop without products still goes in.
    ASSERT_TRUE(u.shop("C", "D", "2") && u.see("уже 50 продуктов") && u.see(pause));
    u.p.send("x");
    file += "\n3\nC\nD\n2\n***";
    ASSERT_TRUE(u.answer(q_shop, false) && u.see(closing));
    u.p.send("x");
    EXPECT_EQ(u.p.readfile("db.dat"), file);

    EXPECT_TRUE(u.analysed(4));
}

TEST(entry, everyWordIsStoredInWindows1251) {
    ptyopts o;
    o.locale = rulocale("KOI8-R");
    user u(o, "KOI8-R");
    u.p.writefile("db.dat", "");
    ASSERT_TRUE(u.startfill() && u.shop("Тверь", "Садовая", "12а"));
    ASSERT_TRUE(u.product("хлеб", "25.5", "1е", "мая", "2005г"));
    ASSERT_TRUE(u.finish());
    EXPECT_EQ(u.p.readfile("db.dat"),
              cp("\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n1е.мая.2005г\n***"));
}

TEST(entry, aRunKilledMidEntryKeepsTheOldFile) {
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig);
        const std::string old = cp(twoshops);
        user u;
        u.p.writefile("db.dat", old);
        ASSERT_TRUE(u.startfill() && u.answer(q_shop, true) && u.type("город ", "Тверь"));
        ASSERT_TRUE(u.see("улица "));
        EXPECT_EQ(u.p.listdir().size(), 2u); // the filling goes to a file of its own
        u.p.signal(sig);
        EXPECT_EQ(u.p.waitexit(), 128 + sig);
        EXPECT_EQ(u.p.readfile("db.dat"), old);
        if (sig == SIGTERM) {
            EXPECT_EQ(u.p.listdir(), std::vector<std::string>{"db.dat"});
            continue;
        }
        // What SIGKILL leaves behind does not stand in a later run's way.
        std::vector<std::string> left = sorted(u.p.listdir());
        ptyopts o;
        o.dir = u.p.dir();
        user again(o);
        ASSERT_TRUE(again.startfill() && again.shop("Тверь", "Лесная", "3") && again.finish());
        EXPECT_EQ(again.p.readfile("db.dat"), cp("\n0\nТверь\nЛесная\n3\n***"));
        EXPECT_EQ(sorted(again.p.listdir()), left);
    }
}

} // namespace
