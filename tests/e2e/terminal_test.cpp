// The program and the terminal: modes, typed-ahead keys, end of input, signals, redraws and
// the console encodings, driven through a pseudo-terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/pty.h"

namespace {

constexpr std::string_view clearseq = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view title = "главное меню";
constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";

// The settings of a terminal no program has touched yet.
termios fresh() {
    int m = -1, s = -1;
    termios t{};
    if (openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(s, &t);
        close(m);
        close(s);
    }
    return t;
}

// The main menu up, with its first item marked.
void menuup(ptyrun& t) {
    ASSERT_TRUE(t.waitfor(title));
    ASSERT_TRUE(t.waitfor("<< выполнить программу >>"));
}

TEST(Terminal, KeyModeForTheRunAndKeysTypedAheadAreKept) {
    ptyrun t;
    // Down three times to "выход", Enter, and the key for its pause: all of it typed before
    // the first screen is drawn.
    t.send(std::string(k_down) + std::string(k_down) + std::string(k_down) + "\rx");
    EXPECT_EQ(t.waitexit(), 0) << t.output();
    EXPECT_NE(t.output().find(pausetext), std::string::npos);

    ptyrun u;
    menuup(u);
    termios keymode = u.attrs();
    EXPECT_EQ(keymode.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    EXPECT_EQ(keymode.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_NE(keymode.c_lflag & ISIG, 0u);
    EXPECT_NE(keymode.c_oflag & OPOST, 0u);
    EXPECT_EQ(keymode.c_cc[VMIN], 1);
    // Keys pressed while the program is busy are neither echoed nor lost.
    u.send(std::string(k_down) + "abc" + std::string(k_down));
    ASSERT_TRUE(u.waitfor("<< просмотр задания >>"));
    u.settle();
    EXPECT_EQ(u.screen().find("abc"), std::string::npos);
}

TEST(Terminal, NoByteOfAnEscapeSequenceActsAsAKey) {
    ptyrun t;
    menuup(t);
    // F1 ends in "P", a lone ESC, Alt+K, F12, Ctrl+Down ending in "B", then a plain Down: only
    // the last moves the mark.
    t.send("\x1bOP");
    t.settle(300);
    t.send("\x1b");
    t.settle(300);
    t.send("\x1bK\x1b[24~\x1b[1;5B\x1b[B");
    ASSERT_TRUE(t.waitfor("<< создать файл >>"));
    t.settle();
    EXPECT_NE(t.screen().find("<< создать файл >>"), std::string::npos) << t.screen();
}

TEST(Terminal, EndOfInputEndsTheRunWithStatusOne) {
    for (std::string typed : {std::string(), std::string(k_down) + "\x1b"}) {
        ptyopts o;
        o.pipein = true;
        ptyrun t(o);
        t.send(typed);
        t.closein();
        EXPECT_EQ(t.waitexit(), 1) << t.output();
        EXPECT_NE(t.output().find("Ввод закончился"), std::string::npos) << t.output();
    }
    // Input ending in the middle of filling db.dat: the old file stays, no temporary file.
    {
        ptyopts o;
        o.pipein = true;
        ptyrun t(o);
        t.writefile("db.dat", "old");
        // Item 2, Yes to filling, Yes to a shop, its city.
        t.send(std::string(k_down) + "\r\r\rТверь\n");
        ASSERT_TRUE(t.waitfor("улица"));
        t.closein();
        EXPECT_EQ(t.waitexit(), 1) << t.output();
        EXPECT_EQ(t.readfile("db.dat"), "old");
        EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    }
    // Words from a script with "\r\n" line ends: each pair ends one word's line and is not
    // taken for an Enter at the next question.
    {
        ptyopts o;
        o.pipein = true;
        ptyrun t(o);
        t.send(std::string(k_down) + "\r\r\r\rТверь\r\nСадовая\r\n12а\r\n");
        t.send(std::string(k_right) + "\r" + std::string(k_right) + "\rxx" + std::string(k_up) +
               "\rx");
        t.closein();
        EXPECT_EQ(t.waitexit(), 0) << t.output();
        EXPECT_EQ(t.readfile("db.dat"), fromutf8("\n0\nТверь\nСадовая\n12а\n***", "CP1251"));
    }
    // Keys from a pipe work like keys from the terminal.
    ptyopts o;
    o.pipein = true;
    ptyrun t(o);
    t.send(std::string(k_up) + "\r \n");
    EXPECT_EQ(t.waitexit(), 0) << t.output();
}

TEST(Terminal, EndingSignalsLeaveTheTerminalAsFound) {
    const termios before = fresh();
    struct {
        const char* typed; // a control key, or "" to send the signal from outside
        int sig;
    } cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}, {"", SIGTERM}, {"", SIGHUP}};
    for (const auto& k : cases) {
        ptyrun t;
        menuup(t);
        ASSERT_EQ(t.attrs().c_lflag & ICANON, 0u);
        if (*k.typed)
            t.send(k.typed);
        else
            t.signal(k.sig);
        EXPECT_EQ(t.waitexit(), 128 + k.sig) << strsignal(k.sig);
        termios after = t.attrs();
        EXPECT_EQ(after.c_lflag, before.c_lflag) << strsignal(k.sig);
        EXPECT_EQ(after.c_iflag, before.c_iflag) << strsignal(k.sig);
    }
}

TEST(Terminal, StopAndContinueRedrawAndKeepKeyMode) {
    ptyrun t;
    menuup(t);
    t.send(k_down);
    ASSERT_TRUE(t.waitfor("<< создать файл >>"));
    t.settle();
    int clears = t.clears();
    t.send("\x1a"); // Ctrl+Z
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitfor("<< создать файл >>"));
    t.settle();
    EXPECT_GT(t.clears(), clears);
    EXPECT_EQ(t.screen().rfind(title, 0), 0u) << t.screen();
    EXPECT_EQ(t.attrs().c_lflag & (ICANON | ECHO), 0u);
    // A stop the program did not ask for, and the continue.
    clears = t.clears();
    t.signal(SIGSTOP);
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitfor("<< создать файл >>"));
    EXPECT_GT(t.clears(), clears);
    t.send(k_down);
    EXPECT_TRUE(t.waitfor("<< просмотр задания >>"));
}

TEST(Terminal, AResizeRedrawsAndNeverEndsAPause) {
    ptyrun t;
    menuup(t);
    t.settle();
    int clears = t.clears();
    t.resize(30, 100);
    ASSERT_TRUE(t.waitfor("<< выполнить программу >>"));
    EXPECT_GT(t.clears(), clears);
    // The exit item's pause, redrawn whole by a resize, still waits for its key.
    t.send(std::string(k_up) + "\r");
    ASSERT_TRUE(t.waitfor(pausetext));
    t.settle();
    clears = t.clears();
    t.resize(20, 60);
    ASSERT_TRUE(t.waitfor(pausetext));
    EXPECT_GT(t.clears(), clears);
    EXPECT_NE(t.screen().find(title), std::string::npos) << t.screen();
    EXPECT_TRUE(t.running());
    t.send(k_left); // both codes of an arrow end the pause together
    EXPECT_EQ(t.waitexit(), 0);
}

TEST(Terminal, WordsTypedBeforeTheirPromptAreEditedAsTheTerminalWould) {
    ptyrun t;
    menuup(t);
    t.send(std::string(k_down) + "\r");
    ASSERT_TRUE(t.waitfor("создать файл?"));
    t.send("\r");
    ASSERT_TRUE(t.waitfor("заполнению?"));
    t.send("\r");
    ASSERT_TRUE(t.waitfor("ввести данные?"));
    // Typed all at once with the Enter for the question, so these bytes reach the program
    // in key mode, before the terminal's own line editing is on.
    t.send("\rТверб\x7fь\rСадд\bовая\r1\r");
    ASSERT_TRUE(t.waitfor("ввести описание имеющегося продукта?"));
    t.send(std::string(k_right) + "\r");
    ASSERT_TRUE(t.waitfor("ввести данные?"));
    t.send(std::string(k_right) + "\r");
    ASSERT_TRUE(t.waitfor("клафишу"));
    t.send("x");
    ASSERT_TRUE(t.waitfor(pausetext));
    EXPECT_EQ(t.readfile("db.dat"), fromutf8("\n0\nТверь\nСадовая\n1\n***", "CP1251"));
}

TEST(Terminal, AnArrowAtAPauseIsOneWholeKey) {
    ptyrun t;
    menuup(t);
    t.send(k_enter); // no db.dat: a message and the pause
    ASSERT_TRUE(t.waitfor(pausetext));
    t.send(k_down);
    ASSERT_TRUE(t.waitfor(title));
    t.settle();
    // Its second code must not reach the menu and move the mark.
    EXPECT_NE(t.screen().find("<< выполнить программу >>"), std::string::npos) << t.screen();
}

TEST(Terminal, MainMenuInEachRussianConsoleEncoding) {
    for (const char* charmap : {"CP1251", "IBM866", "KOI8-R", "UTF-8"}) {
        ptyopts o;
        o.locale = rulocale(charmap);
        ptyrun t(o);
        std::string shown = fromutf8(title, charmap);
        ASSERT_TRUE(t.waitfor(shown)) << charmap << ": " << t.output();
        EXPECT_EQ(t.output().rfind(std::string(clearseq) + shown, 0), 0u) << charmap;
    }
}

} // namespace
