// The main menu as a user meets it: moving the mark, the items' frames, the assignment screen
// and the exit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/pty.h"

namespace {

constexpr std::string_view clearseq = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";
constexpr std::string_view backprompt = "\n\n нажмите любую клавишу для возврата в главное меню";

// The main menu with item `marked` (0-based) framed and its help text below.
std::string menu(int marked) {
    const char* labels[] = {" выполнить программу ", " создать файл ", " просмотр задания ",
                            " выход "};
    const char* helps[] = {"Этот пункт выполнит основную программу",
                           "С помощью этого пункта создаётся и заполняется исходный файл с данными",
                           "Просмотреть задание курсовой", "Закончить работу программы"};
    std::string s = "главное меню\n";
    for (int i = 0; i < 4; ++i)
        s += std::string("\n\t\t") + (i == marked ? "<<" : "  ") + labels[i] +
             (i == marked ? ">>" : "");
    return s + "\n\n\n " + helps[marked];
}

// Waits until the screen since the last clear is exactly `want`.
bool shows(ptyrun& t, const std::string& want, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (t.screen() != want) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        t.waitfor("\x01", 50); // never written: just reads what arrives
    }
    return true;
}

// From the menu's first item into item `n` (1-based) with arrow down and Enter.
void choose(ptyrun& t, int n) {
    ASSERT_TRUE(shows(t, menu(0)));
    for (int i = 1; i < n; ++i)
        t.send(k_down);
    t.send(k_enter);
}

} // namespace

TEST(menu, moves_and_wraps_both_ways_with_the_help_following) {
    ptyrun t;
    ASSERT_TRUE(shows(t, menu(0))) << t.screen();
    struct {
        std::string_view key;
        int marked;
    } steps[] = {
        {k_down, 1}, {k_right, 2}, {k_down, 3}, {k_down, 0}, // past the last: the first
        {k_up, 3},   {k_left, 2},  {k_up, 1},   {k_left, 0},
    };
    for (const auto& s : steps) {
        int before = t.clears();
        t.send(s.key);
        ASSERT_TRUE(shows(t, menu(s.marked))) << s.marked << "\n" << t.screen();
        t.settle();
        // Two codes, two drawings, one move.
        EXPECT_EQ(t.clears() - before, 2) << s.marked;
    }
}

TEST(menu, capital_letters_move_and_other_keys_only_redraw) {
    ptyrun t;
    ASSERT_TRUE(shows(t, menu(0)));
    t.send("P");
    ASSERT_TRUE(shows(t, menu(1)));
    t.send("M");
    ASSERT_TRUE(shows(t, menu(2)));
    t.send("H");
    ASSERT_TRUE(shows(t, menu(1)));
    t.send("K");
    ASSERT_TRUE(shows(t, menu(0)));
    t.send("K");
    ASSERT_TRUE(shows(t, menu(3)));
    int before = t.clears();
    t.send("hkmp x");
    t.send("M");
    ASSERT_TRUE(shows(t, menu(0))) << t.screen();
    t.settle();
    EXPECT_EQ(t.clears() - before, 7);
}

TEST(menu, analysis_without_db_dat) {
    ptyrun t;
    choose(t, 1);
    ASSERT_TRUE(shows(t, "Файл с данными не существуе\nДля его создания воспользуйтесь пунктом "
                         "меню создать файл\n\n\n" +
                             std::string(pausetext)))
        << t.screen();
    t.send("x");
    ASSERT_TRUE(shows(t, menu(0))) << t.screen();
    EXPECT_FALSE(t.exists("db.dat"));
}

TEST(menu, assignment_screen_and_back_with_any_key) {
    ptyrun t;
    for (std::string_view key : {"x", "\r"}) {
        choose(t, 3);
        ASSERT_TRUE(t.waitfor(backprompt.substr(2)));
        std::string screen = t.screen();
        EXPECT_TRUE(screen.starts_with("\n\n/*************************************************\n"))
            << screen;
        EXPECT_TRUE(screen.ends_with(backprompt));
        std::size_t at = t.output().size();
        int before = t.clears();
        t.send(key);
        ASSERT_TRUE(shows(t, menu(0))) << t.screen();
        // No pause and nothing else between the screen and the menu.
        EXPECT_TRUE(t.output().substr(at).starts_with(clearseq));
        t.settle();
        EXPECT_EQ(t.clears() - before, 1);
    }
}

TEST(menu, arrow_at_the_assignment_screen_moves_the_mark_at_once) {
    ptyrun t;
    choose(t, 3);
    ASSERT_TRUE(t.waitfor(backprompt.substr(2)));
    int before = t.clears();
    t.send(k_down);
    ASSERT_TRUE(shows(t, menu(1))) << t.screen();
    t.settle();
    EXPECT_EQ(t.clears() - before, 2); // the menu, then its mark moved by the second code

    t.send(k_down);
    ASSERT_TRUE(shows(t, menu(2)));
    t.send(k_enter);
    ASSERT_TRUE(t.waitfor(backprompt.substr(2)));
    t.send(k_up);
    ASSERT_TRUE(shows(t, menu(3))) << t.screen();
}

TEST(menu, exit_item_pauses_then_ends_with_status_0) {
    ptyrun t;
    ASSERT_TRUE(shows(t, menu(0)));
    t.send(k_up);
    ASSERT_TRUE(shows(t, menu(3)));
    t.send(k_enter);
    ASSERT_TRUE(shows(t, menu(3) + "\n" + std::string(pausetext))) << t.screen();
    EXPECT_TRUE(t.running());
    t.send("x");
    EXPECT_EQ(t.waitexit(), 0);
}
