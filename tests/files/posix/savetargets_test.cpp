// What file replacement will and will not replace: special files, links to them, dangling
// links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/refused.h"
#include "common/scratch.h"
#include "files/savefile.h"

namespace {

class Targets : public scratchtest {
  protected:
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    // What lstat finds under `name`: its type bits and, for a device, its number.
    std::pair<mode_t, dev_t> kind(const std::string& name) const {
        struct stat st;
        if (lstat(at(name).c_str(), &st) != 0)
            return {0, 0};
        return {st.st_mode & S_IFMT, st.st_rdev};
    }
};

TEST_F(Targets, OnlyRegularFilesAreReplaced) {
    // A device node of our own, never a real one.
    struct tcase {
        const char* what;
        std::function<bool(const std::string&)> make; // makes the node at the path
    };
    const tcase cases[] = {
        {"a character device", [](const std::string& p) { return makedevice(p); }},
        {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0666) == 0; }},
        {"a socket", makesocket},
        {"a directory", [](const std::string& p) { return mkdir(p.c_str(), 0777) == 0; }},
    };
    std::string refused; // a case the system would not let us make
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make(at("node"))) {
            ASSERT_TRUE(refusal(errno)) << std::strerror(errno);
            refused = std::string(c.what) + ": " + std::strerror(errno);
            continue;
        }
        ASSERT_EQ(symlink("node", at("out.dat").c_str()), 0);
        auto was = kind("node");
        // Straight at the node, and through the link to it.
        EXPECT_FALSE(savewhole(at("node"), "report\n"));
        EXPECT_FALSE(savewhole(at("out.dat"), "report\n"));
        EXPECT_EQ(kind("node"), was);
        EXPECT_EQ(kind("out.dat").first, mode_t(S_IFLNK));
        EXPECT_EQ(names(), (std::vector<std::string>{"node", "out.dat"})) << "temporary file left";
        std::string cmd = "rm -rf '" + at("node") + "' '" + at("out.dat") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    if (!refused.empty())
        GTEST_SKIP() << "refused here, " << refused << " (the other cases ran)";
}

TEST_F(Targets, ADanglingLinkIsWrittenThrough) {
    ASSERT_EQ(mkdir(at("sub").c_str(), 0755), 0);
    struct tcase {
        const char* link;   // where the link stands
        std::string to;     // what it says
        const char* target; // the file that must be created
    };
    const tcase cases[] = {
        {"out.dat", "report.txt", "report.txt"},
        {"sub/out.dat", "../made.txt", "made.txt"}, // relative to the link's own directory
        {"out.dat", at("sub/abs.txt"), "sub/abs.txt"},
        {"out.dat", "hop", "sub/end.txt"}, // a link to a dangling link
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.to);
        if (c.to == "hop") {
            ASSERT_EQ(symlink("sub/end.txt", at("hop").c_str()), 0);
        }
        ASSERT_EQ(symlink(c.to.c_str(), at(c.link).c_str()), 0);
        EXPECT_TRUE(savewhole(at(c.link), "new\n"));
        EXPECT_EQ(kind(c.link).first, mode_t(S_IFLNK));
        EXPECT_EQ(get(c.target), "new\n");
        EXPECT_EQ(get(c.link), "new\n");
        ASSERT_EQ(unlink(at(c.link).c_str()), 0);
        ASSERT_EQ(unlink(at(c.target).c_str()), 0);
        unlink(at("hop").c_str());
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"sub"}));
}

TEST_F(Targets, ALinkNoFileCanBeMadeThroughIsRefused) {
    ASSERT_EQ(symlink("nodir/x", at("a").c_str()), 0); // its directory is missing
    ASSERT_EQ(symlink("loop2", at("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", at("loop2").c_str()), 0);
    EXPECT_FALSE(savewhole(at("a"), "x"));
    EXPECT_FALSE(savewhole(at("loop1"), "x"));
    for (const char* n : {"a", "loop1", "loop2"})
        EXPECT_EQ(kind(n).first, mode_t(S_IFLNK)) << n;
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "loop1", "loop2"}));
}

} // namespace
