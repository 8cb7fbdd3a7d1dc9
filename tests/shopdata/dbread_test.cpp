// The db.dat reader: good files and what they load, refused files and the line they name, and
// the two number forms (under a locale whose decimal point is ",": dblocale_test.cpp).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/shops.h"
#include "common/text.h"
#include "shopdata/dbcases.h"
#include "shopdata/dbread.h"
#include "text/codepage.h"
#include "text/words.h"

using namespace std::literals;

namespace {

// The two shops in Тверь as the data entry writes them, with `eol` ending each line.
std::string twoshopsfile(std::string_view eol) {
    std::string f;
    for (char c : storage(twoshops))
        f += c == '\n' ? std::string(eol) : std::string(1, c);
    return f;
}

// One shop numbered `no` with `n` products named p0, p1, ...
std::string shopof(int no, int n) {
    std::string f = std::string("\n").append(std::to_string(no)).append("\nc\ns\nh\n");
    for (int i = 0; i < n; ++i)
        f += std::string("p").append(std::to_string(i)).append("\n1\n1.1.2005\n");
    return f + "***";
}

// The offers of shopof(no, n), as load() lists them.
std::vector<std::string> offersof(int no, int n) {
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i)
        r.push_back(std::to_string(no) + " p" + std::to_string(i) + " 1");
    return r;
}

template <class T> std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Reader, TwoShopsInTverFillEveryField) {
    shopstack sshop;
    offerlist offers;
    offers.count = 7; // a load starts its offers afresh
    dbfault fault;
    ASSERT_TRUE(dbparse(twoshopsfile("\n"), sshop, offers, fault));
    ASSERT_EQ(sshop.size(), 2u);
    const shop& top = sshop.top();
    EXPECT_EQ(top.number, 1);
    EXPECT_EQ(fieldtext(top.city), "Тверь"_w);
    EXPECT_EQ(fieldtext(top.street), "Лесная"_w);
    EXPECT_EQ(fieldtext(top.house), "3"_w);
    ASSERT_EQ(top.count, 1);
    EXPECT_EQ(fieldtext(top.items[0].name), "хлеб"_w);
    EXPECT_EQ(top.items[0].price, 31);
    EXPECT_EQ(fieldtext(top.items[0].date), "14.05.2005");
    sshop.pop();
    const shop& under = sshop.top();
    EXPECT_EQ(under.number, 0);
    EXPECT_EQ(fieldtext(under.street), "Садовая"_w);
    EXPECT_EQ(fieldtext(under.house), "12а"_w);
    ASSERT_EQ(under.count, 2);
    EXPECT_EQ(fieldtext(under.items[1].name), "молоко"_w);
    EXPECT_EQ(under.items[1].price, 40);
    EXPECT_EQ(fieldtext(under.items[1].date), "13.05.2005");

    ASSERT_EQ(offers.count, 3);
    const std::vector<std::pair<int, std::string>> want = {
        {0, str("хлеб"_w)}, {0, str("молоко"_w)}, {1, str("хлеб"_w)}};
    const double prices[] = {25.5, 40, 31};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(offers.at[i].shopno, want[i].first) << i;
        EXPECT_EQ(fieldtext(offers.at[i].name), want[i].second) << i;
        EXPECT_EQ(offers.at[i].price, prices[i]) << i;
    }
}

TEST(Reader, GoodFilesLoadWhole) {
    const std::string name51 = rep("n", 51);
    struct kase {
        const char* what;
        std::string bytes;
        std::vector<std::string> shops;
        std::vector<std::string> offers;
    };
    const std::vector<std::string> exshops = {str("1 Тверь Лесная 3 1"_w),
                                              str("0 Тверь Садовая 12а 2"_w)};
    const std::vector<std::string> exoffers = {str("0 хлеб 25.5"_w), str("0 молоко 40"_w),
                                               str("1 хлеб 31"_w)};
    const kase cases[] = {
        {"CRLF line ends", twoshopsfile("\r\n"), exshops, exoffers},
        {"trailing whitespace", twoshopsfile("\n") + " \r\n\t\v\f\n\n", exshops, exoffers},
        {"words on one line",
         "0 a b c x 1 d *** 1 e f g ***",
         {"1 e f g 0", "0 a b c 1"},
         {"0 x 1"}},
        {"shop without products", "\n5\nc\ns\nh\n***", {"5 c s h 0"}, {}},
        {"numbers out of order",
         "\n7\nc\ns\nh\n***\n3\nd\nt\ni\np\n2\nx\n***",
         {"3 d t i 1", "7 c s h 0"},
         {"3 p 2"}},
        {"signed numbers",
         "-12 c s h p -1.5e1 d *** +4 c s h ***",
         {"4 c s h 0", "-12 c s h 1"},
         {"-12 p -15"}},
        {"a 51-byte name and full rooms",
         "0 " + rep("c", 29) + " " + rep("s", 29) + " " + rep("h", 15) + " " + name51 + " 1 " +
             rep("d", 15) + " ***",
         {"0 " + rep("c", 29) + " " + rep("s", 29) + " " + rep("h", 15) + " 1"},
         {"0 " + name51 + " 1"}},
        {"\"***\" as an address word", "0 *** *** *** ***", {"0 *** *** *** 0"}, {}},
        {"20 products in a shop, 50 in the file",
         shopof(0, 20) + shopof(1, 20) + shopof(2, 10),
         {"2 c s h 10", "1 c s h 20", "0 c s h 20"},
         joined(joined(offersof(0, 20), offersof(1, 20)), offersof(2, 10))},
        {"only whitespace", " \n\r\n\t", {}, {}},
    };
    for (const kase& k : cases) {
        loaded r = load(k.bytes);
        EXPECT_TRUE(r.ok) << k.what << ": line " << r.fault.line;
        EXPECT_EQ(r.shops, k.shops) << k.what;
        EXPECT_EQ(r.offers, k.offers) << k.what;
    }
}

TEST(Reader, BadFilesAreRefusedWholeNamingTheLine) {
    const std::string good = twoshopsfile("\n"); // lines 1..20
    struct kase {
        const char* what;
        std::string bytes;
        int line;
        std::string_view message;
    };
    const kase cases[] = {
        {"shop number not a number", good + "\nx1\nc\ns\nh\n***", 21,
         "номер магазина не целое число"_w},
        {"shop number over 32 bits", "\n2147483648\nc\ns\nh\n***", 2,
         "номер магазина не целое число"_w},
        {"decimal comma in a price", "\n0\nc\ns\nh\np\n25,50\nd\n***", 7,
         "цена не число (нужна запись вида 25.50)"_w},
        {"price after CRLF lines", "\r\n0\r\nc\r\ns\r\nh\r\np\r\nnan\r\nd\r\n***", 7,
         "цена не число (нужна запись вида 25.50)"_w},
        {"cut short before its ***", good.substr(0, good.size() - 3), 19,
         "магазин не закончен: файл кончается до \"***\""_w},
        {"cut short in the address", good + "\n2\nc\n", 22,
         "магазин не закончен: файл кончается до \"***\""_w},
        {"cut short after a name", "0 c s h p", 1,
         "магазин не закончен: файл кончается до \"***\""_w},
        {"city of 30 bytes", "\n0\n" + rep("c", 30) + "\ns\nh\n***", 3,
         "название города длиннее 29 байт"_w},
        {"street of 30 bytes", "\n0\nc\n" + rep("s", 30) + "\nh\n***", 4,
         "название улицы длиннее 29 байт"_w},
        {"house of 16 bytes", "\n0\nc\ns\n" + rep("h", 16) + "\n***", 5,
         "номер дома длиннее 15 байт"_w},
        {"name of 52 bytes", "\n0\nc\ns\nh\n" + rep("n", 52) + "\n1\nd\n***", 6,
         "название товара длиннее 51 байта"_w},
        {"date of 16 bytes", "\n0\nc\ns\nh\np\n1\n" + rep("d", 16) + "\n***", 8,
         "дата длиннее 15 байт"_w},
        // shop 0's product i is named on line 6 + 3i; shop 2 of this file begins on line 132
        {"21 products in a shop", shopof(0, 21), 6 + 3 * 20, "в магазине больше 20 товаров"_w},
        {"51 products in the file", shopof(0, 20) + shopof(1, 20) + shopof(2, 11), 136 + 3 * 10,
         "в файле больше 50 товаров"_w},
        {"NUL in a name", good + "\n2\nc\ns\nh\np\0q\n1\nd\n***"s, 25, "в файле нулевой байт"_w},
        {"NUL as a shop's first byte", good + "\n\0"s, 21, "в файле нулевой байт"_w},
    };
    for (const kase& k : cases) {
        shopstack sshop;
        offerlist offers;
        dbfault fault;
        EXPECT_FALSE(dbparse(k.bytes, sshop, offers, fault)) << k.what;
        EXPECT_TRUE(sshop.empty()) << k.what;
        EXPECT_EQ(offers.count, 0) << k.what;
        EXPECT_EQ(fault.line, k.line) << k.what;
        EXPECT_EQ(fault.what, k.message) << k.what;
    }
}

TEST(Reader, FilesWithoutAShopAreEmpty) {
    struct kase {
        std::string bytes;
        bool empty;
    };
    const kase cases[] = {
        {"", true},        {" \r\n\t ", true}, {"***", true},       {"\n\n***", true},
        {"0", true},       {"***\n", false},   {"\n0\n***", false}, {twoshopsfile("\n"), false},
        {"0 c s h", false}};
    for (const kase& k : cases)
        EXPECT_EQ(dbempty(k.bytes), k.empty) << '"' << k.bytes << '"';
}

TEST(Reader, ShopsAreCountedAheadByTheirEndMarks) {
    struct kase {
        std::string bytes;
        std::size_t shops;
    };
    const kase cases[] = {
        {"", 0},
        {"***", 1},
        {twoshopsfile("\r\n"), 2},
        {shopof(0, 20) + shopof(1, 3), 2},
        {"0 *** *** *** ***", 4}, // one shop, but never fewer than it holds
        {"***\t***\v***\f***", 4},
        {"x*** ***x **** ** *", 0},
    };
    for (const kase& k : cases)
        EXPECT_EQ(dbmaxshops(k.bytes), k.shops) << '"' << k.bytes << '"';
}

// The reader tells which bytes it is done with, so that the loader can give them back: they
// are never read again, whatever they turn into.
TEST(Reader, BytesToldDoneAreNeverReadAgain) {
    std::string good;
    for (int i = 0; i < 3000; ++i) {
        good.append("\n").append(std::to_string(i)).append("\n").append(rep("c", 29));
        good.append("\n").append(rep("s", 29)).append("\n").append(rep("h", 15));
        if (i % 100 == 0)
            good += "\nхлеб\n25.5\n12.05.2005"_w;
        good += "\n***";
    }
    ASSERT_GT(good.size(), 3u * 64 * 1024);
    for (const std::string& file : {good, good + "\n3000\nc\ns\nh\nx\ny\nz\n***"}) {
        loaded plain = load(file);
        std::string bytes = file;
        std::size_t told = 0;
        int calls = 0;
        loaded scribbled = load(bytes, [&](std::size_t upto) {
            ASSERT_GE(upto, told);
            ASSERT_LE(upto, bytes.size());
            ASSERT_TRUE(upto == 0 || isspacebyte(file[upto - 1])) << upto;
            std::memset(bytes.data(), 'x', upto);
            told = upto;
            ++calls;
        });
        EXPECT_GT(calls, 2);
        EXPECT_EQ(scribbled.ok, plain.ok);
        EXPECT_EQ(scribbled.shops, plain.shops);
        EXPECT_EQ(scribbled.offers, plain.offers);
        EXPECT_EQ(scribbled.fault.line, plain.fault.line);
        EXPECT_EQ(scribbled.fault.what, plain.fault.what);
    }
    EXPECT_FALSE(load(good + "\n3000\nc\ns\nh\nx\ny\nz\n***").ok);
}

TEST(Reader, NumberWordsTakeOnlyTheirOwnForm) {
    checknumbers();
}

} // namespace
