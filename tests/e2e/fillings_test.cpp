// Two copies of the program filling db.dat in the same directory: the second is told and
// changes nothing while the first fills, and the first's lock ends with its filling or with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/refused.h"
#include "common/scratch.h"
#include "common/shops.h"
#include "e2e/launch.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

const std::string_view busy = "файл db.dat сейчас заполняет другая копия программы";

// Waits up to five seconds for `path` to be there.
bool appears(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A second copy in `dir` that asks to fill db.dat: true when it is told that another copy
// fills it, and is back at the main menu.
bool toldbusy(const scratch& dir) {
    ptyopts o;
    o.in = &dir;
    ptyrun b(o);
    return startfill(b) && see(b, busy) && pastpause(b) && showsexactly(b, menuof(b, 0));
}

// A second copy in `dir` fills db.dat with one shop on Волга, 5: true when db.dat then holds it.
bool fillsvolga(const scratch& dir) {
    ptyopts o;
    o.in = &dir;
    ptyrun b(o);
    return startfill(b) && shop(b, "Тверь", "Волга", "5") && finish(b) &&
           b.readfile("db.dat") == storage("\n0\nТверь\nВолга\n5\n***");
}

TEST(Fillings, ASecondCopyIsToldWhileTheFirstFillsAndNothingIsLost) {
    scratch holddir;
    const std::string held = holddir.path("held");
    ptyopts oa;
    // The first copy is held at the rename that puts its db.dat in place.
    oa.env = faultvars({"rename", "db.dat.tmp", 1});
    oa.env.push_back("FAULT_HOLD=" + held);
    ptyrun a(oa);
    a.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(a) && shop(a, "Тверь", "Мира", "7") && answer(a, q_product, false) &&
                answer(a, q_shop, false));
    ASSERT_TRUE(appears(held));

    std::vector<std::string> before = a.listdir();
    EXPECT_TRUE(toldbusy(a.files()));
    EXPECT_EQ(a.listdir(), before) << "the second copy changed the directory";
    EXPECT_EQ(a.readfile("db.dat"), storage(oneshop));

    ASSERT_EQ(unlink(held.c_str()), 0);
    ASSERT_TRUE(see(a, closing));
    EXPECT_EQ(a.readfile("db.dat"), storage(mirashop));
    EXPECT_EQ(a.readfile("db.dat.bak"), storage(oneshop));

    // The lock went with the commit, before the first copy's closing key: the second fills now,
    // and the first's shops become the copy.
    ASSERT_TRUE(fillsvolga(a.files()));
    EXPECT_EQ(a.readfile("db.dat.bak"), storage(mirashop));
    EXPECT_EQ(a.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
}

// A finished filling lets its lock go: a second filling in the same run takes it again, and
// keeps another copy out while it fills.
TEST(Fillings, ASecondFillingInTheSameRunTakesTheLockAgain) {
    ptyrun a;
    a.writefile("db.dat", storage(oneshop));
    ASSERT_TRUE(startfill(a) && shop(a, "Тверь", "Мира", "7") && finish(a) && pastpause(a));
    ASSERT_EQ(a.readfile("db.dat"), storage(mirashop));
    ASSERT_TRUE(startfill(a) && showsexactly(a, yesno(q_shop, true)));
    EXPECT_TRUE(toldbusy(a.files()));
    ASSERT_TRUE(shop(a, "Тверь", "Волга", "5") && finish(a));
    EXPECT_EQ(a.readfile("db.dat"), storage("\n0\nТверь\nВолга\n5\n***"));
    EXPECT_EQ(a.readfile("db.dat.bak"), storage(mirashop));
    EXPECT_EQ(a.listdir(), (std::vector<std::string>{"db.dat", "db.dat.bak"}));
}

// A reader's lock on db.dat stops no filling: the filling's lock is one that only a user who
// could write db.dat can take.
TEST(Fillings, AReadersLockStopsNoFilling) {
    ptyrun a;
    a.writefile("db.dat", storage(oneshop));
    int fd = open(a.path("db.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // as `flock -x db.dat` holds it
    ASSERT_TRUE(startfill(a) && shop(a, "Тверь", "Мира", "7") && finish(a));
    EXPECT_EQ(a.readfile("db.dat"), storage(mirashop));
    close(fd);
}

// A filling of another user's copy is told as that user's, not as a copy of one's own.
TEST(Fillings, AFillingOfAnotherUserIsToldAsTheirs) {
    if (!asroot())
        GTEST_SKIP() << "a copy of another user needs root's privilege to start it";
    ptyopts oa;
    oa.uid = unprivuid();
    ptyrun a(oa);
    a.writefile("db.dat", storage(oneshop));
    ASSERT_EQ(chmod(a.path("db.dat").c_str(), 0666), 0);
    ASSERT_TRUE(startfill(a) && showsexactly(a, yesno(q_shop, true)));
    ptyopts ob;
    ob.in = &a.files();
    ptyrun b(ob);
    EXPECT_TRUE(startfill(b) && see(b, "файл db.dat сейчас заполняет другой пользователь") &&
                pastpause(b) && showsexactly(b, menuof(b, 0)));
    EXPECT_EQ(b.output().find(busy), std::string::npos);
}

// The lock dies with its process, however it ends, and leaves no file of its own.
TEST(Fillings, TheLockEndsWithTheCopyThatHeldIt) {
    for (int sig : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        ptyrun a;
        a.writefile("db.dat", storage(oneshop));
        ASSERT_TRUE(startfill(a) && showsexactly(a, yesno(q_shop, true)));
        EXPECT_TRUE(toldbusy(a.files()));
        a.signal(sig);
        ASSERT_EQ(a.waitexit(), 128 + sig);
        // Only the temporary db.dat a SIGKILL cannot remove may stay.
        std::vector<std::string> left = a.listdir();
        EXPECT_EQ(left.size(), sig == SIGKILL ? 2u : 1u);
        ASSERT_TRUE(fillsvolga(a.files()));
        EXPECT_EQ(a.readfile("db.dat.bak"), storage(oneshop));
        left.push_back("db.dat.bak");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(a.listdir(), left);
    }
}

} // namespace
