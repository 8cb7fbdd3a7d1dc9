// The filling's lock, on either side: one filling at a time, the file readable and replaceable
// while locked, the lock let go after a finished filling, and nothing of it left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/host.h"
#include "files/lock.h"
#include "files/readfile.h"
#include "files/savefile.h"

namespace {

class Locking : public scratchtest {};

using names_t = std::vector<std::string>;

TEST_F(Locking, OneLockAtATimeAndNothingLeftBehind) {
    put("db.dat", "old\n");
    {
        filelock first, second;
        ASSERT_EQ(lockfile(first, at("db.dat").c_str()), lockstate::held);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::busy);
        EXPECT_EQ(get("db.dat"), "old\n");
        EXPECT_TRUE(savewhole(at("db.dat"), "new\n"));
        unlockfile(first);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::held);
    }
    EXPECT_EQ(names(), names_t{"db.dat"});
    EXPECT_EQ(get("db.dat"), host("new\n"));
    filelock none;
    EXPECT_EQ(lockfile(none, at("missing/db.dat").c_str()), lockstate::unsupported);
}

// Two fillings one after the other in the same run: the first lets its lock go once its db.dat
// is in place, and the second takes it again, while another copy is still kept out.
TEST_F(Locking, TheLockIsLetGoAfterAFinishedFilling) {
    put("db.dat", "old\n");
    for (const char* typed : {"first\n", "second\n"}) {
        SCOPED_TRACE(typed);
        filelock lock;
        ASSERT_EQ(lockfile(lock, at("db.dat").c_str()), lockstate::held);
        filelock other;
        EXPECT_EQ(lockfile(other, at("db.dat").c_str()), lockstate::busy);
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat")));
        ASSERT_TRUE(savewrite(f, typed));
        ASSERT_TRUE(savebackup(f, at("db.dat.bak")));
        ASSERT_TRUE(savecommit(f));
        unlockfile(lock);
        EXPECT_EQ(lockfile(other, at("db.dat").c_str()), lockstate::held);
        unlockfile(other);
        EXPECT_EQ(get("db.dat"), host(typed));
    }
    EXPECT_EQ(get("db.dat.bak"), host("first\n"));
    EXPECT_EQ(names(), (names_t{"db.dat", "db.dat.bak"}));
}

} // namespace
