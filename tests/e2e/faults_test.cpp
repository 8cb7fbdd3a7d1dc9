// Files that cannot be read, and calls that fail under the program: what it tells the user,
// and that db.dat and out.dat stay whole. Runs through the preloaded fault library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/shops.h"
#include "common/text.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Key scripts beside the shared ones. Item 1 when nothing was loaded: item, the message's
// pause, Yes to view, the pause.
const std::string unloaded = "\r \r " + s_leave;
// Item 1 when db.dat is not even probed as readable: item, the pause.
const std::string refused = "\r " + s_leave;
// Item 2 on an existing db.dat: one shop with one product, then No, No.
const std::string fill = s_mirashop + "\rхлеб\n25.5\n12\n05\n2005\n" + s_endfill;

// db.dat before and after the fill; out.dat before item 1, and what item 1 writes for olddb.
const std::string_view olddb = oneshop, newreport = oneshopbread;
const std::string newdb = "\n0\nТверь\nМира\n7\nхлеб\n25.5\n12.05.2005\n***";
const std::string oldreport = "старый отчёт \n";

// A run as the unprivileged user, with `f` injected.
scriptopts unprivileged(fault f = {}) {
    scriptopts o;
    o.f = std::move(f);
    o.unprivileged = true;
    return o;
}

// No temporary file of a replacement is left: only these names stand in the directory.
bool onlyfiles(const scratch& d, const std::vector<std::string>& want) {
    return d.listdir() == want;
}

TEST(ReadErrors, AreToldAsSuchAndNothingIsLoaded) {
    struct tcase {
        const char* what;
        fault f;
        std::string keys;
        std::string_view says;
        std::vector<std::string_view> never;
    };
    const tcase cases[] = {
        {"EIO reading db.dat",
         {"read", "db.dat", 1, "EIO"},
         unloaded,
         "не удалось прочитать файл db.dat, данные не загружены",
         {"файл пуст", "стека sshop успешно"}},
        {"EIO on the second read of db.dat",
         {"read", "db.dat", 2, "EIO"},
         unloaded,
         "не удалось прочитать файл db.dat",
         {"файл пуст", "стека sshop успешно"}},
        {"db.dat vanishing between the probe and the read",
         {"open", "db.dat", 2, "ENOENT"},
         unloaded,
         "не удалось прочитать файл db.dat",
         {"файл пуст"}},
        {"EIO reading out.dat in the viewer",
         {"read", "out.dat", 1, "EIO"},
         s_analyse,
         "не удалось прочитать файл out.dat",
         {"Внутренняя ошибка", "Данные магазины"}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch d(unprivuid());
        d.writefile("db.dat", storage(olddb));
        scriptrun r = runscript(d, c.keys, scriptopts{c.f});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, c.says)) << r.output;
        for (std::string_view n : c.never)
            EXPECT_FALSE(has(r.output, n)) << n;
        EXPECT_EQ(d.readfile("db.dat"), storage(olddb));
    }
}

// db.dat is there but cannot be read: the analysis must not call it missing, and the data
// entry must say so at once rather than offer to create it.
TEST(ReadErrors, AnUnreadableDbIsNotMissing) {
    struct tcase {
        const char* what;
        std::function<void(const scratch&)> make;
    };
    const tcase cases[] = {
        {"no read permission",
         [](const scratch& d) {
             d.writefile("db.dat", storage(olddb));
             ASSERT_EQ(chmod(d.path("db.dat").c_str(), 0200), 0);
         }},
        {"a FIFO", [](const scratch& d) { ASSERT_EQ(mkfifo(d.path("db.dat").c_str(), 0666), 0); }},
        {"a directory",
         [](const scratch& d) { ASSERT_EQ(mkdir(d.path("db.dat").c_str(), 0777), 0); }},
    };
    const std::string_view says = "файл db.dat уже есть, но прочитать его нельзя";
    for (const tcase& c : cases) {
        for (bool entry : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (entry ? ", data entry" : ", analysis"));
            scratch d(unprivuid());
            c.make(d);
            struct stat before;
            ASSERT_EQ(stat(d.path("db.dat").c_str(), &before), 0);
            scriptrun r = runscript(d, entry ? std::string(k_down) + "\r " + s_leave : refused,
                                    unprivileged());
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_TRUE(has(r.output, says)) << r.output;
            EXPECT_FALSE(has(r.output, "не существу")) << r.output;
            EXPECT_FALSE(has(r.output, q_create)) << r.output;
            struct stat after;
            ASSERT_EQ(stat(d.path("db.dat").c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(onlyfiles(d, {"db.dat"}), true);
        }
    }
}

// A report that cannot be written is told with why, by the kind of the system's error: a full
// disk, a read-only disk, a path too long, access denied; an error of no such kind is told
// without one.
TEST(WriteErrors, AreToldByTheirKind) {
    struct tcase {
        fault f;
        const char* why; // "": no line of the kind
    };
    const tcase cases[] = {
        {{"write", "out.dat", 1, "ENOSPC"}, " причина: диск заполнен"},
        {{"mkstemp", "out.dat", 1, "EROFS"}, " причина: файл или диск только для чтения"},
        {{"mkstemp", "out.dat", 1, "ENAMETOOLONG"}, " причина: слишком длинный путь"},
        {{"rename", "out.dat", 1, "EACCES"}, " причина: нет доступа"},
        {{"fsync", "out.dat", 1, "EIO"}, ""},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.f.call + " " + c.f.err);
        scratch d;
        d.writefile("db.dat", storage(olddb));
        scriptrun r = runscript(d, s_analyse, scriptopts{c.f});
        EXPECT_TRUE(
            has(r.output, "не удалось записать файл out.dat, результаты поиска не сохранены\n" +
                              std::string(c.why)))
            << r.output;
        EXPECT_EQ(has(r.output, "причина"), *c.why != '\0') << r.output;
        EXPECT_TRUE(onlyfiles(d, {"db.dat"})) << r.output;
    }
}

// Yes to "создать файл?" and then no file to fill: the dialogue tells why.
TEST(ReadErrors, TheProbeAfterCreatingTellsWhy) {
    struct tcase {
        const char* what;
        fault f;
        bool lockdir; // a directory the user may not write in
        std::string_view says;
        std::vector<std::string> files;
    };
    const tcase cases[] = {
        // find's open, makeempty's open, then the probe's open.
        {"the probe cannot open it",
         {"open", "db.dat", 3, "EACCES"},
         false,
         "файл db.dat создан, но прочитать его нельзя",
         {"db.dat"}},
        {"it cannot be created",
         {"open", "db.dat", 2, "EACCES"},
         false,
         "файл db.dat создать не удалось",
         {}},
        {"a directory the user may not write in", {}, true, "файл db.dat создать не удалось", {}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch d(unprivuid());
        if (c.lockdir) {
            ASSERT_EQ(chmod(d.dir().c_str(), 0555), 0);
        }
        scriptrun r = runscript(d, std::string(k_down) + "\r\r " + s_leave, unprivileged(c.f));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, q_create)) << r.output;
        EXPECT_TRUE(has(r.output, c.says)) << r.output;
        EXPECT_FALSE(has(r.output, q_fill)) << r.output;
        EXPECT_EQ(d.listdir(), c.files);
    }
}

// Every watched call of items 1 and 2, failed one at a time: whatever fails, the program
// ends in an orderly way, leaves no temporary file, and each file is either as it was or, when
// the program said it was written, wholly new.
struct sweep {
    const char* item;
    std::string keys;
    std::string path; // the files whose calls are failed
};

class FaultSweep : public testing::TestWithParam<const char*> {};

void sweepitem(const sweep& s, const char* call, long& total) {
    auto setup = [](const scratch& d) {
        d.writefile("db.dat", storage(olddb));
        d.writefile("out.dat", storage(oldreport));
    };
    long calls = 0;
    {
        scratch d(unprivuid());
        setup(d);
        scriptopts o{{call, s.path, 0, "EIO"}};
        o.countcalls = true;
        scriptrun dry = runscript(d, s.keys, o);
        ASSERT_EQ(dry.status, 0) << dry.output;
        calls = dry.calls;
    }
    total += calls;
    for (long n = 1; n <= calls; ++n) {
        for (const char* err : {"EIO", "ENOSPC"}) {
            SCOPED_TRACE(std::string(s.item) + ": " + call + " " + std::to_string(n) + " of " +
                         std::to_string(calls) + " fails with " + err);
            scratch d(unprivuid());
            setup(d);
            scriptrun r = runscript(d, s.keys, scriptopts{{call, s.path, n, err}});
            EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.output;
            std::vector<std::string> names = d.listdir();
            std::string db = d.readfile("db.dat"), out = d.readfile("out.dat");
            bool dbnew = db == storage(newdb), outnew = out == storage(newreport);
            // The old db.dat is kept in db.dat.bak before it is replaced: whole, and always
            // when db.dat is new (the backup may also stand when db.dat could not follow).
            auto stands = [&](const char* name) {
                return std::find(names.begin(), names.end(), name) != names.end();
            };
            bool bak = stands("db.dat.bak"), spare = stands("db.dat.new");
            std::vector<std::string> want = {"db.dat"};
            if (bak)
                want.push_back("db.dat.bak");
            // A filling whose last step failed keeps what was typed in a file of its own.
            if (spare) {
                want.push_back("db.dat.new");
                EXPECT_EQ(d.readfile("db.dat.new"), storage(newdb));
                EXPECT_FALSE(dbnew);
                EXPECT_TRUE(has(r.output, "введённое записано в файл db.dat.new")) << r.output;
            }
            want.push_back("out.dat");
            EXPECT_EQ(names, want);
            if (bak) {
                EXPECT_EQ(d.readfile("db.dat.bak"), storage(olddb));
            }
            EXPECT_TRUE(bak || !dbnew);
            EXPECT_TRUE(db == storage(olddb) || dbnew);
            EXPECT_TRUE(out == storage(oldreport) || outnew);
            // Told as written exactly when it was.
            EXPECT_EQ(has(r.output, "все данные введены"), dbnew) << r.output;
            if (has(r.output, "не удалось записать файл out.dat")) {
                EXPECT_FALSE(outnew);
            }
        }
    }
}

// When the backup fails at the end and the new db.dat's sync fails as well, what was typed is
// kept all the same, as when the commit's own sync fails: written out whole, named in the
// message, db.dat as it was.
TEST(LastStep, ASpareWhoseSyncFailsIsKeptAllTheSame) {
    ptyopts o;
    o.env = faultvars({"fsync", "db.dat.tmp", 1, "ENOSPC"});
    ptyrun t(o);
    const std::string old = storage(oneshop);
    t.writefile("db.dat", old);
    ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, false));
    // Checked as makeable at the start; a directory in its place now fails the copy.
    ASSERT_EQ(mkdir(t.path("db.dat.bak").c_str(), 0700), 0);
    ASSERT_TRUE(answer(t, q_shop, false));
    ASSERT_TRUE(see(t, "копию db.dat.bak сделать не удалось: файл db.dat оставлен прежним, "
                       "введённое записано в файл db.dat.new"));
    t.send("x");
    ASSERT_TRUE(see(t, pausetext));
    EXPECT_EQ(t.readfile("db.dat"), old);
    EXPECT_EQ(t.readfile("db.dat.new"), storage(mirashop));
    EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak", "db.dat.new"}));
}

TEST_P(FaultSweep, FilesStayWholeAndNoTemporaryFileIsLeft) {
    const sweep items[] = {
        {"item 1", s_analyse, ".dat"},
        {"item 2", fill, "db.dat"},
    };
    long total = 0;
    for (const sweep& s : items)
        sweepitem(s, GetParam(), total);
    EXPECT_GT(total, 0) << "no call watched: is the fault library preloaded?";
}

INSTANTIATE_TEST_SUITE_P(Calls, FaultSweep,
                         testing::Values("open", "read", "mkstemp", "write", "fsync", "fchmod",
                                         "close", "rename"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param);
                         });

} // namespace
