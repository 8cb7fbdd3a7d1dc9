// The whole-file read into a buffer of its own: whole regular files only, also ones that tell no
// size or grow past it, and bytes given back only before the point the reader has passed.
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

#include "files/readfile.h"

namespace {

class Mapped : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/shopprice-mapped-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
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

TEST_F(Mapped, OnlyWholePagesBeforeTheDropGoBack) {
    const std::string data = pattern(1 << 20);
    put("data", data);
    readbuf m;
    ASSERT_TRUE(readfile(at("data").c_str(), m));
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t kept = 0; // the page the furthest `upto` falls in is still read
    for (std::size_t upto : {page - 1, 3 * page + 100, 2 * page, 200 * page + 1}) {
        SCOPED_TRACE(upto);
        dropbefore(m, upto);
        kept = std::max(kept, upto / page * page);
        EXPECT_TRUE(m.bytes().substr(kept) == std::string_view(data).substr(kept));
    }
}

} // namespace
