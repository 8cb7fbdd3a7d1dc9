// The reads of regular files only: whole into a buffer of its own, also ones that tell no size
// or grow past it, and piece by piece.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "files/readfile.h"

namespace {

class Mapped : public testing::Test {
  protected:
    void SetUp() override { dir = scratchdir("shopprice-mapped"); }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::string dir;
};

// Bytes that differ from page to page, so a page lost or moved shows.
std::string pattern(std::size_t n) {
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i / 4096 + i) % 26);
    return s;
}

TEST_F(Mapped, ReadsOnlyWholeRegularFiles) {
    put("empty", "");
    const std::string data = pattern(200000) + "end";
    put("data", data);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0); // must not hang
    {
        readbuf m;
        EXPECT_TRUE(readfile(at("empty").c_str(), m));
        EXPECT_EQ(m.bytes(), "");
    }
    {
        readbuf m;
        EXPECT_TRUE(readfile(at("data").c_str(), m));
        EXPECT_EQ(m.bytes(), data);
    }
    for (const std::string& n : {at("fifo"), at("missing"), dir}) {
        readbuf m;
        EXPECT_FALSE(readfile(n.c_str(), m)) << n;
    }
}

// /proc/self/maps tells a size of 0: the room it starts with is outgrown by a list of a few
// thousand mappings, every one of which must be read.
TEST_F(Mapped, AFileLargerThanItsSizeIsReadToItsEnd) {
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
        readbuf m;
        ASSERT_TRUE(readfile("/proc/self/maps", m));
        EXPECT_GT(m.size, 65536u);
        for (char* p : maps) {
            char addr[32];
            std::snprintf(addr, sizeof addr, "%lx-", reinterpret_cast<unsigned long>(p));
            EXPECT_NE(m.bytes().find(addr), std::string_view::npos) << addr;
        }
    }
    for (char* p : maps)
        munmap(p, static_cast<std::size_t>(page));
}

// The piece by piece read: the bytes in order, however small the pieces, then the end; only
// regular files are opened.
TEST_F(Mapped, PiecesComeInOrderToTheEnd) {
    const std::string data = pattern(100000);
    put("data", data);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0); // must not hang
    for (std::size_t piece : {std::size_t(1000), std::size_t(65536), data.size() + 1}) {
        SCOPED_TRACE(piece);
        readsrc f;
        ASSERT_TRUE(readopen(at("data").c_str(), f));
        std::string got;
        std::vector<char> buf(piece);
        long long n = 0;
        while ((n = readpiece(f, buf.data(), buf.size())) > 0)
            got.append(buf.data(), static_cast<std::size_t>(n));
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(got == data);
    }
    for (const std::string& n : {at("fifo"), at("missing"), dir}) {
        readsrc f;
        EXPECT_FALSE(readopen(n.c_str(), f)) << n;
    }
}

} // namespace
