// Line input from byte strings: whole lines and their ends, words and the words left over.
#include "console/lineinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"

namespace {

using strings = std::vector<std::string>;

// Every whole line of `in`, in order, and what is left after them.
strings lines(std::string in, std::string& left) {
    strings r;
    std::string line;
    while (takeline(in, line))
        r.push_back(line);
    left = in;
    return r;
}

// Every word of `line`, taken one at a time as the word reads take them.
strings words(std::string line) {
    strings r;
    for (std::string w = nextword(line); !w.empty(); w = nextword(line))
        r.push_back(w);
    EXPECT_TRUE(line.empty()) << "no word left means nothing left";
    return r;
}

TEST(LineInput, LinesEndAtCrOrLfAndCrLfIsOneEnd) {
    struct {
        std::string in;
        strings want;
        std::string left;
    } cases[] = {
        {"", {}, ""},
        {"no end yet", {}, "no end yet"},
        {"a\n", {"a\n"}, ""},
        {"a\r", {"a\r"}, ""},
        {"a\r\nb\n", {"a\r\n", "b\n"}, ""}, // a script's CRLF leaves no Enter behind
        {"a\n\rb", {"a\n", "\r"}, "b"},     // LF CR is two ends
        {"a\r\r\nb", {"a\r", "\r\n"}, "b"}, // only the CR right before the LF pairs
        {"\n\nx y\rz", {"\n", "\n", "x y\r"}, "z"},
        {"\r\n", {"\r\n"}, ""}, // an empty line typed by a script
    };
    for (const auto& c : cases) {
        std::string left;
        EXPECT_EQ(lines(c.in, left), c.want) << testing::PrintToString(c.in);
        EXPECT_EQ(left, c.left) << testing::PrintToString(c.in);
    }
}

TEST(LineInput, TheLastLineWithoutAnEndIsTakenOnlyWhenSomethingIsLeft) {
    std::string in = "tail", line = "old";
    ASSERT_TRUE(takelast(in, line));
    EXPECT_EQ(line, "tail");
    EXPECT_EQ(in, "");
    EXPECT_FALSE(takelast(in, line));
    EXPECT_EQ(line, "tail");
}

TEST(LineInput, WordsAreSplitAtEveryCLocaleSpaceAndTheRestWaits) {
    struct {
        std::string line;
        strings want;
    } cases[] = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"one\n", {"one"}},
        {"  Тверь  Ленина\t12а\r\n", {"Тверь", "Ленина", "12а"}},
        {"a\vb\fc", {"a", "b", "c"}},
        {"25.50 1 5 2005\n", {"25.50", "1", "5", "2005"}},
        {"\x1b[D\x7f", {"\x1b[D\x7f"}}, // control bytes other than spaces stay in the word
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.line), c.want) << testing::PrintToString(c.line);

    // The words left on a line wait for the next word read.
    std::string line = "first second third\n";
    EXPECT_EQ(nextword(line), "first");
    EXPECT_EQ(line, " second third\n");
}

} // namespace
