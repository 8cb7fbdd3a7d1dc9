// The report written over what stands at out.dat: only a regular file is replaced, a link is
// written through, and the viewer tells a file it cannot read from a missing one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/refused.h"
#include "common/shops.h"
#include "common/text.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Item 1 (see s_analyse) when out.dat cannot be written: its message has a pause of its own.
const std::string unwritten = "\r \r \r " + s_leave;

struct node {
    mode_t type;
    dev_t rdev;
    ino_t ino;
};

node nodeat(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return {0, 0, 0};
    return {st.st_mode & S_IFMT, st.st_rdev, st.st_ino};
}

TEST(Targets, ASpecialOutDatIsNotReplaced) {
    // A device node of our own in the scratch directory, never the real one.
    auto device = [](const std::string& p) { return makedevice(p); };
    auto fifo = [](const std::string& p) { return mkfifo(p.c_str(), 0666) == 0; };
    struct tcase {
        const char* what;
        std::function<bool(const std::string&)> make;
        bool vialink; // out.dat a link to the node
    };
    const tcase cases[] = {
        {"a device", device, false},     {"a link to a device", device, true},
        {"a FIFO", fifo, false},         {"a link to a FIFO", fifo, true},
        {"a socket", makesocket, false},
    };
    std::string refused; // a case the system would not let us make
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch d(unprivuid());
        d.writefile("db.dat", storage(oneshop));
        std::string at = d.path(c.vialink ? "node" : "out.dat");
        if (!c.make(at)) {
            ASSERT_TRUE(refusal(errno)) << std::strerror(errno);
            refused = std::string(c.what) + ": " + std::strerror(errno);
            continue;
        }
        if (c.vialink) {
            ASSERT_EQ(symlink("node", d.path("out.dat").c_str()), 0);
        }
        node before = nodeat(at);
        scriptrun r = runscript(d, unwritten);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("не удалось записать файл out.dat"), std::string::npos) << r.output;
        // The viewer does not call it missing either.
        EXPECT_NE(r.output.find("не удалось прочитать файл out.dat"), std::string::npos)
            << r.output;
        node after = nodeat(at);
        EXPECT_EQ(after.type, before.type);
        EXPECT_EQ(after.rdev, before.rdev);
        EXPECT_EQ(after.ino, before.ino);
        if (c.vialink) {
            EXPECT_EQ(nodeat(d.path("out.dat")).type, mode_t(S_IFLNK));
        }
        std::vector<std::string> want = {"db.dat", "out.dat"};
        if (c.vialink)
            want.insert(want.begin() + 1, "node");
        EXPECT_EQ(d.listdir(), want) << "a temporary file left";
    }
    if (!refused.empty())
        GTEST_SKIP() << "refused here, " << refused << " (the other cases ran)";
}

TEST(Targets, ADanglingOutDatLinkIsWrittenThrough) {
    scratch d(unprivuid());
    d.writefile("db.dat", storage(oneshop));
    ASSERT_EQ(symlink("report.txt", d.path("out.dat").c_str()), 0);
    scriptrun r = runscript(d, s_analyse);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("не удалось"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" Данные магазины имеют"), std::string::npos) << r.output;
    EXPECT_EQ(nodeat(d.path("out.dat")).type, mode_t(S_IFLNK));
    EXPECT_EQ(d.readfile("report.txt"), storage(oneshopbread));
    EXPECT_EQ(d.listdir(), (std::vector<std::string>{"db.dat", "out.dat", "report.txt"}));
}

TEST(Targets, ADanglingDbDatLinkIsCreatedThroughByTheDataEntry) {
    scratch d(unprivuid());
    ASSERT_EQ(symlink("shops.dat", d.path("db.dat").c_str()), 0);
    // Item 2, Yes to create, Yes to fill, No to a shop; the closing key and the pause.
    scriptrun r = runscript(d, "\x1b[B\r\r\r\x1b[C\r  \x1b[A\r ");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, q_create)) << r.output;
    EXPECT_NE(r.output.find("все данные введены"), std::string::npos) << r.output;
    EXPECT_EQ(nodeat(d.path("db.dat")).type, mode_t(S_IFLNK));
    EXPECT_EQ(nodeat(d.path("shops.dat")).type, mode_t(S_IFREG));
    EXPECT_EQ(d.listdir(), (std::vector<std::string>{"db.dat", "shops.dat"}));
}

} // namespace
