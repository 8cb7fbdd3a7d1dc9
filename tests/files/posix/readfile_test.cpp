// The reads on POSIX: a FIFO is refused without hanging, and a file that tells no size, or grows
// past it, is read to its end.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/refused.h"
#include "common/scratch.h"
#include "files/find.h"
#include "files/readfile.h"

namespace {

class Specialreads : public scratchtest {};

TEST_F(Specialreads, AFifoIsRefusedWithoutHanging) {
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0);
    std::string none;
    EXPECT_FALSE(readwhole(at("fifo").c_str(), none));
    readsrc f;
    EXPECT_FALSE(readopen(at("fifo").c_str(), f));
}

// Reads follow links by the writes' rule: in a world-writable sticky directory another user's
// link is not followed, and is told as such; the user's own link is.
TEST_F(Specialreads, AnotherUsersLinkInASharedDirectoryIsNotRead) {
    if (!asroot())
        GTEST_SKIP() << "a link of another user needs root's privilege to make";
    ASSERT_EQ(mkdir(at("private").c_str(), 0700), 0);
    put("private/shops", "mine");
    ASSERT_EQ(mkdir(at("shared").c_str(), 01777), 0);
    ASSERT_EQ(chmod(at("shared").c_str(), 01777), 0);
    ASSERT_EQ(symlink(at("private/shops").c_str(), at("shared/db.dat").c_str()), 0);
    ASSERT_EQ(symlink(at("private/shops").c_str(), at("shared/own").c_str()), 0);
    privileged(lchown(at("shared/db.dat").c_str(), 65534, 65534) == 0, "lchown to nobody");
    std::string bytes;
    EXPECT_FALSE(readwhole(at("shared/db.dat").c_str(), bytes));
    EXPECT_EQ(bytes, "");
    readsrc f;
    EXPECT_FALSE(readopen(at("shared/db.dat").c_str(), f));
    EXPECT_EQ(find(at("shared/db.dat").c_str()), 0);
    EXPECT_TRUE(foreignlink(at("shared/db.dat").c_str()));
    EXPECT_TRUE(readwhole(at("shared/own").c_str(), bytes));
    EXPECT_EQ(bytes, "mine");
    EXPECT_FALSE(foreignlink(at("shared/own").c_str()));
    EXPECT_FALSE(foreignlink(at("private/shops").c_str()));
}

// /proc/self/maps tells a size of 0: a list of a few thousand mappings is far more than a read's
// piece, and every one of them must be read.
TEST_F(Specialreads, AFileLargerThanItsSizeIsReadToItsEnd) {
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<char*> maps;
    for (int i = 0; i < 2000; ++i) {
        // Neighbours of different protection are never merged into one line.
        void* p = mmap(nullptr, static_cast<std::size_t>(page), i % 2 ? PROT_READ : PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        maps.push_back(static_cast<char*>(p));
    }
    {
        std::string m;
        ASSERT_TRUE(readwhole("/proc/self/maps", m));
        EXPECT_GT(m.size(), 65536u);
        for (char* p : maps) {
            char addr[32];
            std::snprintf(addr, sizeof addr, "%lx-", reinterpret_cast<unsigned long>(p));
            EXPECT_NE(m.find(addr), std::string::npos) << addr;
        }
    }
    for (char* p : maps)
        munmap(p, static_cast<std::size_t>(page));
}

} // namespace
