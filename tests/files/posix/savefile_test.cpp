// Replacing a file whole on POSIX: permission bits, owners, links, refusals and the backup
// copy's modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/posix/posixtest.h"
#include "files/savefile.h"

namespace {

class Savefile : public modetest {};

using names_t = std::vector<std::string>;

TEST_F(Savefile, ReplacingKeepsTheOldPermissionBits) {
    put("db.dat", "old contents", 0640);
    EXPECT_TRUE(savewhole(at("db.dat"), std::string("new\0bytes\xC0\n", 11)));
    EXPECT_EQ(get("db.dat"), std::string("new\0bytes\xC0\n", 11));
    EXPECT_EQ(modeof("db.dat"), 0640u);
    EXPECT_EQ(names(), names_t{"db.dat"});
}

// The setuid, setgid and sticky bits are never passed on to a new file.
TEST_F(Savefile, NoSetuidSetgidOrStickyBitIsPassedOn) {
    for (mode_t mode : {04750, 02750, 01750, 07777}) {
        put("db.dat", "old", mode);
        ASSERT_EQ(modeof("db.dat"), mode);
        EXPECT_TRUE(savewhole(at("db.dat"), "new"));
        EXPECT_EQ(modeof("db.dat"), mode & 0777) << std::oct << mode;
    }
}

TEST_F(Savefile, NewFileGetsWhatTheUmaskAllows) {
    for (mode_t mask : {022, 077, 002}) {
        mode_t was = umask(mask);
        EXPECT_TRUE(savewhole(at("out.dat"), "report\n"));
        umask(was);
        EXPECT_EQ(modeof("out.dat"), 0666 & ~mask) << mask;
        ASSERT_EQ(unlink(at("out.dat").c_str()), 0);
    }
    EXPECT_EQ(names(), names_t{});
}

TEST_F(Savefile, ADirectoryIsNotReplaced) {
    ASSERT_EQ(mkdir(at("db.dat").c_str(), 0755), 0);
    EXPECT_FALSE(savewhole(at("db.dat"), "data"));
    struct stat st;
    ASSERT_EQ(stat(at("db.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(names(), names_t{"db.dat"});
}

TEST_F(Savefile, AReadOnlyFileIsRefusedAndKept) {
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    put("db.dat", "precious", 0444);
    if (asroot())
        privileged(chown(at("db.dat").c_str(), 65534, 65534) == 0, "chown to nobody");
    EXPECT_FALSE(asuser([&] { return savewhole(at("db.dat"), "data"); }));
    EXPECT_EQ(get("db.dat"), "precious");
    EXPECT_EQ(names(), names_t{"db.dat"});
    // A directory where no file can be created fails the same way, leaving nothing.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_FALSE(asuser([&] { return savewhole(at("new.dat"), "data"); }));
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(names(), names_t{"db.dat"});
}

TEST_F(Savefile, AFileThatCannotBeRenamedOverIsRefusedBeforeAnythingIsWritten) {
    // A sticky directory anyone may write to, and a file of someone else's that anyone may
    // write: only its owner may rename over it, so the replacement must be refused at once.
    ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
    put("db.dat", "theirs", 0666);
    if (!asroot())
        GTEST_SKIP() << "needs a file of another user";
    EXPECT_FALSE(asuser([&] {
        savefile f;
        bool began = savebegin(f, at("db.dat"));
        savedrop(f);
        return began;
    }));
    EXPECT_EQ(get("db.dat"), "theirs");
    EXPECT_EQ(names(), names_t{"db.dat"});
}

TEST_F(Savefile, ALinkIsWrittenThroughAndTheOwnerKept) {
    ASSERT_EQ(mkdir(at("real").c_str(), 0755), 0);
    put("real/data", "old", 0640);
    ASSERT_EQ(symlink("real/data", at("db.dat").c_str()), 0);
    bool root = asroot();
    if (root)
        privileged(chown(at("real/data").c_str(), 65534, 65534) == 0, "chown to nobody");
    EXPECT_TRUE(savewhole(at("db.dat"), "new"));
    struct stat st;
    ASSERT_EQ(lstat(at("db.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get("real/data"), "new");
    EXPECT_EQ(modeof("real/data"), 0640u);
    ASSERT_EQ(stat(at("real/data").c_str(), &st), 0);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

} // namespace

// The copy a filling keeps of the file it replaces: taken just before the commit, with the
// old bytes and permission bits, and none of an empty or vanished file.
TEST_F(Savefile, KeepingTheOldContentBeforeTheCommit) {
    struct tcase {
        const char* what;
        bool db;         // db.dat stands there at the commit
        std::string old; // its bytes
        const char* bak; // db.dat.bak before, or nullptr for none
        bool copied;     // db.dat.bak then holds `old`
    };
    const std::string bytes("\n0\nA\0B\xC0\n***", 12);
    const tcase cases[] = {
        {"a first copy", true, bytes, nullptr, true},
        {"an older copy replaced", true, bytes, "older", true},
        {"an empty file keeps no copy", true, "", nullptr, false},
        {"an empty file leaves the older copy", true, "", "older", false},
        {"a file gone meanwhile has nothing to keep", false, "", "older", false},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        put("db.dat", c.old, 0604);
        if (c.bak)
            put("db.dat.bak", c.bak, 0600);
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat")));
        ASSERT_TRUE(savewrite(f, "new"));
        if (!c.db) {
            ASSERT_EQ(unlink(at("db.dat").c_str()), 0);
        }
        ASSERT_TRUE(savebackup(f, at("db.dat.bak")));
        // The filling's own temporary file is still there, and still unfinished.
        EXPECT_EQ(names().size(), 1u + c.db + (c.copied || c.bak));
        ASSERT_TRUE(savecommit(f));
        EXPECT_EQ(get("db.dat"), "new");
        if (c.copied) {
            EXPECT_EQ(get("db.dat.bak"), c.old);
            EXPECT_EQ(modeof("db.dat.bak"), 0604u);
        } else if (c.bak) {
            EXPECT_EQ(get("db.dat.bak"), c.bak);
            EXPECT_EQ(modeof("db.dat.bak"), 0600u);
        }
        names_t want = {"db.dat"};
        if (c.copied || c.bak)
            want.push_back("db.dat.bak");
        EXPECT_EQ(names(), want);
        unlink(at("db.dat.bak").c_str());
    }
}

// The copy is the program's own file: a link in its place, even the user's own, is replaced as
// a name, and what it leads to stays as it was (or is not made).
TEST_F(Savefile, TheCopyIsNeverWrittenThroughALink) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
        put("db.dat", "old", 0640);
        if (!dangling)
            put("other.txt", "other", 0600);
        ASSERT_EQ(symlink("other.txt", at("db.dat.bak").c_str()), 0);
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat")));
        ASSERT_TRUE(savewrite(f, "new"));
        ASSERT_TRUE(savebackup(f, at("db.dat.bak")));
        ASSERT_TRUE(savecommit(f));
        struct stat st;
        ASSERT_EQ(lstat(at("db.dat.bak").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(get("db.dat.bak"), "old");
        EXPECT_EQ(modeof("db.dat.bak"), 0640u);
        EXPECT_EQ(get("db.dat"), "new");
        names_t want = {"db.dat", "db.dat.bak"};
        if (!dangling) {
            EXPECT_EQ(get("other.txt"), "other");
            want.push_back("other.txt");
        }
        EXPECT_EQ(names(), want);
        for (const char* n : {"db.dat", "db.dat.bak", "other.txt"})
            unlink(at(n).c_str());
    }
}

TEST_F(Savefile, ACopyThatCannotBeMadeLeavesBothFilesAndTheFillingOpen) {
    put("db.dat", "old", 0644);
    ASSERT_EQ(mkdir(at("db.dat.bak").c_str(), 0755), 0);
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "new"));
    EXPECT_FALSE(savebackup(f, at("db.dat.bak")));
    savedrop(f);
    EXPECT_EQ(get("db.dat"), "old");
    struct stat st;
    ASSERT_EQ(stat(at("db.dat.bak").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(names(), (names_t{"db.dat", "db.dat.bak"}));
}
