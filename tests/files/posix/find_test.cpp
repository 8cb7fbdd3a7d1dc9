// The probes on POSIX: only a regular file the user may read is found, and a file that is there
// but cannot be read is told from a missing one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "common/scratch.h"
#include "files/find.h"
#include "files/posix/posixtest.h"

namespace {

class Probes : public modetest {};

TEST_F(Probes, FindOpensOnlyReadableFiles) {
    put("file", "x", 0644);
    ASSERT_EQ(mkdir(at("dir").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0); // must not hang the probe
    EXPECT_EQ(find(at("file").c_str()), 1);
    EXPECT_EQ(find(at("fifo").c_str()), 0);
    EXPECT_EQ(find("/dev/zero"), 0); // would never end a read
    EXPECT_EQ(find(at("dir").c_str()), 0);
    EXPECT_EQ(find(at("missing").c_str()), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    put("locked", "x", 0200);
    EXPECT_FALSE(asuser([&] { return find(at("locked").c_str()) == 1; }));
    EXPECT_TRUE(asuser([&] { return find(at("file").c_str()) == 1; }));
    EXPECT_EQ(get("file"), "x");
}

TEST_F(Probes, PresentTellsUnreadableFromMissing) {
    put("file", "x", 0644);
    ASSERT_EQ(chmod(at("file").c_str(), 0), 0);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0);
    ASSERT_EQ(symlink("nothing", at("dangling").c_str()), 0);
    EXPECT_TRUE(present(at("file").c_str()));
    EXPECT_TRUE(present(at("fifo").c_str()));
    EXPECT_TRUE(present(dir.c_str()));
    EXPECT_FALSE(present(at("missing").c_str()));
    EXPECT_FALSE(present(at("dangling").c_str()));
}

} // namespace
