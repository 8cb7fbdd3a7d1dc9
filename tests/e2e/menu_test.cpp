// The main menu as a user meets it: moving the mark, the items' frames, the assignment screen
// and the exit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/screens.h"

namespace {

constexpr std::string_view backprompt = "\n\n нажмите любую клавишу для возврата в главное меню";

struct keystep {
    std::string_view key;
    int marked; // the item marked after it
};

// Sends each key in turn and waits for its mark; returns the count of clears they gave.
int movethrough(ptyrun& t, std::initializer_list<keystep> steps) {
    int before = t.clears();
    for (const keystep& s : steps) {
        t.send(s.key);
        EXPECT_TRUE(showsexactly(t, menuof(t, s.marked))) << "after " << s.key;
    }
    t.settle();
    return t.clears() - before;
}

TEST(MainMenu, ArrowsMoveAndWrapBothWaysWithTheHelpFollowing) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    const keystep steps[] = {
        {k_down, 1}, {k_right, 2}, {k_down, 3}, {k_down, 0}, // past the last: the first
        {k_up, 3},   {k_left, 2},  {k_up, 1},   {k_left, 0},
    };
    // Two codes, two drawings, one move.
    for (const keystep& s : steps)
        EXPECT_EQ(movethrough(t, {s}), 2) << s.marked;
}

TEST(MainMenu, CapitalLettersMoveAndOtherKeysOnlyRedraw) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    movethrough(t, {{"P", 1}, {"M", 2}, {"H", 1}, {"K", 0}, {"K", 3}});
    int before = t.clears();
    t.send("hkmp x");
    t.send("M");
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.settle();
    EXPECT_EQ(t.clears() - before, 7);
}

// A terminal tall enough for the whole assignment screen, which a lower one pages.
ptyopts tall() {
    ptyopts o;
    o.rows = 30;
    return o;
}

TEST(MainMenu, AssignmentScreenGoesBackOnAnyKey) {
    ptyrun t(tall());
    for (std::string_view key : {"x", "\r"}) {
        ASSERT_TRUE(choose(t, 3));
        ASSERT_TRUE(see(t, backprompt.substr(2)));
        std::string screen = t.screen();
        EXPECT_TRUE(screen.starts_with("\n\n/*************************************************\n"))
            << screen;
        EXPECT_TRUE(screen.ends_with(backprompt));
        std::size_t at = t.output().size();
        int before = t.clears();
        t.send(key);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        // No pause and nothing else between the screen and the menu.
        EXPECT_TRUE(t.output().substr(at).starts_with(clearseq));
        t.settle();
        EXPECT_EQ(t.clears() - before, 1);
    }
}

TEST(MainMenu, AnArrowAtTheAssignmentScreenMovesTheMarkAtOnce) {
    ptyrun t(tall());
    ASSERT_TRUE(choose(t, 3));
    ASSERT_TRUE(see(t, backprompt.substr(2)));
    // The menu, then its mark moved by the arrow's second code.
    EXPECT_EQ(movethrough(t, {{k_down, 1}}), 2);

    t.send(k_down);
    ASSERT_TRUE(showsexactly(t, menuof(t, 2)));
    t.send(k_enter);
    ASSERT_TRUE(see(t, backprompt.substr(2)));
    t.send(k_up);
    ASSERT_TRUE(showsexactly(t, menuof(t, 3)));
}

TEST(MainMenu, ExitItemPausesThenEndsWithStatusZero) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.send(k_up);
    ASSERT_TRUE(showsexactly(t, menuof(t, 3)));
    t.send(k_enter);
    ASSERT_TRUE(showsexactly(t, menuleftof(t, 3) + "\n" + std::string(pausetext)));
    EXPECT_TRUE(t.running());
    t.send("x");
    EXPECT_EQ(t.waitexit(), 0);
}

} // namespace
