// Editing a line at the terminal as a shell's users do, seen on the screen a terminal shows: the
// cursor keys, wrapped rows, wide and combining characters, the history of a prompt, an empty
// Enter, a resize; Tab between words; the words after a refused one dropped, at the terminal
// and through a pipe; and no byte that is no character echoed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

using strings = std::vector<std::string>;

const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F",
                  del = "\x1b[3~", up = "\x1b[A", bs = "\x7f";

// The address screen up to the city's prompt, and the row the prompt stands on there.
std::string addressscreen(std::string_view typed = "") {
    return yesnotaken(q_shop, true) + " адрес магазина \n\tгород " + std::string(typed);
}
constexpr int cityrow = 3;

// What a terminal `cols` wide would show of `text` (UTF-8) written afresh, and its cursor.
vt drawn(std::string_view text, int cols) {
    vt v(24, cols, [](char32_t) { return 1; }); // the texts drawn here have no wide character
    v.feed(text);
    return v;
}

// The rows from the city's prompt on, as the terminal shows them, the empty ones below dropped.
strings cityrows(const vt& v) {
    strings r = v.rows();
    r.erase(r.begin(), r.begin() + cityrow);
    while (!r.empty() && r.back().empty())
        r.pop_back();
    return r;
}

// At the city's prompt of a filling on an empty db.dat.
bool atcity(ptyrun& t) {
    t.writefile("db.dat", "");
    return startfill(t) && answer(t, q_shop, true) && see(t, "город ");
}

const std::string tverfile = storage("\n0\nТверь\nМира\n7\n***");

TEST(Editing, WhatTheScreenShowsIsWhatTheLineHolds) {
    struct tcase {
        const char* what;
        std::string keys; // at "город", on a terminal 20 columns wide
        strings rows;     // from the city's prompt on
        int row, col;     // the cursor, its row counted from the prompt's
        std::string city; // as stored
    };
    const std::string prompt = "        город ";
    const tcase cases[] = {
        {"a-z, 16 Backspaces and !",
         "abcdefghijklmnopqrstuvwxyz" + rep(bs, 16) + "!",
         {prompt + "abcdef", "ghij!"},
         1,
         5,
         "abcdefghij!"},
        {"a wide character and a Backspace", "ab中" + bs + "c", {prompt + "abc"}, 0, 17, "abc"},
        {"a wide character that no longer fits goes whole to the next row",
         "abcde中",
         {prompt + "abcde", "中"},
         1,
         2,
         ""},
        {"and comes back off it", "abcde中" + bs + "f", {prompt + "abcdef"}, 1, 0, "abcdef"},
        {"a combining accent goes with its letter",
         "Тверьь\xCC\x81" + bs,
         {prompt + "Тверь"},
         0,
         19,
         "Тверь"},
        {"a typo mended", "Москвв" + left + "а" + del, {prompt + "Москва"}, 1, 0, "Москва"},
        {"Home, End, Ctrl+A, Ctrl+E, Ctrl+B",
         "вер" + home + "Т" + end + "ь\x01\x05\x02",
         {prompt + "Тверь"},
         0,
         18,
         "Тверь"},
        {"Ctrl+U, Ctrl+W and Delete about the cursor",
         "zz Тве" + home + right + right + right + "\x15" + end + "рь xy" + left + "\x17" + del +
             bs,
         {prompt + "Тверь"},
         0,
         19,
         "Тверь"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        o.cols = 20;
        ptyrun t(o);
        ASSERT_TRUE(atcity(t));
        t.send(c.keys);
        t.settle();
        vt v = t.display();
        EXPECT_EQ(cityrows(v), c.rows);
        EXPECT_EQ(v.row() - cityrow, c.row);
        EXPECT_EQ(v.col(), c.col);
        if (c.city.empty())
            continue;
        t.send(end + " Мира 7\r");
        ASSERT_TRUE(finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), storage("\n0\n" + c.city + "\nМира\n7\n***"));
    }
}

TEST(Editing, ATabSeparatesWordsAndShowsAsABlank) {
    ptyrun t;
    ASSERT_TRUE(atcity(t));
    t.send("Тверь\tМира\t7\r");
    ASSERT_TRUE(answer(t, q_product, false));
    EXPECT_NE(t.output().find("\tгород Тверь Мира 7\r\n\tулица Мира\r\n\tномер дома 7\r\n"),
              std::string::npos);
    ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
    t.send(" ");
    ASSERT_TRUE(pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), tverfile);
}

TEST(Editing, AnEmptyEnterLeavesThePromptAsItWas) {
    ptyrun t;
    ASSERT_TRUE(atcity(t));
    t.send("\r  \r");
    t.settle();
    EXPECT_EQ(t.screen(), addressscreen("  "));
    vt v = t.display();
    EXPECT_EQ(v.row(), cityrow);
    EXPECT_EQ(v.col(), 16);
    t.send(bs + bs + "Тверь Мира 7\r");
    ASSERT_TRUE(finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), tverfile);
}

TEST(Editing, UpBringsBackTheWordsTypedAtThePrompt) {
    ptyrun t;
    ASSERT_TRUE(atcity(t));
    t.send("Тверь Мира 7\r");
    ASSERT_TRUE(answer(t, q_product, false) && answer(t, q_shop, true) && see(t, "город "));
    t.send(up); // the city of the last shop
    ASSERT_TRUE(see(t, "Тверь"));
    t.send("\r");
    ASSERT_TRUE(see(t, "улица "));
    t.send(up + bs + bs + "ло\r"); // the street the first line gave, mended
    ASSERT_TRUE(see(t, "номер дома "));
    t.send(up + up + "9\r"); // nothing older than the one house: Up stays on it
    ASSERT_TRUE(finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nМира\n7\n***\n1\nТверь\nМило\n79\n***"));
}

TEST(Editing, AResizeRedrawsTheLineWithTheCursorWhereItWas) {
    ptyrun t;
    ASSERT_TRUE(atcity(t));
    t.send("Тверь Мира" + left + left);
    t.settle();
    t.resize(24, 12);
    // The screen as a 12-column terminal draws it afresh: the prompt, the line, the cursor.
    vt want = drawn(crlf(addressscreen("Тверь Мира")), 12);
    vt at = drawn(crlf(addressscreen("Тверь Ми")), 12);
    ASSERT_TRUE(t.waitdisplay(want.text())) << t.display().text();
    t.settle();
    vt v = t.display();
    EXPECT_EQ(v.row(), at.row());
    EXPECT_EQ(v.col(), at.col());
    t.send("X\r7\r");
    ASSERT_TRUE(finish(t) && pastpause(t));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nМиXра\n7\n***"));
}

TEST(Editing, AfterARefusedWordTheRestOfItsLineIsDropped) {
    const std::string city30 = rep("я", 30),
                      refused = " слишком длинное слово: не больше 29 знаков\n",
                      dropped = " остальные слова строки отброшены\n";
    {
        SCOPED_TRACE("at the terminal");
        ptyrun t;
        ASSERT_TRUE(atcity(t));
        t.send(city30 + " Лесная 3\r");
        ASSERT_TRUE(see(t, crlf(refused + dropped + "\tгород ")));
        t.send(city30 + "\r"); // nothing left on its line: nothing said
        ASSERT_TRUE(see(t, crlf(refused + "\tгород ")));
        t.send("Тверь Мира 7\r");
        ASSERT_TRUE(finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), tverfile);
    }
    {
        SCOPED_TRACE("through a pipe");
        scratch d(unprivuid());
        d.writefile("db.dat", "");
        // And a day its month lacks, the date typed on one line with a word after it.
        scriptrun r =
            runscript(d, "\x1b[B\r\r\r" + city30 + " Лесная 3\n" + city30 +
                             "\nТверь\nМира\n7\n\rхлеб\n25.5\n31 4 2005 молоко\n30\n" + s_endfill);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(has(r.output, refused + dropped + "\tгород " + refused + "\tгород "))
            << r.output;
        EXPECT_TRUE(
            has(r.output, " в этом месяце 30 дней, введите день заново\n" + dropped + " день  "))
            << r.output;
        EXPECT_EQ(d.readfile("db.dat"), storage("\n0\nТверь\nМира\n7\nхлеб\n25.5\n30.4.2005\n***"));
    }
}

TEST(Editing, ARefusalNamesTheCharactersWindows1251Lacks) {
    const std::string says = " в слове есть знаки, которых нет в кодировке Windows-1251: ";
    struct {
        const char* charmap;
        std::string typed, named;
    } cases[] = {
        {"UTF-8", "Café", "é"},
        {"UTF-8", "Cafe\xCC\x81", "e\xCC\x81"}, // the accent with its letter
        {"UTF-8", "中a中ü", "中 ü"},
        {"KOI8-R", "a─÷", "─ ÷"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ptyopts o;
        o.locale = c.charmap == std::string("UTF-8") ? "C.UTF-8" : rulocale(c.charmap);
        ptyrun t(o);
        ASSERT_TRUE(atcity(t));
        t.send(console(t, c.typed + " Мира\r"));
        ASSERT_TRUE(see(t, crlf(says + c.named + "\n остальные слова строки отброшены\n\tгород ")));
        t.send(console(t, "Тверь Мира 7\r"));
        ASSERT_TRUE(finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), tverfile);
    }
}

TEST(Editing, NoByteThatIsNoCharacterIsEchoed) {
    {
        SCOPED_TRACE("UTF-8: a C1 control split across reads, and bytes that are no UTF-8");
        ptyrun t;
        ASSERT_TRUE(atcity(t));
        std::size_t from = t.output().size();
        t.send("\xC2");
        usleep(200000);
        t.send("\x9B"
               "2J\xFF\xC3(\xE2\x82");
        usleep(200000);
        t.send(" Мира 7\r");
        ASSERT_TRUE(answer(t, q_product, false));
        std::string_view out = t.output();
        std::string_view echoed = out.substr(from, out.find("\tулица", from) - from);
        EXPECT_EQ(echoed, "2J( Мира 7\r\n");
        for (char b : {'\xC2', '\x9B', '\xFF', '\xC3', '\xE2', '\x82'})
            EXPECT_EQ(echoed.find(b), std::string::npos) << int(static_cast<unsigned char>(b));
        ASSERT_TRUE(answer(t, q_shop, false) && see(t, closing));
        t.send(" ");
        ASSERT_TRUE(pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), storage("\n0\n2J(\nМира\n7\n***"));
    }
    {
        SCOPED_TRACE("an 8-bit codeset the program does not know: ISO-8859-1");
        ptyopts o;
        o.locale = rulocale("ISO-8859-1");
        ptyrun t(o);
        t.writefile("db.dat", "");
        // Its Cyrillic texts show as "?": the keys go by the answers' ASCII marks.
        ASSERT_TRUE(t.waitfor(">>"));
        t.send(std::string(k_down) + std::string(k_enter));
        ASSERT_TRUE(t.waitfor(litmark(" Yes ")));
        t.send(k_enter);
        ASSERT_TRUE(t.waitfor(litmark(" Yes ")));
        t.send(k_enter);
        ASSERT_TRUE(t.waitfor("\t????? ")) << testing::PrintToString(t.output());
        std::size_t from = t.output().size();
        t.send("Caf\xE9\x85\x9B\x80\r");
        ASSERT_TRUE(t.waitfor("Windows-1251: ?\r\n"));
        std::string echoed = t.output().substr(from);
        EXPECT_TRUE(echoed.starts_with("Caf?\r\n")) << testing::PrintToString(echoed);
        for (unsigned char b = 0x80; b != 0; ++b)
            EXPECT_EQ(echoed.find(static_cast<char>(b)), std::string::npos) << int(b);
        t.send(k_esc);
        ASSERT_TRUE(t.waitfor("? . . . "));
        EXPECT_EQ(t.readfile("db.dat"), "");
    }
}

} // namespace
