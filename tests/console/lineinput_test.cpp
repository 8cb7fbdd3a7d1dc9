// Line input from byte strings: whole lines and their ends, words and the words left over, and
// the program's own editing of a line typed at the terminal.
#include "console/lineinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "console/keys.h"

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

// A line typed at a terminal: each key as the decoder takes it, through the line editor.
struct typedline {
    std::string line;  // what the line holds
    std::string shown; // the screen's copy, which a redraw writes again
    std::string sent;  // every byte sent to the terminal
    lineact act = lineact::typing;
};

typedline typeat(std::string_view keys, const lineedit& e, coding c = coding::utf8) {
    typedline r;
    seqpart cut = seqpart::none;
    while (!keys.empty() && r.act == lineact::typing) {
        decodedkey k = keydecode(keys, c, true, cut);
        std::string_view bytes = keys.substr(0, static_cast<std::size_t>(k.used));
        bool seq = cut != seqpart::none || keys[0] == '\x1b';
        linestep s = editkey(r.line, linekey{bytes, k.codes[0], seq}, e);
        EXPECT_LE(s.unshown, r.shown.size());
        r.sent += s.rubout + s.echo;
        r.shown.resize(r.shown.size() - s.unshown);
        r.shown += s.echo;
        r.act = s.act;
        cut = k.rest;
        keys.remove_prefix(bytes.size());
    }
    return r;
}

const lineedit utf8{0x7F, 0x15, true, 0x17, 0x04}; // DEL erases, as stty sets it
const lineedit custom{'#', '@', true, -1, -1};     // an erase and a kill set with stty

TEST(LineEditor, KeysMakeTheLineAndWhatTheScreenShows) {
    const std::string rub = "\b \b";
    struct {
        const char* what;
        std::string keys;
        std::string line, shown, sent;
        lineact act;
    } cases[] = {
        {"letters", "Тверь", "Тверь", "Тверь", "Тверь", lineact::typing},
        {"Enter ends the line", "Тверь\r", "Тверь\n", "Тверь\n", "Тверь\n", lineact::done},
        {"LF is an Enter too", "a\n", "a\n", "a\n", "a\n", lineact::done},
        {"Backspace over a letter of two bytes", "Тверб\x7fь", "Тверь", "Тверь",
         "Тверб" + rub + "ь", lineact::typing},
        {"Ctrl+H is a Backspace", "ab\x08", "a", "a", "ab" + rub, lineact::typing},
        {"three bytes, one character", "a€\x7f", "a", "a", "a€" + rub, lineact::typing},
        {"a stray byte is one", "a\x80\x7f", "a", "a", "a\x80" + rub, lineact::typing},
        {"nothing left to take back", "ab\x7f\x7f\x7f", "", "", "ab" + rub + rub, lineact::typing},
        {"Ctrl+U", "ab я\x15Тверь", "Тверь", "Тверь", "ab я" + rep(rub, 4) + "Тверь",
         lineact::typing},
        {"Ctrl+W the last word", "Нижний Новгород\x17", "Нижний ", "Нижний ",
         "Нижний Новгород" + rep(rub, 8), lineact::typing},
        {"Ctrl+W with the blanks after it", "a bc  \x17\x17x", "x", "x",
         "a bc  " + rep(rub, 4) + rep(rub, 2) + "x", lineact::typing},
        {"an arrow inside a word", "Тве\x1b[Dрь", "Тверь", "Тверь", "Тверь", lineact::typing},
        {"F1, Ctrl+Down, Alt+K, Delete",
         "a\x1bOP\x1b[1;5B\x1b"
         "K\x1b[3~b",
         "ab", "ab", "ab", lineact::typing},
        {"tab and other control keys",
         "a\tb\x01\x7f"
         "c",
         "ac", "ac", "ab" + rub + "c", lineact::typing},
        {"a C1 control in UTF-8",
         "a\xC2\x9B"
         "b",
         "ab", "ab", "ab", lineact::typing},
        {"Ctrl+D on an empty line", "\x04", "", "", "", lineact::ended},
        {"Ctrl+D on a word", "a\x04", "a", "a", "a", lineact::typing},
        {"a lone Esc", "Тве\x1b", "Тве", "Тве\n", "Тве\n", lineact::left},
        {"a long sequence is no letter", "\x1b[" + std::string(70, '1') + "~x", "x", "x", "x",
         lineact::typing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typedline t = typeat(c.keys, utf8);
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.shown, c.shown);
        EXPECT_EQ(t.sent, c.sent);
        EXPECT_EQ(t.act, c.act);
    }
}

TEST(LineEditor, ASingleByteConsoleAndTheTerminalsOwnKeys) {
    // CP866: one byte a letter, Backspace takes back one.
    std::string typed = fromutf8("Тверб", "IBM866") + "\x7f" + fromutf8("ь", "IBM866");
    typedline t = typeat(typed, lineedit{0x7F, 0x15, false, 0x17, 0x04}, coding::cp866);
    EXPECT_EQ(t.line, fromutf8("Тверь", "IBM866"));
    EXPECT_EQ(t.shown, t.line);
    // An erase and a kill set with stty, even printable ones, edit as in line mode.
    EXPECT_EQ(typeat("ab#c", custom).line, "ac");
    EXPECT_EQ(typeat("ab#c@d", custom).line, "d");
    EXPECT_EQ(typeat("ab\x7f\x15x", custom).line, "x"); // the usual keys still work
}

} // namespace
