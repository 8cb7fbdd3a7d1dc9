// The line editor: what each key does to the line, and what a terminal shows after the bytes it
// draws, at every width and prompt column, with wide and combining characters.
#include "console/lineedit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/text.h"
#include "common/vt.h"
#include "console/keys.h"
#include "text/columns.h"

namespace {

using strings = std::vector<std::string>;

const editchars usual{.erase = 0x7F, .kill = 0x15, .werase = 0x17, .eof = 0x04}; // as stty sets
const editchars custom{.erase = '#', .kill = '@'}; // an erase and a kill set with stty

// Keys as a terminal sends them.
const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F",
                  del = "\x1b[3~", up = "\x1b[A", down = "\x1b[B", bs = "\x7f";

// A terminal of `cols` columns showing UTF-8, as the tests' terminal places it.
vt terminal(int cols) {
    return vt(60, cols, [](char32_t cp) { return colwidth(cp); });
}

// A line typed after `prompt` (UTF-8, or in the console encoding `c`) on a terminal `cols` wide,
// each key as the decoder takes it, the bytes drawn shown on the tests' terminal.
struct typing {
    lineplace place;
    linestate s;
    editchars e = usual;
    vt screen;
    std::string sent; // every byte drawn
    linestep last;    // the last key's step

    typing(std::string_view prompt, int cols, coding c = coding::utf8, strings past = {})
        : s(newline(std::move(past))), screen(terminal(cols > 0 ? cols : 400)) {
        place = lineplace{.cols = cols, .col = columnafter(prompt, cols, c), .enc = c};
        screen.feed(utf8(prompt));
        draw(drawline(s, place));
    }
    std::string utf8(std::string_view bytes) const {
        return place.enc == coding::utf8 ? std::string(bytes) : toutf8(bytes, iconvname());
    }
    const char* iconvname() const {
        return place.enc == coding::cp866   ? "IBM866"
               : place.enc == coding::koi8r ? "KOI8-R"
                                            : "CP1251";
    }
    void draw(const std::string& bytes) {
        sent += bytes;
        screen.feed(utf8(bytes));
    }
    // Types `keys`, stopping at a key that ends the line.
    void type(std::string_view keys) {
        seqpart cut = seqpart::none;
        while (!keys.empty() && last.act == lineact::typing) {
            decodedkey k = keydecode(keys, place.enc, true, cut);
            std::string_view bytes = keys.substr(0, static_cast<std::size_t>(k.used));
            bool seq = cut != seqpart::none || keys[0] == '\x1b';
            last = editkey(s, linekey{bytes, k.codes[0], k.count == 2 ? k.codes[1] : -1, seq},
                           place, e);
            draw(last.draw);
            cut = k.rest;
            keys.remove_prefix(bytes.size());
        }
    }
};

// What the screen would show of `prompt` and the line as it stands, drawn afresh, and the place
// of its cursor: on the character under it (a wide one at the margin moves to the next row),
// at the start of the next row when the line before it ends right at the margin.
struct fresh {
    std::string text;
    int row, col;
};
fresh drawnafresh(const typing& t, std::string_view prompt) {
    int cols = t.place.cols > 0 ? t.place.cols : 400;
    vt whole = terminal(cols), upto = terminal(cols);
    std::string_view line = t.s.line;
    whole.feed(t.utf8(std::string(prompt) + shownform(line, t.place.enc)));
    upto.feed(t.utf8(std::string(prompt) + shownform(line.substr(0, t.s.at), t.place.enc)));
    fresh f{whole.text(), upto.row(), upto.col()};
    bool wideatmargin = t.s.at < line.size() && conat(line.substr(t.s.at), t.place.enc).cols == 2 &&
                        upto.col() == cols - 1;
    if (upto.pending() || wideatmargin) {
        ++f.row;
        f.col = 0;
    }
    return f;
}

// Checks that the screen shows the prompt and the line, with the cursor on the line's cursor.
void showsline(const typing& t, std::string_view prompt, const std::string& what) {
    fresh f = drawnafresh(t, prompt);
    EXPECT_EQ(t.screen.text(), f.text) << what;
    EXPECT_EQ(t.screen.row(), f.row) << what;
    EXPECT_EQ(t.screen.col(), f.col) << what;
}

TEST(LineEditor, KeysMakeTheLine) {
    struct {
        const char* what;
        std::string keys;
        std::string line;
        lineact act = lineact::typing;
    } cases[] = {
        {"letters", "Тверь", "Тверь"},
        {"Enter ends the line", "Тверь\r", "Тверь", lineact::done},
        {"LF is an Enter too", "a\n", "a", lineact::done},
        {"an empty Enter does nothing", "\r\r", ""},
        {"nor does one on blanks alone", "  \r", "  "},
        {"Backspace over a letter of two bytes", "Тверб\x7fь", "Тверь"},
        {"Ctrl+H is a Backspace", "ab\x08", "a"},
        {"three bytes, one character", "a€\x7f", "a"},
        {"a stray byte is no character: nothing goes in", "a\x80\x7f", ""},
        {"nor does a cut-off sequence", "a\xE2\x82 b", "a b"},
        {"nothing left to take back", "ab\x7f\x7f\x7f", ""},
        {"Ctrl+U", "ab я\x15Тверь", "Тверь"},
        {"Ctrl+U takes what stands left of the cursor", "abcd" + left + left + "\x15", "cd"},
        {"Ctrl+W the last word", "Нижний Новгород\x17", "Нижний "},
        {"Ctrl+W with the blanks after it", "a bc  \x17\x17x", "x"},
        {"Ctrl+W left of the cursor", "one two" + left + left + "\x17", "one wo"},
        {"Left and a letter put it in", "Тве" + left + "рь", "Тврье"},
        {"a typo mended", "Москвв" + left + "а" + del, "Москва"},
        {"Right, Home, End", "bc" + home + "a" + end + "d" + left + left + right + "X", "abcXd"},
        {"Ctrl+B, Ctrl+F, Ctrl+A, Ctrl+E",
         "bc\x01"
         "a\x05"
         "d\x02\x02\x06"
         "X",
         "abcXd"},
        {"Delete under the cursor", "abc" + home + del, "bc"},
        {"Delete at the end does nothing", "abc" + del, "abc"},
        {"Backspace at the start does nothing", "abc" + home + bs, "abc"},
        {"Backspace left of the cursor", "abc" + left + bs, "ac"},
        {"Ctrl+D under the cursor", "abc" + home + "\x04", "bc"},
        {"Ctrl+D at the end of a word", "a\x04", "a"},
        {"Ctrl+K from the cursor on", "abcd" + left + left + "\x0b", "ab"},
        {"F1, Ctrl+Down, Alt+K, PgUp",
         "a\x1bOP\x1b[1;5B\x1b"
         "K\x1b[5~b",
         "ab"},
        {"a Tab is a blank", "Тверь\tМира", "Тверь Мира"},
        {"other control keys do nothing",
         "a\x07\x0c\x1a"
         "b",
         "ab"},
        {"a C1 control in UTF-8",
         "a\xC2\x9B"
         "b",
         "ab"},
        {"a combining mark goes with its letter", "e\xCC\x81\x7f", ""},
        {"and moves with it", "ae\xCC\x81" + left + "x", "axe\xCC\x81"},
        {"Delete takes it with its letter",
         "ae\xCC\x81"
         "b" +
             left + left + del,
         "ab"},
        {"a mark with no letter before it does not go in",
         "\xCC\x81"
         "a",
         "a"},
        {"a wide character is one",
         "ab中\x7f"
         "c",
         "abc"},
        {"Ctrl+D on an empty line", "\x04", "", lineact::ended},
        {"a lone Esc", "Тве\x1b", "Тве", lineact::left},
        {"a long sequence is no letter", "\x1b[" + std::string(70, '1') + "~x", "x"},
    };
    for (const auto& c : cases) {
        typing t("> ", 80);
        t.type(c.keys);
        EXPECT_EQ(t.s.line, c.line) << c.what;
        EXPECT_EQ(t.last.act, c.act) << c.what;
        if (c.act == lineact::typing)
            showsline(t, "> ", c.what);
    }
}

TEST(LineEditor, TypingAndRubbingOutAtTheEndSendJustThat) {
    struct {
        std::string keys;
        std::string sent;
    } cases[] = {
        {"Тверь", "Тверь"},
        {"Тверб\x7fь", "Тверб\b \bь"},
        {"ab中\x7f", "ab中\b\b  \b\b"},
        {"e\xCC\x81\x7f", "e\xCC\x81\b \b"},
        {"a\tb", "a b"},
        {"ab\r", "ab\n"},
        {"a\xC2\x9B\x80"
         "b",
         "ab"}, // the bytes that are no character never reach the screen
    };
    for (const auto& c : cases) {
        typing t("> ", 80);
        t.type(c.keys);
        EXPECT_EQ(t.sent, c.sent) << testing::PrintToString(c.keys);
    }
}

TEST(LineEditor, EnterAndEscLeaveTheLineOnTheScreenAndTheCursorBelowIt) {
    for (const std::string& keys :
         strings{"Тверь\r", "Тверь" + left + left + "\r", "Тве\x1b", "\x1b"}) {
        SCOPED_TRACE(testing::PrintToString(keys));
        typing t("> ", 80);
        t.type(keys);
        std::string line = t.s.line;
        EXPECT_EQ(t.last.kept, line + "\n");
        EXPECT_EQ(t.screen.text(), drawnafresh(t, "> ").text);
        EXPECT_EQ(t.screen.row(), 1);
        EXPECT_EQ(t.screen.col(), 0);
    }
}

TEST(LineEditor, ALongLineWrapsAndEditsRightAtEveryColumn) {
    // Twenty columns, the city's prompt after a tab: a-z, 16 Backspaces and "!".
    {
        typing t("\tгород ", 20);
        t.type("abcdefghijklmnopqrstuvwxyz" + rep(bs, 16) + "!");
        EXPECT_EQ(t.s.line, "abcdefghij!");
        EXPECT_EQ(t.screen.rows()[0], "        город abcdef");
        EXPECT_EQ(t.screen.rows()[1], "ghij!");
        EXPECT_EQ(t.screen.rows()[2], "");
        EXPECT_EQ(t.screen.row(), 1);
        EXPECT_EQ(t.screen.col(), 5);
        showsline(t, "\tгород ", "a-z");
    }
    // Back over the margin and along it, at every column of the first row's end.
    for (int n = 0; n <= 8; ++n) {
        typing t("\tгород ", 20);
        t.type("abcdefghij" + rep(bs, n) + "#");
        EXPECT_EQ(t.s.line, std::string("abcdefghij").substr(0, 10 - n) + "#") << n;
        showsline(t, "\tгород ", "Backspaces: " + std::to_string(n));
    }
    // A line that ends right at the margin shows its cursor on the next row.
    typing t("1234", 5);
    t.type("x");
    EXPECT_EQ(t.screen.row(), 1);
    EXPECT_EQ(t.screen.col(), 0);
    t.type(bs);
    EXPECT_EQ(t.screen.text(), "1234");
    EXPECT_EQ(t.screen.row(), 0);
    EXPECT_EQ(t.screen.col(), 4);
}

TEST(LineEditor, WideCharactersTakeTwoColumnsAndWrapWhole) {
    typing t("\tгород ", 20);
    t.type("abcde中");
    EXPECT_EQ(t.screen.rows()[0], "        город abcde");
    EXPECT_EQ(t.screen.rows()[1], "中");
    t.type(bs);
    EXPECT_EQ(t.screen.text(), "        город abcde");
    EXPECT_EQ(t.screen.row(), 0);
    EXPECT_EQ(t.screen.col(), 19);
    t.type("中中" + home + "x");
    showsline(t, "\tгород ", "a wide character pushed over the margin");
    t.type(end + left);
    showsline(t, "\tгород ", "the cursor on a wide character");
}

TEST(LineEditor, APromptRightAtTheMarginStartsTheLineOnTheNextRow) {
    typing t("12345", 5);
    EXPECT_EQ(t.place.col, 5);
    EXPECT_EQ(t.screen.row(), 1);
    EXPECT_EQ(t.screen.col(), 0);
    t.type("ab" + left + "x");
    EXPECT_EQ(t.screen.rows()[1], "axb");
    showsline(t, "12345", "after the margin");
    t.type("\r");
    EXPECT_EQ(t.last.kept, "axb\n");
    EXPECT_EQ(t.screen.row(), 2);
}

TEST(LineEditor, UpAndDownBringBackTheWordsOfThePrompt) {
    typing t("> ", 80, coding::utf8, {"Москва", "Тверь"});
    t.type("Пск");
    t.type(up);
    EXPECT_EQ(t.s.line, "Тверь");
    t.type(up);
    EXPECT_EQ(t.s.line, "Москва");
    t.type(up); // nothing older
    EXPECT_EQ(t.s.line, "Москва");
    t.type(bs + "о");
    t.type(down);
    EXPECT_EQ(t.s.line, "Тверь");
    t.type(down);
    EXPECT_EQ(t.s.line, "Пск"); // the line being typed, as it was left
    t.type(down);
    EXPECT_EQ(t.s.line, "Пск");
    t.type(up + up); // an entry edited stays so while the line is typed
    EXPECT_EQ(t.s.line, "Москво");
    showsline(t, "> ", "recalled");
    t.type("\x0e"); // Ctrl+N and Ctrl+P
    EXPECT_EQ(t.s.line, "Тверь");
    t.type("\x10");
    EXPECT_EQ(t.s.line, "Москво");
    typing none("> ", 80);
    none.type(up + down + "a");
    EXPECT_EQ(none.s.line, "a");
}

TEST(LineEditor, ARedrawShowsTheLineWithItsCursor) {
    typing t("\tгород ", 20);
    t.type("Тверь Мира 7 Лесная" + left + left);
    // The screen is drawn again at another width: the prompt, then the line.
    for (int cols : {20, 12, 80}) {
        SCOPED_TRACE(cols);
        typing again("\tгород ", cols);
        again.s = t.s;
        again.draw(drawline(again.s, again.place));
        showsline(again, "\tгород ", "redrawn");
        again.type("X");
        EXPECT_EQ(again.s.line, "Тверь Мира 7 ЛеснXая");
        showsline(again, "\tгород ", "typed after the redraw");
    }
}

TEST(LineEditor, ASingleByteConsoleAndTheTerminalsOwnKeys) {
    // CP866: one byte a letter, Backspace takes back one.
    std::string typed = fromutf8("Тверб", "IBM866") + "\x7f" + fromutf8("ь", "IBM866");
    typing t("> ", 80, coding::cp866);
    t.type(typed);
    EXPECT_EQ(t.s.line, fromutf8("Тверь", "IBM866"));
    EXPECT_EQ(t.screen.text(), "> Тверь");
    // The byte Windows-1251 leaves undefined is no character of it.
    typing w("> ", 80, coding::cp1251);
    w.type("a\x98"
           "b");
    EXPECT_EQ(w.s.line, "ab");
    // An erase and a kill set with stty, even printable ones, edit as in line mode.
    for (auto [keys, line] : {std::pair{"ab#c", "ac"}, {"ab#c@d", "d"}, {"ab\x7f\x15x", "x"}}) {
        typing k("> ", 80);
        k.e = custom;
        k.type(keys);
        EXPECT_EQ(k.s.line, line) << keys;
    }
}

TEST(LineEditor, AnUnknownCodesetShowsItsUpperBytesAsQuestionMarks) {
    // ISO-8859-1, say: the program cannot tell what 0xE9 is, and 0x80..0x9F are its controls.
    typing t("> ", 80, coding::ascii);
    t.type("Caf\xE9\x9B"
           "2J");
    EXPECT_EQ(t.s.line, "Caf\xE9"
                        "2J");
    EXPECT_EQ(t.sent, "Caf?2J");
}

TEST(LineEditor, AfterEveryKeyTheScreenShowsTheLine) {
    // Random keys on narrow terminals, after prompts ending at every kind of column.
    const std::string keys[] = {"a", "я", "中", "e\xCC\x81", " ",    "\t",   left, right, home,
                                end, del, bs,   "\x15",      "\x17", "\x0b", up,   down};
    std::mt19937 rng(2026);
    for (int cols : {4, 5, 8, 20}) {
        for (int pcol : {0, 1, cols - 1, cols}) {
            std::string prompt(static_cast<std::size_t>(pcol), '>');
            for (int run = 0; run < 30; ++run) {
                typing t(prompt, cols, coding::utf8, {"Тверь", "中a中", "x"});
                std::string done;
                for (int k = 0; k < 40; ++k) {
                    const std::string& key = keys[rng() % std::size(keys)];
                    done += testing::PrintToString(key) + " ";
                    t.type(key);
                    showsline(t, prompt,
                              std::to_string(cols) + " columns, prompt " + std::to_string(pcol) +
                                  ": " + done);
                    if (testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

TEST(LineEditor, TheColumnAfterAPrompt) {
    struct {
        std::string shown;
        int cols;
        int col;
    } cases[] = {
        {"", 80, 0},
        {"\tгород ", 80, 14},
        {" адрес магазина \n\tгород ", 20, 14},
        {"abc\r", 80, 0},
        {"ab\x1b[7m"
         "cd\x1b[0m",
         80, 4},
        {std::string(25, 'x'), 20, 5},
        {std::string(20, 'x'), 20, 20}, // right at the margin
        {std::string(19, 'x') + "中", 20, 2},
        {"中e\xCC\x81", 80, 3},
        {"\t\t\t", 20, 19},              // a tab stops at the margin
        {std::string(100, 'x'), 0, 100}, // the width not known
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnafter(c.shown, c.cols, coding::utf8), c.col)
            << testing::PrintToString(c.shown);
}

} // namespace
