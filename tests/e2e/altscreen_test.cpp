// The alternate screen: switched to with the first frame and back at every way out (the ending
// signals' with the terminal's modes, terminal_test.cpp) and around a stop, no scroll-back erased
// while it is on, and none of it without a terminal that has one.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <string_view>

#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

int count(const std::string& s, std::string_view what) {
    int n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// What the program says on standard error when input ends, as the terminal shows it.
constexpr std::string_view endofinput = "\r\nВвод закончился: работа программы завершена.\r\n";

// True once the program is stopped (a job stopped by Ctrl+Z); false after 5 s.
bool stopped(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(f, line);
        std::size_t paren = line.rfind(')');
        if (paren != std::string::npos && line.size() > paren + 2 && line[paren + 2] == 'T')
            return true;
        usleep(10000);
    }
    return false;
}

TEST(AltScreen, OnWithTheFirstFrameOffAfterTheExitItemsPauseNoScrollBackErased) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    EXPECT_TRUE(t.output().starts_with(std::string(alton) + std::string(clearseq)));
    // Screens of several kinds and a resize's redraw, all on the alternate screen.
    ASSERT_TRUE(choose(t, 3));
    ASSERT_TRUE(see(t, pagemarkstart));
    t.send(" ");
    ASSERT_TRUE(see(t, "нажмите любую клавишу для возврата в главное меню"));
    t.send("x");
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    int clears = t.clears();
    t.resize(30, 100);
    ASSERT_TRUE(see(t, litmark(" выполнить программу ")));
    EXPECT_GT(t.clears(), clears);
    t.send(k_up);
    ASSERT_TRUE(showsexactly(t, menuof(t, 3)));
    t.send(k_enter);
    ASSERT_TRUE(see(t, pausetext));
    t.settle();
    EXPECT_EQ(count(t.output(), altoff), 0); // the pause is still on the alternate screen
    t.send("x");
    EXPECT_EQ(t.waitexit(), 0);
    const std::string& out = t.output();
    EXPECT_TRUE(out.ends_with(std::string(pausetext) + "\r\n" + std::string(altoff))) << out;
    EXPECT_EQ(count(out, alton), 1);
    EXPECT_EQ(count(out, altoff), 1);
    EXPECT_EQ(count(out, scrollbackclear), 0);
}

TEST(AltScreen, EndOfInputIsToldOnTheNormalScreen) {
    ptyopts o;
    o.pipein = true;
    ptyrun t(o);
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.closein();
    EXPECT_EQ(t.waitexit(), 1);
    // Switched back first, so the message stays on the user's screen after the run.
    EXPECT_TRUE(t.output().ends_with(std::string(altoff) + std::string(endofinput))) << t.output();
    EXPECT_EQ(count(t.output(), altoff), 1);
}

TEST(AltScreen, OffWhileStoppedAndOnAgainBeforeTheRedraw) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.send(k_down);
    ASSERT_TRUE(showsexactly(t, menuof(t, 1)));
    std::size_t before = t.output().size();
    // Ctrl+Z. The run is a process group of its own that no shell watches, which the system
    // does not stop: the program goes on at once, as after a continue.
    t.send("\x1a");
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    t.signal(SIGCONT);
    t.settle();
    // Switched back before the stop, with nothing else on the way out; switched in again in
    // the redraw's own write, before its clear.
    EXPECT_TRUE(t.output().substr(before).starts_with(std::string(altoff) + std::string(alton) +
                                                      std::string(clearseq)))
        << t.output().substr(before);
    EXPECT_EQ(t.screen(), menuof(t, 1));
    // A stop the program did not see coming leaves the alternate screen on, and the redraw
    // after it switches nothing.
    t.signal(SIGSTOP);
    ASSERT_TRUE(stopped(t.pid()));
    int clears = t.clears();
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    t.settle();
    EXPECT_GT(t.clears(), clears);
    EXPECT_EQ(count(t.output(), alton), 2);
    EXPECT_EQ(count(t.output(), altoff), 1);
    EXPECT_EQ(count(t.output(), scrollbackclear), 0);
}

// A terminal that has no alternate screen, as TERM tells: no switch, and every clear erases
// the scroll-back too, as before.
TEST(AltScreen, NoneWhereTermNamesNoTerminalThatHasOne) {
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(term ? std::string("TERM=") + term : "no TERM");
        ptyopts o;
        o.term = term;
        ptyrun t(o);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        t.send(k_down);
        ASSERT_TRUE(showsexactly(t, menuof(t, 1)));
        t.send(std::string(k_up) + std::string(k_up) + "\rx"); // the exit item, its pause
        EXPECT_EQ(t.waitexit(), 0);
        const std::string& out = t.output();
        EXPECT_EQ(out.find("\x1b[?1049"), std::string::npos) << out;
        EXPECT_TRUE(out.starts_with(std::string(clearseq) + std::string(scrollbackclear)));
        EXPECT_EQ(count(out, std::string(clearseq) + std::string(scrollbackclear)),
                  count(out, clearseq));
    }
}

// Output into a pipe: no switch whatever TERM says, and byte for byte what a dumb terminal
// gets.
TEST(AltScreen, NoneOnAPipe) {
    scratch d(unprivuid());
    const std::string keys = "\x1b[B\x1b[B\r \x1b[A\r ";
    scriptopts xo, dumbo;
    xo.term = "xterm";
    scriptrun xterm = runscript(d, keys, xo), dumb = runscript(d, keys, dumbo);
    EXPECT_EQ(xterm.status, 0);
    EXPECT_EQ(dumb.status, 0);
    const std::string& out = xterm.output;
    EXPECT_EQ(out.find("\x1b[?1049"), std::string::npos) << out;
    EXPECT_EQ(out, dumb.output);
    EXPECT_GT(count(out, std::string(clearseq) + std::string(scrollbackclear)), 3);
    EXPECT_EQ(count(out, std::string(clearseq) + std::string(scrollbackclear)),
              count(out, clearseq));
}

} // namespace
