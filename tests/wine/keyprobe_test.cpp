// The Wine harness on the key probe: the console's code pages from the locale, the keys the
// console gives for a terminal's sequences, a file written and the temporary file dropped on
// Ctrl+C, and the exit statuses as Wine passes them on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "wine/winerun.h"

namespace {

const std::string menu = "Пробник клавиш\n> Ввод данных\n  Анализ\n  Выход\nКлавиша: []\n";

std::string probe() {
    std::string exe = winbuilt("tests/keyprobe.exe");
    EXPECT_EQ(access(exe.c_str(), R_OK), 0) << exe << " is not built";
    return exe;
}

} // namespace

// Whatever the terminal's encoding, the console is CP866 for a Russian locale, and Wine turns
// what the program writes into the terminal's encoding and what is typed back.
TEST(keyprobe, screen_and_typed_letter_in_each_locale) {
    for (const char* locale : {"ru_RU.UTF-8", "ru_RU.IBM866", "ru_RU.CP1251", "ru_RU.KOI8-R"}) {
        SCOPED_TRACE(locale);
        wineopts o;
        o.locale = locale;
        winerun t(probe(), o);
        ASSERT_TRUE(t.showsexactly(menu)) << t.screen();
        // "р" is 224 in CP866, as is the arrows' first code: only the key event tells them apart.
        t.send(typed("р", t.charmap()));
        EXPECT_TRUE(t.see("Клавиша: [224]")) << t.text();
        t.send("\x1b"); // a lone Esc is a key of its own
        EXPECT_EQ(t.waitexit(), 3);
    }
}

TEST(keyprobe, keys_give_the_codes_the_program_knows) {
    struct keycase {
        const char* name;
        std::string bytes;
        const char* codes;
    };
    const std::vector<keycase> cases = {
        {"down", "\x1b[B", "224,80"},    {"up", "\x1b[A", "224,72"},
        {"right", "\x1b[C", "224,77"},   {"left", "\x1b[D", "224,75"},
        {"up SS3", "\x1bOA", "224,72"},  {"Home", "\x1b[H", "224,71"},
        {"End", "\x1b[F", "224,79"},     {"Home SS3", "\x1bOH", "224,71"},
        {"PgUp", "\x1b[5~", "224,73"},   {"PgDn", "\x1b[6~", "224,81"},
        {"Insert", "\x1b[2~", "224,82"}, {"Delete", "\x1b[3~", "224,83"},
        {"F1", "\x1bOP", "0,59"},        {"Backspace", "\x7f", "8"},
        {"letter", "a", "97"},           {"Cyrillic Т", "Т", "146"},
    };
    winerun t(probe());
    ASSERT_TRUE(t.showsexactly(menu)) << t.screen();
    for (const keycase& c : cases) {
        SCOPED_TRACE(c.name);
        t.send(c.bytes);
        EXPECT_TRUE(t.see(std::string("Клавиша: [") + c.codes + "]")) << t.text();
    }
}

TEST(keyprobe, enter_writes_the_marked_item_and_no_temporary_file_stays) {
    winerun t(probe());
    ASSERT_TRUE(t.showsexactly(menu)) << t.screen();
    t.send("\x1b[B");
    ASSERT_TRUE(t.showsexactly("Пробник клавиш\n  Ввод данных\n> Анализ\n  Выход\n"
                               "Клавиша: [224,80]\n"))
        << t.screen();
    t.send("\r");
    EXPECT_EQ(t.waitexit(), 0);
    EXPECT_EQ(t.readfile("out.dat"), storage("Анализ\r\n"));
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"out.dat"});
}

// Ctrl+C reaches the console's handler (in a thread of its own) whatever the input mode.
TEST(keyprobe, ctrl_c_drops_the_temporary_file) {
    winerun t(probe());
    ASSERT_TRUE(t.showsexactly(menu)) << t.screen();
    ASSERT_EQ(t.listdir(), std::vector<std::string>{"keyprobe.tmp"});
    t.send("\x03");
    EXPECT_EQ(t.waitexit(), 0xC000013A & 0xff); // STATUS_CONTROL_C_EXIT's low byte
    EXPECT_EQ(t.listdir(), std::vector<std::string>{});
}

TEST(keyprobe, arguments_and_a_piped_input_reach_the_program) {
    wineopts version, piped;
    version.args = {"--version"};
    piped.pipein = true;
    winerun v(probe(), version);
    EXPECT_TRUE(v.see("keyprobe 1")) << v.text();
    EXPECT_EQ(v.waitexit(), 0);
    winerun p(probe(), piped);
    p.closein();
    EXPECT_TRUE(p.see("keyprobe: not a console")) << p.text();
    EXPECT_EQ(p.waitexit(), 2);
}
