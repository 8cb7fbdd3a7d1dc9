// The replacement's writes gathered into batches: what is written arrives whole and in order,
// a write that fails, at a full batch, when passed on at once or at the commit, still fails the
// replacement.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/scratch.h"
#include "files/savefile.h"

namespace {

class Savebatch : public scratchtest {};

using names_t = std::vector<std::string>;

// Pieces as the data entry and the report write them: words, lines, and one report larger
// than any batch, between others.
std::vector<std::string> pieces() {
    std::vector<std::string> p;
    for (int i = 0; i < 20000; ++i)
        p.push_back(std::to_string(i) + (i % 3 ? "\n" : " "));
    p.push_back(std::string(300000, 'r'));
    for (int i = 0; i < 100; ++i)
        p.push_back(std::string(static_cast<std::size_t>(i * 37), static_cast<char>('a' + i % 26)));
    return p;
}

TEST_F(Savebatch, WhatIsWrittenArrivesWholeAndInOrder) {
    std::string want;
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    for (const std::string& p : pieces()) {
        ASSERT_TRUE(savewrite(f, p));
        want += p;
    }
    ASSERT_TRUE(savecommit(f));
    EXPECT_TRUE(readall(at("db.dat")) == want);
    EXPECT_EQ(filesin(dir), names_t{"db.dat"});
}

// The temporary file's descriptor is pointed at /dev/full, where every write fails: the
// failure must come out wherever the batching passes the bytes on.
TEST_F(Savebatch, AFailedWriteFailsTheReplacement) {
    struct kase {
        const char* what;
        std::size_t from, to; // the pieces() written
        bool writesucceeds;   // every savewrite reports success (nothing passed on yet)
    };
    const kase cases[] = {
        {"a few words, passed on at the commit", 0, 10, true},
        {"enough words to fill a batch", 0, 20000, false},
        {"a piece larger than a batch, passed on at once", 20000, 20001, false},
    };
    for (const kase& k : cases) {
        SCOPED_TRACE(k.what);
        { std::ofstream(at("db.dat")) << "old"; }
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat")));
        int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        ASSERT_EQ(dup2(full, f.handle), f.handle);
        close(full);
        std::vector<std::string> p = pieces();
        bool allok = true;
        for (std::size_t i = k.from; i < k.to; ++i)
            allok = savewrite(f, p[i]) && allok;
        EXPECT_EQ(allok, k.writesucceeds);
        EXPECT_EQ(f.failed, !k.writesucceeds);
        EXPECT_FALSE(savecommit(f));
        EXPECT_EQ(readall(at("db.dat")), "old");
        EXPECT_EQ(filesin(dir), names_t{"db.dat"});
    }
}

// What is gathered can be passed on at once: the bytes are in the temporary file before the
// commit, and on /dev/full the failure comes out right there, not at the commit.
TEST_F(Savebatch, PassingOnNowShowsTheBytesOrTheFailureAtOnce) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "/dev/full" : "a plain file");
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat")));
        if (full) {
            int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(dup2(fd, f.handle), f.handle);
            close(fd);
        }
        ASSERT_TRUE(savewrite(f, "\n0\nc\ns\nh\n***"));
        EXPECT_EQ(saveflush(f), !full);
        EXPECT_EQ(f.failed, full);
        if (!full) {
            EXPECT_EQ(readall(f.temp), "\n0\nc\ns\nh\n***");
        }
        EXPECT_EQ(savecommit(f), !full);
    }
}

} // namespace
