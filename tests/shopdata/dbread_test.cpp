// The db.dat reader: good files and what they load, refused files and the line they name, and
// the two number forms (under a locale whose decimal point is ",": dblocale_test.cpp).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/pieces.h"
#include "common/shops.h"
#include "common/text.h"
#include "shopdata/dbcases.h"
#include "shopdata/dbread.h"
#include "text/codepage.h"
#include "text/words.h"

using namespace std::literals;

namespace {

// The pieces the reader is given in the tables below: one byte, a few, and whole buffers.
constexpr std::size_t pieces[] = {1, 7, dbpiece};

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
    ASSERT_EQ(dbload(piecesof(twoshopsfile("\n")), sshop, offers, fault), dbread::loaded);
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
        EXPECT_EQ(offers.at[i].number, want[i].first) << i;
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
        {"a Ctrl+Z as the last byte, after the end mark", twoshopsfile("\r\n") + "\x1a", exshops,
         exoffers},
        {"a Ctrl+Z as the last byte, after a line end", twoshopsfile("\r\n") + "\r\n\x1a", exshops,
         exoffers},
        {"20 products in a shop, 50 in the file",
         shopof(0, 20) + shopof(1, 20) + shopof(2, 10),
         {"2 c s h 10", "1 c s h 20", "0 c s h 20"},
         joined(joined(offersof(0, 20), offersof(1, 20)), offersof(2, 10))},
    };
    for (const kase& k : cases) {
        for (std::size_t piece : pieces) {
            loaded r = load(k.bytes, piece);
            EXPECT_TRUE(r.ok) << k.what << ", pieces of " << piece << ": line " << r.fault.line;
            EXPECT_EQ(r.shops, k.shops) << k.what << ", pieces of " << piece;
            EXPECT_EQ(r.offers, k.offers) << k.what << ", pieces of " << piece;
        }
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
        // Only the very last byte is the end of the text.
        {"a Ctrl+Z before the last line end", good + "\x1a\n", 20,
         "магазин не закончен: файл кончается до \"***\""_w},
        {"two Ctrl+Z at the end", good + "\x1a\x1a", 20,
         "магазин не закончен: файл кончается до \"***\""_w},
        {"NUL in a name", good + "\n2\nc\ns\nh\np\0q\n1\nd\n***"s, 25, "в файле нулевой байт"_w},
        {"NUL as a shop's first byte", good + "\n\0"s, 21, "в файле нулевой байт"_w},
        // A file the probe would call empty is no empty file when its word holds a NUL.
        {"4,096 NUL bytes", std::string(4096, '\0'), 1, "в файле нулевой байт"_w},
        {"a NUL in the only word", "\n\nab\0c"s, 3, "в файле нулевой байт"_w},
        // Words longer than the reader's buffer are passed over, never held.
        {"a city longer than the buffer", "\n0\n" + rep("c", dbpiece + 10) + "\ns\nh\n***", 3,
         "название города длиннее 29 байт"_w},
        {"a name longer than the buffer", "0 c s h " + rep("n", 3 * dbpiece) + " 1 d ***", 1,
         "название товара длиннее 51 байта"_w},
        {"a price longer than the buffer", "0 c s h p " + rep("1", dbpiece + 1) + " d ***", 1,
         "цена не число (нужна запись вида 25.50)"_w},
        {"a shop number longer than the buffer", rep("0", dbpiece) + " c s h ***", 1,
         "номер магазина не целое число"_w},
        {"a NUL far into a long word", "0 c " + rep("s", dbpiece + 5) + "\0 h ***"s, 1,
         "в файле нулевой байт"_w},
    };
    for (const kase& k : cases) {
        for (std::size_t piece : pieces) {
            SCOPED_TRACE(std::string(k.what) + ", pieces of " + std::to_string(piece));
            shopstack sshop;
            offerlist offers;
            dbfault fault;
            EXPECT_EQ(dbload(piecesof(k.bytes, piece), sshop, offers, fault), dbread::refused);
            EXPECT_TRUE(sshop.empty());
            EXPECT_EQ(offers.count, 0);
            EXPECT_EQ(fault.line, k.line);
            EXPECT_EQ(fault.what, k.message);
        }
    }
}

TEST(Reader, FilesWithoutAShopAreEmpty) {
    struct kase {
        std::string bytes;
        bool empty;
    };
    const kase cases[] = {{"", true},
                          {" \r\n\t ", true},
                          {"***", true},
                          {"\n\n***", true},
                          {"0", true},
                          {"***\n", false},
                          {"\n0\n***", false},
                          {twoshopsfile("\n"), false},
                          {"0 c s h", false},
                          {std::string("\n").append(rep("w", 3 * dbpiece)), true},
                          {rep("w", dbpiece) + " ", false},
                          {"\x1a", true},
                          {"\n\n\x1a", true},
                          {"0\x1a", true},
                          {"***\n\x1a", false}};
    for (const kase& k : cases)
        for (std::size_t piece : pieces)
            EXPECT_EQ(load(k.bytes, piece).result == dbread::empty, k.empty)
                << '"' << k.bytes.substr(0, 40) << "\", pieces of " << piece;
}

TEST(Reader, ShopsAreCountedAheadByTheirEndMarks) {
    struct kase {
        std::string bytes;
        long long shops;
    };
    const kase cases[] = {
        {"", 0},
        {"***", 1},
        {twoshopsfile("\r\n"), 2},
        {shopof(0, 20) + shopof(1, 3), 2},
        {"0 *** *** *** ***", 4}, // one shop, but never fewer than it holds
        {"***\t***\v***\f***", 4},
        {"x*** ***x **** ** *", 0},
        {"*** ***\0 ***"s, 1}, // no load gets past a NUL
        {rep("*", dbpiece + 2) + " *** " + rep("*", 2 * dbpiece), 1},
        {"*** ***\x1a", 2}, // a Ctrl+Z that ends the file ends the text
        {"*** \x1a", 1},
        {"*** ***\x1a\n", 1},
        {"*** ***\x1a\x1a", 1},
        {"*** ***\x1a\0"s, 1},
    };
    for (const kase& k : cases)
        for (std::size_t piece : pieces)
            EXPECT_EQ(dbmaxshops(piecesof(k.bytes, piece)), k.shops)
                << '"' << k.bytes.substr(0, 40) << "\", pieces of " << piece;
}

// Wherever the edge between two pieces falls, in a word, in or just beside a "***", on a NUL
// or a line end, each mark is counted once and the load is the one of the whole file.
TEST(Reader, AnEdgeBetweenPiecesAnywhereChangesNothing) {
    struct kase {
        std::string bytes;
        long long shops;
    };
    const kase cases[] = {
        {twoshopsfile("\r\n"), 2},
        {"***", 1},
        {"*** x*** ***\t***x ****  **\n***", 3},
        {"0 c s h ***\n1 c s h ***\0 ***"s, 1},
        {"0 c s h p 1 d ***\n\0"s, 1},
        {"0 *** *** ***\r\n***\r\n", 4},
        {"0 c s h ***\n1 c s h ***\x1a", 2},
        {"0 c s h ***\x1a\n", 0},
    };
    for (const kase& k : cases) {
        loaded whole = load(k.bytes, k.bytes.size() + 1);
        for (std::size_t cut = 0; cut <= k.bytes.size(); ++cut) {
            SCOPED_TRACE('"' + k.bytes.substr(0, 20) + "\", cut at " + std::to_string(cut));
            EXPECT_EQ(dbmaxshops(twopieces(k.bytes, cut)), k.shops);
            shopstack sshop;
            offerlist offers;
            dbfault fault;
            EXPECT_EQ(dbload(twopieces(k.bytes, cut), sshop, offers, fault), whole.result);
            EXPECT_EQ(sshop.size(), whole.shops.size());
            EXPECT_EQ(offers.count, static_cast<int>(whole.offers.size()));
            EXPECT_EQ(fault.line, whole.fault.line);
            EXPECT_EQ(fault.what, whole.fault.what);
        }
    }
}

// A file of thousands of shops over several buffers: any pieces give the same load, and a
// read that fails on the way leaves nothing loaded, told as such, whatever was read before it.
TEST(Reader, PiecesOfAnySizeGiveTheSameLoad) {
    std::string good;
    for (int i = 0; i < 3000; ++i) {
        good.append("\n").append(std::to_string(i)).append("\n").append(rep("c", 29));
        good.append("\n").append(rep("s", 29)).append("\n").append(rep("h", 15));
        if (i % 100 == 0)
            good += "\nхлеб\n25.5\n12.05.2005"_w;
        good += "\n***";
    }
    ASSERT_GT(good.size(), 3 * dbpiece);
    const std::string bad = good + "\n3000\nc\ns\nh\nx\ny\nz\n***";
    for (bool refused : {false, true}) {
        const std::string& file = refused ? bad : good;
        loaded whole = load(file, file.size());
        EXPECT_EQ(whole.ok, !refused);
        EXPECT_EQ(whole.shops.size(), refused ? 0u : 3000u);
        for (std::size_t piece : {std::size_t(1), std::size_t(4093), dbpiece - 1}) {
            loaded r = load(file, piece);
            EXPECT_EQ(r.result, whole.result) << piece;
            EXPECT_EQ(r.shops, whole.shops) << piece;
            EXPECT_EQ(r.offers, whole.offers) << piece;
            EXPECT_EQ(r.fault.line, whole.fault.line) << piece;
            EXPECT_EQ(r.fault.what, whole.fault.what) << piece;
        }
    }
    for (std::size_t failat : {std::size_t(0), good.size() / 2, good.size()}) {
        SCOPED_TRACE(failat);
        dbsource src = piecesof(good, 1000);
        std::size_t given = 0;
        auto failing = [&](char* at, std::size_t room) -> std::ptrdiff_t {
            if (given >= failat)
                return -1;
            std::ptrdiff_t n = src(at, std::min(room, failat - given));
            given += static_cast<std::size_t>(n);
            return n;
        };
        shopstack sshop;
        offerlist offers;
        dbfault fault;
        EXPECT_EQ(dbload(failing, sshop, offers, fault), dbread::failed);
        EXPECT_TRUE(sshop.empty());
        EXPECT_EQ(offers.count, 0);
        given = 0;
        src = piecesof(good, 1000);
        EXPECT_EQ(dbmaxshops(failing), -1);
    }
}

// A file of zeros without end (a device, or a link to a file of the system's that tells no
// size): the NUL is told at once, and neither pass reads more than one buffer of it.
TEST(Reader, AnEndlessRunOfZerosIsRefusedAtOnce) {
    std::size_t given = 0;
    auto zeros = [&](char* at, std::size_t room) {
        std::memset(at, 0, room);
        given += room;
        return static_cast<std::ptrdiff_t>(room);
    };
    shopstack sshop;
    offerlist offers;
    dbfault fault;
    EXPECT_EQ(dbload(zeros, sshop, offers, fault), dbread::refused);
    EXPECT_EQ(fault.line, 1);
    EXPECT_EQ(fault.what, "в файле нулевой байт"_w);
    EXPECT_LE(given, dbpiece);
    given = 0;
    EXPECT_EQ(dbmaxshops(zeros), 0);
    EXPECT_LE(given, dbpiece);
}

// What the first bytes tell of the encoding. A Windows-1251 text with Cyrillic letters is
// never valid UTF-8 here; a UTF-8 text is, unless a sequence is broken.
TEST(Charset, TheFirstBytesGiveAwayUTF8AndUTF16) {
    const std::string twoshops8(twoshops), twoshops1251 = storage(twoshops);
    struct kase {
        const char* what;
        std::string head;
        bool whole;
        dbcharset charset;
    };
    const kase cases[] = {
        {"Windows-1251 with Cyrillic letters", twoshops1251, true, dbcharset::cp1251},
        {"Windows-1251, all the alphabet",
         storage("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                 "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
         true, dbcharset::cp1251},
        {"ASCII only", "0 Tver Mira 7 bread 25 1.5.2005 ***", true, dbcharset::cp1251},
        {"empty", "", true, dbcharset::cp1251},
        {"UTF-8 with Cyrillic letters", twoshops8, true, dbcharset::utf8},
        {"UTF-8 with Ukrainian letters", "0 Київ Сім'ї 7 ***", true, dbcharset::utf8},
        {"UTF-8 without a Cyrillic letter", "0 Café Mira 7 ***", true, dbcharset::cp1251},
        {"UTF-8 cut by the piece", twoshops8 + "\xd0", false, dbcharset::utf8},
        {"UTF-8 cut by the file's end", twoshops8 + "\xd0", true, dbcharset::cp1251},
        {"an overlong form", twoshops8 + "\xc0\xaf", true, dbcharset::cp1251},
        {"a surrogate", twoshops8 + "\xed\xa0\x80", true, dbcharset::cp1251},
        {"past U+10FFFF", twoshops8 + "\xf4\x90\x80\x80", true, dbcharset::cp1251},
        {"a UTF-8 byte-order mark",
         "\xef\xbb\xbf"
         "0 c s h ***",
         true, dbcharset::utf8bom},
        {"a UTF-8 byte-order mark alone", "\xef\xbb\xbf", true, dbcharset::utf8bom},
        {"UTF-16 LE",
         "\xff\xfe\n\0"
         "0\0"s,
         true, dbcharset::utf16},
        {"UTF-16 BE",
         "\xfe\xff\0\n\0"
         "0"s,
         true, dbcharset::utf16},
    };
    for (const kase& k : cases)
        EXPECT_EQ(charsetof(k.head, k.whole), k.charset) << k.what;
}

// A file in another encoding is refused as a whole, naming it, before any of its words is read
// as a shop: judged on its first 64 KiB however the pieces come.
TEST(Reader, AFileInAnotherEncodingIsRefusedNamingIt) {
    const std::string utf8(twoshops);
    struct kase {
        const char* what;
        std::string bytes;
        dbcharset charset;
        std::string_view name;
    };
    const kase cases[] = {
        {"UTF-8", utf8, dbcharset::utf8, "UTF-8"},
        {"UTF-8 with a shop too long for Windows-1251's rooms",
         utf8 + "\n2\n" + rep("Ж", 20) + "\ns\nh\n***", dbcharset::utf8, "UTF-8"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + utf8, dbcharset::utf8bom,
         "UTF-8 с BOM"_w},
        {"UTF-16",
         "\xff\xfe\n\0"
         "0\0"s,
         dbcharset::utf16, "UTF-16"},
        {"UTF-8 Cyrillic after 60 KiB of ASCII", rep(" ", 60 * 1024) + utf8, dbcharset::utf8,
         "UTF-8"},
    };
    for (const kase& k : cases) {
        for (std::size_t piece : pieces) {
            SCOPED_TRACE(std::string(k.what) + ", pieces of " + std::to_string(piece));
            loaded r = load(k.bytes, piece);
            EXPECT_EQ(r.result, dbread::refused);
            EXPECT_TRUE(r.shops.empty());
            EXPECT_EQ(r.fault.charset, k.charset);
            EXPECT_EQ(r.fault.line, 0);
            EXPECT_EQ(r.fault.what, k.name);
        }
    }
    // Past the first piece only the read form speaks: "Ж" in UTF-8 is two bytes of a word.
    loaded late = load(rep(" ", dbpiece) + "\n0\n" + rep("Ж", 15) + "\ns\nh\n***");
    EXPECT_EQ(late.fault.charset, dbcharset::cp1251);
    EXPECT_EQ(late.fault.what, "название города длиннее 29 байт"_w);
}

TEST(Reader, NumberWordsTakeOnlyTheirOwnForm) {
    checknumbers();
}

} // namespace
