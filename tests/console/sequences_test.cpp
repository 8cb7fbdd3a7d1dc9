// The program's output split into text and its sequences, as a console without VT processing
// acts it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pager.h"
#include "console/sequences.h"
#include "text/codepage.h"

namespace {

// The pieces as "[act]" for a sequence and the text itself, in order.
std::string shown(std::string_view out) {
    std::string s;
    std::string_view names[] = {"",       "[home]",       "[erasescreen]", "[eraseline]",
                                "[none]", "[erasebelow]", "[up",           "[right",
                                "[left",  "[reverse]",    "[plain]"};
    for (const vtpiece& p : vtpieces(out)) {
        s += p.act == vtact::text ? std::string(p.bytes)
                                  : std::string(names[static_cast<int>(p.act)]);
        if (p.count > 0)
            s.append(" ").append(std::to_string(p.count)).append("]");
    }
    return s;
}

TEST(Sequences, EachSequenceWrittenIsActedOutAndNoneOfItsBytesIsShown) {
    for (const vtseq& s : vtsequences) {
        std::vector<vtpiece> p = vtpieces(s.bytes);
        ASSERT_EQ(p.size(), 1u) << s.bytes.substr(1);
        EXPECT_EQ(p[0].act, s.act) << s.bytes.substr(1);
        EXPECT_NE(p[0].act, vtact::text) << s.bytes.substr(1);
    }
}

TEST(Sequences, TheProgramsOutputSplitsIntoTextAndActs) {
    std::string marker = tocon(pagemarker(1, 20, 60, 80), coding::cp866);
    struct {
        std::string out;
        std::string want;
    } cases[] = {
        {std::string(seq_clearall) + "menu\n", "[home][erasescreen][none]menu\n"},
        {std::string(seq_alton) + std::string(seq_clearscreen) + "a\nb",
         "[none][home][erasescreen]a\nb"},
        // The pager's marker line, taken back before the next part.
        {"line\n" + marker + std::string(seq_markererase) + "next\n",
         "line\n" + marker + "\r[eraseline]next\n"},
        {"bye\n" + std::string(seq_altoff), "bye\n[none]"},
        {"", ""},
        {"no sequence", "no sequence"},
        // A line being edited: the cursor's moves with their counts, and the erase below.
        {"ab\x1b[2A\r\x1b[14C\x1b[Jxyz\x1b[D\x1b[12D",
         "ab[up 2]\r[right 14][erasebelow]xyz[left 1][left 12]"},
        {seq_up(1) + seq_right(3) + seq_left(40), "[up 1][right 3][left 40]"},
        // A marked item in reverse video, the cursor put on it.
        {"\t\t<<\x1b[7m item \x1b[0m>>\n\x1b[A\r\x1b[18C",
         "\t\t<<[reverse] item [plain]>>\n[up 1]\r[right 18]"},
        // An ESC of no sequence written, or one cut at the end, goes as text.
        {"a\x1b[Bb", "a\x1b[Bb"},
        {"a\x1b[5", "a\x1b[5"},
        {"a\x1b", "a\x1b"},
        {"a\x1b[2", "a\x1b[2"},
        {"\x1b\x1b[H", "\x1b[home]"},
        {"\x1b[?1049\x1b[K", "\x1b[?1049[eraseline]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.out), c.want) << c.want;
        std::string whole; // every byte in one piece, in order
        for (const vtpiece& p : vtpieces(c.out))
            whole += p.bytes;
        EXPECT_EQ(whole, c.out) << c.want;
    }
}

// Text stands between sequences in one piece, never split where an ESC of no sequence is.
TEST(Sequences, TextRunsAreWholeBetweenSequences) {
    std::vector<vtpiece> p = vtpieces("ab\x1b"
                                      "c\x1b[Hd");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].bytes, "ab\x1b"
                          "c");
    EXPECT_EQ(p[1].act, vtact::home);
    EXPECT_EQ(p[2].bytes, "d");
}

} // namespace
