// The files room on Windows: the attributes a new file takes over, the targets refused (a
// read-only file, a folder, a device, a file a handle holds open), the lock file that is found
// there, and the devices the reads and probes refuse.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/find.h"
#include "files/lock.h"
#include "files/readfile.h"
#include "files/savefile.h"

namespace {

class Winfiles : public scratchtest {
  protected:
    DWORD attrs(const std::string& name) const { return GetFileAttributesA(at(name).c_str()); }
};

using list = std::vector<std::string>;

TEST_F(Winfiles, AReplacedFileKeepsItsAttributes) {
    ASSERT_TRUE(savewhole(at("out.dat"), "header\n"));
    SetFileAttributesA(at("out.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(savewhole(at("out.dat"), "\nnew"));
    EXPECT_EQ(get("out.dat"), "\r\nnew");
    EXPECT_TRUE(attrs("out.dat") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(), list{"out.dat"});
}

TEST_F(Winfiles, TheBackupKeepsTheOldAttributes) {
    put("db.dat", "\n0\r\nold\n***");
    SetFileAttributesA(at("db.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "\n1\nnew\n***"));
    ASSERT_TRUE(savebackup(f, at("db.dat.bak")));
    ASSERT_TRUE(savecommit(f));
    EXPECT_EQ(get("db.dat.bak"), "\n0\r\nold\n***");
    EXPECT_TRUE(attrs("db.dat.bak") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(), (list{"db.dat", "db.dat.bak"}));
}

// A read-only target, one that is no file, or one a handle holds open, is a write failure:
// nothing of it changes and no temporary file stays.
TEST_F(Winfiles, TargetsThatCannotBeReplacedAreRefused) {
    put("readonly", "old");
    SetFileAttributesA(at("readonly").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(savewhole(at("readonly"), "new"));
    EXPECT_EQ(get("readonly"), "old");
    ASSERT_TRUE(CreateDirectoryA(at("folder").c_str(), nullptr));
    EXPECT_FALSE(savewhole(at("folder"), "new"));
    EXPECT_FALSE(savewhole("NUL", "new"));
    put("open", "old");
    HANDLE h = CreateFileA(at("open").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(savewhole(at("open"), "new"));
    CloseHandle(h);
    EXPECT_EQ(get("open"), "old");
    EXPECT_EQ(names(), (list{"folder", "open", "readonly"}));
}

// A file that has the lock file's name is the lock while held, and is never deleted.
TEST_F(Winfiles, AFileUnderTheLocksNameIsTheLockAndStays) {
    put("db.dat", "old\n");
    put("db.dat.lock", "mine");
    {
        filelock first, second;
        ASSERT_EQ(lockfile(first, at("db.dat").c_str()), lockstate::held);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::busy);
    }
    EXPECT_EQ(get("db.dat.lock"), "mine");
}

// A device is no file to read or to find.
TEST_F(Winfiles, ADeviceIsNeitherReadNorFound) {
    std::string none;
    EXPECT_FALSE(readwhole("NUL", none));
    readsrc no;
    EXPECT_FALSE(readopen("NUL", no));
    EXPECT_EQ(find("NUL"), 0);
}

} // namespace
