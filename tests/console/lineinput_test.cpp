// Line input from byte strings: whole lines and their ends, words and the words left over, and
// the editing of keys typed ahead of a word prompt.
#include "console/lineinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(LineInput, KeysTypedAheadAreEditedAsTheTerminalWould) {
    const lineedit utf8{0x7F, 0x15, true};   // DEL erases, Ctrl+U kills
    const lineedit bytes{0x7F, 0x15, false}; // a single-byte console
    const lineedit custom{'#', '@', true};   // an erase and a kill set with stty
    const lineedit none{-1, -1, true};       // both disabled
    struct {
        std::string in;
        lineedit e;
        std::string want;
    } cases[] = {
        {"abc", utf8, "abc"},
        {"abc\x7f", utf8, "ab"},
        {"abc\x08", utf8, "ab"},                    // Ctrl+H is a Backspace as well
        {"ab\x7f\x7f\x7f\x7f", utf8, ""},           // nothing to take back is no fault
        {"\xD0\xAF\xD1\x91\x7f", utf8, "\xD0\xAF"}, // "Яё": the whole ё goes
        {"\xE2\x82\xAC\x7f", utf8, ""},             // three bytes, one character
        {"\xDF\xB8\x7f", bytes, "\xDF"},            // one byte a character
        {"abc\x15xy", utf8, "xy"},
        {"ab#c@d", custom, "d"},
        {"ab#c", custom, "ac"},
        {"ab\x7f"
         "c",
         custom, "ac"}, // DEL still erases with another erase key
        {"a\x15"
         "b",
         none,
         "a\x15"
         "b"},
        {"a#@b", none, "a#@b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edited(c.in, c.e), c.want) << testing::PrintToString(c.in);
}

TEST(LineInput, OnlyPrintableBytesAreEchoed) {
    struct {
        std::string in;
        std::string want;
    } cases[] = {
        {"abc 12", "abc 12"},           {"a\tb\r\n", "ab"},
        {"\x1b[A\x7f", "[A"},           {"\xD0\xAF", "\xD0\xAF"}, // bytes of a letter are shown
        {std::string("a\0b", 3), "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printable(c.in), c.want) << testing::PrintToString(c.in);
}

} // namespace
