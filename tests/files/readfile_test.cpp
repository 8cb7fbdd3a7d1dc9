// The reads of regular files, on either side: whole, appended to a string, and piece by piece,
// the bytes as they are; what is no regular file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/readfile.h"

namespace {

class Reading : public scratchtest {};

// Bytes that differ from page to page, so a page lost or moved shows; line ends of both kinds.
std::string pattern(std::size_t n) {
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i / 4096 + i) % 26);
    for (std::size_t i = 100; i < n; i += 1000)
        s[i] = '\n';
    for (std::size_t i = 201; i < n; i += 2000)
        s.replace(i, 2, "\r\n");
    return s;
}

TEST_F(Reading, ReadsOnlyWholeRegularFiles) {
    put("empty", "");
    const std::string data = pattern(200000) + "end";
    put("data", data);
    std::string bytes;
    EXPECT_TRUE(readwhole(at("empty").c_str(), bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(readwhole(at("data").c_str(), bytes));
    EXPECT_TRUE(bytes == data);
    // Appended to what the string holds.
    std::string more = "before";
    EXPECT_TRUE(readwhole(at("data").c_str(), more));
    EXPECT_TRUE(more == "before" + data);
    std::filesystem::create_directory(at("dir"));
    for (const std::string& n : {at("missing"), at("dir")}) {
        std::string none;
        EXPECT_FALSE(readwhole(n.c_str(), none)) << n;
    }
}

// The piece by piece read: the bytes in order, however small the pieces, then the end; only
// regular files are opened.
TEST_F(Reading, PiecesComeInOrderToTheEnd) {
    const std::string data = pattern(100000);
    put("data", data);
    for (std::size_t piece :
         {std::size_t(1000), std::size_t(4093), std::size_t(65536), data.size() + 1}) {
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
    std::filesystem::create_directory(at("dir"));
    for (const std::string& n : {at("missing"), at("dir")}) {
        readsrc f;
        EXPECT_FALSE(readopen(n.c_str(), f)) << n;
    }
}

} // namespace
