// Standard streams that are closed, full or gone: the program never runs on blind, never lets
// a file take a stream's place, and leaves db.dat whole. Scripted runs, keys from a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shops.h"
#include "common/text.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Item 2 on an existing db.dat: one shop with no product, No to the next, the key after the
// message and the pause after the item, then the exit item and its pause.
const std::string fill = s_mirashop + s_endfill;
const std::string olddb(oneshop), newdb(mirashop);
constexpr std::string_view screenlost = "Не удалось вывести на экран";

// The files the run leaves: db.dat, and db.dat.bak with the old shops once db.dat is new.
std::vector<std::string> listing(bool replaced) {
    if (replaced)
        return {"db.dat", "db.dat.bak"};
    return {"db.dat"};
}

// Puts `path`, opened with `flags`, in the place of descriptor `fd`.
void reopen(int fd, const char* path, int flags) {
    int got = open(path, flags);
    dup2(got, fd);
    close(got);
}

// Standard output a pipe whose reader has gone: every write to it is a broken pipe.
void deadpipe() {
    int p[2];
    if (pipe(p) != 0)
        _exit(124);
    dup2(p[1], 1);
    close(p[0]);
    close(p[1]);
}

TEST(Streams, AScreenThatCannotBeWrittenEndsTheRunAndDbDatStaysWhole) {
    struct tcase {
        const char* what;
        std::function<void()> setup;
        int status;
        std::string_view says; // on standard error, which goes where the screen would; "" none
        std::string db;        // db.dat afterwards
    };
    const tcase cases[] = {
        // Today's fault: the temporary db.dat took descriptor 1 and got the screens.
        {"standard output closed", [] { close(1); }, 1, screenlost, olddb},
        {"standard output on a full device", [] { reopen(1, "/dev/full", O_WRONLY); }, 1,
         screenlost, olddb},
        {"standard output a pipe without a reader", deadpipe, 1, screenlost, olddb},
        {"standard output and standard error closed",
         [] {
             close(1);
             close(2);
         },
         1, "", olddb},
        {"standard input closed", [] { close(0); }, 1, "Ввод закончился", olddb},
        // The screen still works: the fill goes through, and nothing else went into db.dat.
        {"standard error closed", [] { close(2); }, 0, "", newdb},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch d(unprivuid());
        d.writefile("db.dat", storage(olddb));
        scriptopts o;
        o.setup = c.setup;
        scriptrun r = runscript(d, fill, o);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (!c.says.empty()) {
            EXPECT_TRUE(has(r.output, c.says)) << r.output;
        }
        EXPECT_EQ(d.readfile("db.dat"), storage(c.db));
        EXPECT_EQ(d.listdir(), listing(c.db == newdb));
    }
}

// Every write to the screen during the fill, failed in turn: the run ends there with status 1,
// leaves no temporary file, and db.dat is either as it was or, when the failure came after
// it was written, wholly new.
TEST(Streams, EveryFailedScreenWriteOfTheFillEndsTheRun) {
    // The screen is the run's output pipe; no file of the program is one.
    const fault screen{"write", "pipe:", 0, "EIO"};
    long writes = 0;
    {
        scratch d(unprivuid());
        d.writefile("db.dat", storage(olddb));
        scriptopts o{screen};
        o.countcalls = true;
        scriptrun dry = runscript(d, fill, o);
        ASSERT_EQ(dry.status, 0) << dry.output;
        ASSERT_EQ(d.readfile("db.dat"), storage(newdb));
        writes = dry.calls;
    }
    ASSERT_GT(writes, 3) << "the screen's writes were not watched";
    for (long n = 1; n <= writes; ++n) {
        for (const char* err : {"EIO", "ENOSPC", "EPIPE"}) {
            SCOPED_TRACE("screen write " + std::to_string(n) + " of " + std::to_string(writes) +
                         " fails with " + err);
            scratch d(unprivuid());
            d.writefile("db.dat", storage(olddb));
            scriptrun r = runscript(d, fill, scriptopts{{"write", screen.path, n, err}});
            EXPECT_EQ(r.status, 1) << r.output;
            std::string db = d.readfile("db.dat");
            EXPECT_TRUE(db == storage(olddb) || db == storage(newdb));
            EXPECT_EQ(d.listdir(), listing(db == storage(newdb)));
            if (db == storage(newdb)) {
                EXPECT_EQ(d.readfile("db.dat.bak"), storage(olddb));
            }
        }
    }
}

} // namespace
