// The program against the system's limits: little address space, memory running out while
// loading and in the report, db.dat files far larger than memory or without end, the memory a
// refused file or a large report leaves, and a file-size limit reached during the data entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Under AddressSanitizer the address space is the sanitizer's, and resident sizes are its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A setup hook that limits the program's address space to `kib` KiB, as `ulimit -v` does.
std::function<void()> addrlimit(rlim_t kib) {
    return [kib] {
        rlimit r{kib * 1024, kib * 1024};
        setrlimit(RLIMIT_AS, &r);
    };
}

// A db.dat of `n` shops, the first one selling хлеб, the others nothing.
std::string manyshops(int n) {
    std::string f = storage("\n0\nТверь\nМира\n1\nхлеб\n25\n01.05.2005\n***");
    for (int i = 1; i < n; ++i)
        f.append("\n").append(std::to_string(i)).append("\nTver\nMira\n7\n***");
    return f;
}

// A line of the program's /proc status, such as "VmRSS", in KiB; -1 when it is not there.
long statuskib(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string k;
    long v = -1;
    while (in >> k)
        if (k == key + ":" && in >> v)
            return v;
    return -1;
}

// The backup copy of db.dat streams: a 200 MB db.dat is kept in db.dat.bak under
// `ulimit -v 200000`, where the whole file would not fit twice.
TEST(Limits, ALargeDbDatIsBackedUpInLittleMemory) {
    if (sanitized)
        GTEST_SKIP() << "an address-space limit leaves a sanitizer no room";
    ptyopts o;
    o.setup = addrlimit(200000);
    ptyrun t(o);
    std::string big(200u << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>('a' + i / 4096 % 26); // a piece lost or moved shows
    t.writefile("db.dat", big);
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
    ASSERT_TRUE(answer(t, q_shop, false));
    ASSERT_TRUE(see(t, closing, 60000)) << t.screen();
    EXPECT_EQ(t.readfile("db.dat"), storage(mirashop));
    EXPECT_TRUE(t.readfile("db.dat.bak") == big);
}

// Memory that runs out while a large file loads is told, and the menu follows with the memory
// given back: under `ulimit -v 200000` 100,000 shops may load or not, 150,000 cannot.
TEST(Limits, MemoryRunningOutIsToldAndTheMenuFollows) {
    if (sanitized)
        GTEST_SKIP() << "an address-space limit leaves a sanitizer no room";
    struct tcase {
        int shops;
        bool fails;
    };
    for (const tcase& c : {tcase{100000, false}, tcase{150000, true}}) {
        SCOPED_TRACE(std::to_string(c.shops) + " shops");
        ptyopts o;
        o.setup = addrlimit(200000);
        ptyrun t(o);
        t.writefile("db.dat", manyshops(c.shops));
        ASSERT_TRUE(choose(t, 1));
        ASSERT_TRUE(see(t, pausetext, 30000));
        std::string screen = t.screen();
        EXPECT_EQ(screen.find("Внутренняя ошибка"), std::string::npos) << screen;
        if (screen.find("Не хватает памяти") != std::string::npos) {
            t.send(" ");
        } else {
            ASSERT_FALSE(c.fails) << screen;
            ASSERT_NE(screen.find("имеет " + std::to_string(c.shops) + " эллемент"),
                      std::string::npos)
                << screen;
            t.send(" ");
            ASSERT_TRUE(see(t, productmenutitle));
            t.send(k_enter);
            ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
        }
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        EXPECT_TRUE(t.running());
        // Memory is there again: a small file loads at once.
        t.writefile("db.dat", storage(oneshop));
        ASSERT_TRUE(choose(t, 1));
        EXPECT_TRUE(see(t, "имеет 1 эллемент(ов)"));
    }
}

// Memory that runs out in the report, after a good load, is told as when it runs out while
// loading, and the shops still on the stack go with it: the next analysis has the file's
// three alone, and writes their report.
TEST(Limits, MemoryRunningOutInTheReportLeavesTheStackEmpty) {
    scratch arming;
    ptyopts o;
    // The first allocation from the moment the product is chosen fails.
    o.env = faultvars({"new", "", 1});
    o.env.push_back("FAULT_ARMED=" + arming.path("armed"));
    ptyrun t(o);
    t.writefile("db.dat", storage(threeshops));
    ASSERT_TRUE(toproducts(t, 3));
    t.settle();
    arming.writefile("armed", "");
    t.send(k_enter);
    ASSERT_TRUE(see(t, "Не хватает памяти, действие прервано"));
    EXPECT_FALSE(t.exists("out.dat"));
    ASSERT_TRUE(pastpause(t) && showsexactly(t, menuof(t, 0)));
    ASSERT_TRUE(toproducts(t, 3));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
    EXPECT_EQ(t.readfile("out.dat"), storage(threeshopsbread));
}

// A plain C++ program needs under 8 MB of address space: the program reaches its main menu,
// and loads and analyses a small file, in 16,000 KiB.
TEST(Limits, LittleAddressSpaceIsEnoughForTheMenuAndASmallFile) {
    if (sanitized)
        GTEST_SKIP() << "an address-space limit leaves a sanitizer no room";
    ptyopts o;
    o.setup = addrlimit(16000);
    ptyrun t(o);
    t.writefile("db.dat", storage(threeshops));
    ASSERT_TRUE(toproducts(t, 3));
    t.send(k_enter);
    ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_EQ(t.readfile("out.dat"), storage(threeshopsbread));
    t.send(k_up);
    t.send(k_enter);
    ASSERT_TRUE(pastpause(t));
    EXPECT_EQ(t.waitexit(), 0);
}

// db.dat far larger than memory, or with no end: its first zero byte is told at once, with
// memory bounded whatever the file's size.
TEST(Limits, FilesOfZerosOfAnySizeAreRefusedAtOnce) {
    struct tcase {
        const char* what;
        std::function<bool(const ptyrun&)> make;
    };
    const tcase cases[] = {
        {"4,096 zero bytes",
         [](const ptyrun& t) {
             t.writefile("db.dat", std::string(4096, '\0'));
             return true;
         }},
        {"a sparse file of 100 GB",
         [](const ptyrun& t) {
             int fd = open(t.path("db.dat").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             bool ok = fd >= 0 && ftruncate(fd, off_t(100) << 30) == 0;
             if (fd >= 0)
                 close(fd);
             return ok;
         }},
        {"a link to /proc/self/pagemap, which tells no size",
         [](const ptyrun& t) {
             return symlink("/proc/self/pagemap", t.path("db.dat").c_str()) == 0;
         }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        // The limit only keeps a reader that takes the whole file from taking the machine.
        if (!sanitized)
            o.setup = addrlimit(1 << 20);
        ptyrun t(o);
        ASSERT_TRUE(c.make(t));
        ASSERT_TRUE(choose(t, 1));
        ASSERT_TRUE(see(t, "ошибка в файле db.dat, строка 1: в файле нулевой байт\r\n"
                           "файл не загружен\r\n" +
                               std::string(pausetext)));
        if (!sanitized) {
            long peak = statuskib(t.pid(), "VmHWM");
            EXPECT_GT(peak, 0);
            EXPECT_LT(peak, 16 * 1024) << "KiB at the peak";
        }
        t.send(" ");
        ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
        EXPECT_TRUE(showsexactly(t, menuof(t, 0)));
    }
}

// A file of 100,000 shops refused at its very end gives its memory back, as a good load does:
// at the main menu the program is as small as before it.
TEST(Limits, ARefusedLargeFileGivesItsMemoryBack) {
    if (sanitized)
        GTEST_SKIP() << "resident sizes under AddressSanitizer are the sanitizer's";
    ptyrun t;
    t.writefile("db.dat", manyshops(100000) + "\n100000\nTver\nMira\n7\np\n25,50\nd\n***");
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(see(t, "цена не число", 30000) && pastpause(t));
    ASSERT_TRUE(see(t, "стек пуст"));
    ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    long rss = statuskib(t.pid(), "VmRSS");
    EXPECT_GT(rss, 0);
    EXPECT_LT(rss, 16 * 1024) << "KiB resident at the main menu";
}

// A report of 200,000 shops leaves nothing of them behind: at the main menu the program is
// as small as after a report of ten (an emptied stack's table alone would be 1.6 MB).
TEST(Limits, AReportOfManyShopsLeavesNothingOfThem) {
    if (sanitized)
        GTEST_SKIP() << "resident sizes under AddressSanitizer are the sanitizer's";
    ptyrun t;
    long after[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int shops = i == 0 ? 10 : 200000;
        SCOPED_TRACE(shops);
        t.writefile("db.dat", manyshops(shops));
        ASSERT_TRUE(choose(t, 1));
        ASSERT_TRUE(see(t, "имеет " + std::to_string(shops) + " эллемент(ов)", 30000));
        ASSERT_TRUE(pastpause(t));
        ASSERT_TRUE(see(t, "выберите товар"));
        t.send(k_enter);
        ASSERT_TRUE(answer(t, q_view, false) && pastpause(t));
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        after[i] = statuskib(t.pid(), "VmRSS");
        ASSERT_GT(after[i], 0);
    }
    EXPECT_LT(after[1] - after[0], 512) << "KiB more after the large report";
}

// Under a file-size limit of 100 KiB the data entry at a terminal tells the failed write
// right after the shop that passed the limit, before its next question; db.dat stays as it
// was and no temporary file is left.
TEST(Limits, AFileSizeLimitIsToldRightAfterTheShopThatPassedIt) {
    const std::size_t limit = 100 * 1024;
    ptyopts o;
    o.setup = [] {
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
    };
    ptyrun t(o);
    const std::string old = storage(oneshop);
    t.writefile("db.dat", old);
    const std::string city(29, 'c'), street(29, 's'), house(15, 'h');
    ASSERT_TRUE(startfill(t));
    // Each shop is its number line, its address and its end mark, as the data entry writes it.
    std::size_t written = 0;
    int last = 0;
    for (; written <= limit; ++last) {
        std::string shop(1, '\n');
        shop.append(std::to_string(last)).append("\n").append(city).append("\n").append(street);
        written += shop.append("\n").append(house).append("\n***").size();
    }
    for (int i = 0; i < last; ++i) {
        SCOPED_TRACE("shop " + std::to_string(i));
        // Yes to the shop, its address on one line, No to a product; a failure told earlier
        // would leave the next question unasked.
        ASSERT_TRUE(see(t, q_shop));
        t.send(k_enter);
        ASSERT_TRUE(typeline(t, "город ", city + " " + street + " " + house));
        ASSERT_TRUE(see(t, q_product));
        t.send(std::string(k_right) + std::string(k_enter));
    }
    ASSERT_TRUE(see(t, "файл db.dat записать не удалось, в нём осталось прежнее содержимое"));
    EXPECT_EQ(t.screen().find("ввести данные?"), std::string::npos) << t.screen();
    t.send(" "); // the dialogue's closing key, then the pause after the item
    ASSERT_TRUE(pastpause(t));
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_EQ(t.readfile("db.dat"), old);
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
}

// A report of 96 MB shown on a terminal: the viewer reads it piece by piece and the pager keeps
// only the screen it draws, forward, back and after a resize; a redraw at that point writes
// the screen, not the report.
TEST(Limits, TheViewerOfALargeReportHoldsOnlyAScreen) {
    if (sanitized)
        GTEST_SKIP() << "resident sizes under AddressSanitizer are the sanitizer's";
    std::string block = storage("номер магазина 2 находится по адресу:  город Тверь улица Мира "
                                "дом номер 7 \nцена продукта составляет 36 и превышает среднюю "
                                "цену по  магазинам на 5.33333 \n");
    std::string report = storage(threeshopsbread);
    while (report.size() < 96u << 20)
        report += block;
    ptyrun t;
    ASSERT_TRUE(toearlier(t, report));
    report = std::string();
    ASSERT_TRUE(see(t, pagemarkstart, 60000));
    for (std::string_view key : {" ", " ", "b", "\x1b[6~"}) {
        t.send(key);
        ASSERT_TRUE(see(t, pagemarkstart, 60000));
    }
    t.resize(30, 100);
    ASSERT_TRUE(see(t, pagemarkstart, 60000));
    t.settle();
    long peak = statuskib(t.pid(), "VmHWM");
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 16 * 1024) << "KiB at the peak";
    EXPECT_LT(t.screen().size(), 8000u) << "a screen of 30 rows, 100 columns";
}

} // namespace
