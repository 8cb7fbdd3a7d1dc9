// The program and the terminal: modes, typed-ahead keys, end of input, signals, redraws and
// the console encodings, driven through a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// Several keys as one string.
std::string keys(std::initializer_list<std::string_view> ks) {
    std::string s;
    for (std::string_view k : ks)
        s += k;
    return s;
}

// A run whose standard input is a pipe, as a script drives it.
ptyopts piped() {
    ptyopts o;
    o.pipein = true;
    return o;
}

TEST(Terminal, KeysTypedBeforeTheFirstScreenAreKept) {
    ptyrun t;
    // Down three times to "выход", Enter, and the key for its pause: all of it typed before
    // the first screen is drawn.
    t.send(keys({k_down, k_down, k_down, "\rx"}));
    EXPECT_EQ(t.waitexit(), 0) << t.output();
    EXPECT_NE(t.output().find(pausetext), std::string::npos);
}

TEST(Terminal, KeyModeHoldsForTheRunAndKeysTypedWhileBusyAreNeitherEchoedNorLost) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    termios keymode = t.attrs();
    EXPECT_EQ(keymode.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    EXPECT_EQ(keymode.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_NE(keymode.c_lflag & ISIG, 0u);
    EXPECT_NE(keymode.c_oflag & OPOST, 0u);
    EXPECT_EQ(keymode.c_cc[VMIN], 1);
    // Keys pressed while the program is busy are neither echoed nor lost.
    t.send(keys({k_down, "abc", k_down}));
    ASSERT_TRUE(t.waitfor(litmark(" просмотр задания ")));
    t.settle();
    EXPECT_EQ(t.screen(), menuof(t, 2));
}

TEST(Terminal, NoByteOfAnEscapeSequenceActsAsAKey) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    // F1 ends in "P", a lone ESC, Alt+K, F12, Ctrl+Down ending in "B", then a plain Down: only
    // the last moves the mark.
    t.send("\x1bOP");
    t.settle(300);
    t.send("\x1b");
    t.settle(300);
    t.send("\x1bK\x1b[24~\x1b[1;5B\x1b[B");
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    t.settle();
    EXPECT_EQ(t.screen(), menuof(t, 1));
}

// A terminal's sequence may come in two reads, its ESC first: the wait for the rest of it
// keeps it one key, in a menu and at a filling's word prompt, where a lone Esc would leave.
TEST(Terminal, ASequenceSplitAcrossTwoReadsIsOneKey) {
    auto split = [](ptyrun& t, std::string_view rest) {
        t.send("\x1b");
        usleep(30000);
        t.send(rest);
    };
    {
        SCOPED_TRACE("the main menu");
        ptyrun t;
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        split(t, "[A");
        ASSERT_TRUE(showsexactly(t, menuof(t, 3)));
    }
    {
        SCOPED_TRACE("a word prompt of a filling");
        ptyrun t;
        t.writefile("db.dat", "");
        ASSERT_TRUE(startfill(t) && answer(t, q_shop, true) && see(t, "город "));
        t.settle();
        split(t, "[D");
        t.settle();
        EXPECT_EQ(t.output().find(console(t, cancelled)), std::string::npos);
        t.send(console(t, "Тверь Мира 7\r"));
        ASSERT_TRUE(finish(t) && pastpause(t));
        EXPECT_EQ(t.readfile("db.dat"), storage(mirashop));
    }
}

TEST(Terminal, EndOfInputEndsTheRunWithStatusOne) {
    // Nothing typed at all, and input ending after an arrow and a lone ESC.
    for (std::string typed : {std::string(), keys({k_down, "\x1b"})}) {
        ptyrun t(piped());
        t.send(typed);
        t.closein();
        EXPECT_EQ(t.waitexit(), 1) << t.output();
        EXPECT_NE(t.output().find("Ввод закончился"), std::string::npos) << t.output();
    }
}

TEST(Terminal, EndOfInputWhileFillingKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ptyrun t(piped());
    t.writefile("db.dat", "old");
    // Item 2, Yes to filling, Yes to a shop, its city.
    t.send(keys({k_down, "\r\r\rТверь\n"}));
    ASSERT_TRUE(see(t, "улица"));
    t.closein();
    EXPECT_EQ(t.waitexit(), 1) << t.output();
    EXPECT_EQ(t.readfile("db.dat"), "old");
    EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
}

TEST(Terminal, CrLfEndsOneWordLineAndIsNotTakenForAnEnter) {
    // Words from a script with "\r\n" line ends: each pair ends one word's line and is not
    // taken for an Enter at the next question.
    ptyrun t(piped());
    t.send(keys({k_down, "\r\r\r\rТверь\r\nСадовая\r\n12а\r\n"}));
    t.send(keys({k_right, "\r", k_right, "\rxx", k_up, "\rx"}));
    t.closein();
    EXPECT_EQ(t.waitexit(), 0) << t.output();
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nСадовая\n12а\n***"));
}

TEST(Terminal, KeysFromAPipeWorkLikeKeysFromTheTerminal) {
    ptyrun t(piped());
    t.send(keys({k_up, "\r \n"}));
    EXPECT_EQ(t.waitexit(), 0) << t.output();
}

// Typed or sent from outside, an ending signal puts the terminal back as found and switches
// back to the normal screen, once, as the last thing written.
TEST(Terminal, EndingSignalsLeaveTheTerminalAsFoundOnTheNormalScreen) {
    const termios before = freshattrs();
    struct {
        const char* typed; // a control key, or "" to send the signal from outside
        int sig;
    } cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}, {"", SIGTERM}, {"", SIGHUP}};
    for (const auto& k : cases) {
        SCOPED_TRACE(strsignal(k.sig));
        ptyrun t;
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        ASSERT_EQ(t.attrs().c_lflag & ICANON, 0u);
        if (*k.typed)
            t.send(k.typed);
        else
            t.signal(k.sig);
        EXPECT_EQ(t.waitexit(), 128 + k.sig);
        termios after = t.attrs();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        const std::string& out = t.output();
        EXPECT_TRUE(out.ends_with(altoff)) << out;
        EXPECT_EQ(out.find(altoff), out.size() - altoff.size()) << out; // once
    }
}

TEST(Terminal, StopAndContinueRedrawAndKeepKeyMode) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.send(k_down);
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    t.settle();
    int clears = t.clears();
    t.send("\x1a"); // Ctrl+Z
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    t.settle();
    EXPECT_GT(t.clears(), clears);
    EXPECT_EQ(t.screen(), menuof(t, 1));
    EXPECT_EQ(t.attrs().c_lflag & (ICANON | ECHO), 0u);
    // A stop the program did not ask for, and the continue: only a redraw after them counts,
    // so the mark goes past all shown so far (a continue may have redrawn more than once).
    ASSERT_TRUE(t.waitscreen(menuof(t, 1)));
    clears = t.clears();
    t.signal(SIGSTOP);
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitfor(litmark(" создать файл ")));
    EXPECT_GT(t.clears(), clears);
    t.send(k_down);
    EXPECT_TRUE(t.waitfor(litmark(" просмотр задания ")));
}

TEST(Terminal, AResizeRedrawsAndNeverEndsAPause) {
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    t.settle();
    int clears = t.clears();
    t.resize(30, 100);
    ASSERT_TRUE(t.waitfor(litmark(" выполнить программу ")));
    EXPECT_GT(t.clears(), clears);
    // The exit item's pause, redrawn whole by a resize, still waits for its key.
    t.send(keys({k_up, "\r"}));
    ASSERT_TRUE(t.waitfor(pausetext));
    t.settle();
    clears = t.clears();
    t.resize(20, 60);
    ASSERT_TRUE(t.waitfor(pausetext));
    EXPECT_GT(t.clears(), clears);
    EXPECT_EQ(t.screen(), menudrawnof(t, 3) + "\n" + std::string(pausetext));
    EXPECT_TRUE(t.running());
    t.send(k_left); // both codes of an arrow end the pause together
    EXPECT_EQ(t.waitexit(), 0);
}

TEST(Terminal, WordsTypedBeforeTheirPromptAreEditedAsTheTerminalWould) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 2));
    ASSERT_TRUE(answer(t, q_create, true) && answer(t, q_fill, true));
    ASSERT_TRUE(showsexactly(t, yesno(q_shop, true)));
    // Typed all at once with the Enter for the question, so these bytes reach the program
    // in key mode, before the terminal's own line editing is on.
    t.send("\rТверб\x7fь\rСадд\bовая\r1\r");
    ASSERT_TRUE(finish(t) && see(t, pausetext));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nСадовая\n1\n***"));
}

TEST(Terminal, AnArrowAtAPauseIsOneWholeKey) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 1)); // no db.dat: a message and the pause
    ASSERT_TRUE(pastpause(t, k_down));
    ASSERT_TRUE(see(t, mainmenutitle));
    t.settle();
    // Its second code must not reach the menu and move the mark.
    EXPECT_EQ(t.screen(), menuof(t, 0));
}

TEST(Terminal, MainMenuInEachRussianConsoleEncoding) {
    for (const char* charmap : {"CP1251", "IBM866", "KOI8-R", "UTF-8"}) {
        ptyopts o;
        o.locale = rulocale(charmap);
        ptyrun t(o);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0))) << charmap;
        // The switch to the alternate screen goes in the first frame's write.
        EXPECT_EQ(t.output().rfind(
                      std::string(alton) + std::string(clearseq) + console(t, mainmenutitle), 0),
                  0u)
            << charmap;
    }
}

TEST(Terminal, EveryEndingSignalRestoresTheTerminalAndDropsTheTemporaryFile) {
    const termios before = freshattrs();
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
                    SIGXCPU}) {
        SCOPED_TRACE(strsignal(sig));
        ptyrun t;
        t.writefile("db.dat", "old");
        // Filling has begun: the temporary db.dat stands beside the old one.
        ASSERT_TRUE(startfill(t) && showsexactly(t, yesno(q_shop, true)));
        ASSERT_EQ(t.listdir().size(), 2u);
        t.signal(sig);
        EXPECT_EQ(t.waitexit(), 128 + sig);
        termios after = t.attrs();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(t.readfile("db.dat"), "old");
        EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    }
}

// A terminal that takes no output never holds up an ending signal: the temporary file goes
// first, and the switch back to the normal screen is given up on, so the run ends at once
// (the program waits a quarter of a second; the old handler waited for good).
TEST(Terminal, AnEndingSignalEndsTheRunWhenTheTerminalTakesNoOutput) {
    struct tcase {
        const char* what;
        std::function<void(ptyrun&)> block;
    };
    const tcase cases[] = {
        {"output stopped, as by Ctrl+S", [](ptyrun& t) { t.stopoutput(); }},
        {"a master that no longer reads",
         [](ptyrun& t) {
             t.stopreading();
             // 2,000 refused prices on one line: a message and the prompt again for each,
             // far more than the terminal holds, so the program sits in its write.
             std::string bad;
             for (int i = 0; i < 2000; ++i)
                 bad += "x ";
             t.send(bad + "\r");
             usleep(300000);
         }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyrun t;
        t.writefile("db.dat", "old");
        // At the price of a product, the temporary db.dat beside the old one.
        ASSERT_TRUE(startfill(t) && shop(t, "Тверь", "Мира", "7") && answer(t, q_product, true) &&
                    typeline(t, "наименование ", "молоко") && see(t, "цена "));
        ASSERT_EQ(t.listdir().size(), 2u);
        c.block(t);
        t.signal(SIGTERM);
        EXPECT_EQ(t.waitexit(2000), 128 + SIGTERM);
        EXPECT_EQ(t.readfile("db.dat"), "old");
        EXPECT_EQ(t.listdir(), std::vector<std::string>{"db.dat"});
    }
}

// SIGPIPE and SIGXFSZ are ignored: what raises them comes back as a failed write.
TEST(Terminal, WriteSignalsFromOutsideChangeNothing) {
    for (int sig : {SIGPIPE, SIGXFSZ}) {
        ptyrun t;
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        t.signal(sig);
        t.send(k_down);
        EXPECT_TRUE(showsexactly(t, menuof(t, 1))) << strsignal(sig);
        EXPECT_TRUE(t.running()) << strsignal(sig);
    }
}

// With a file-size limit of 0 every write to a file fails (EFBIG, not SIGXFSZ): the user is
// told, the old files stay, no temporary file is left, and the run goes on.
TEST(Terminal, AFileSizeLimitIsAFailedWriteOfTheFile) {
    struct tcase {
        const char* what;
        std::function<bool(ptyrun&)> steps; // through the failure's message to the menu
    };
    const tcase cases[] = {
        {"item 1 writing out.dat",
         [](ptyrun& t) {
             if (!choose(t, 1) || !pastpause(t) || !see(t, productmenutitle))
                 return false;
             t.send(k_enter);
             return see(t, "не удалось записать файл out.dat") && pastpause(t) &&
                    answer(t, q_view, false) && pastpause(t);
         }},
        {"item 2 writing db.dat",
         [](ptyrun& t) {
             // At a terminal each shop is written before the next question: the failure shows
             // as soon as the first one is done.
             if (!startfill(t) || !shop(t, "Тверь", "Мира", "1") || !answer(t, q_product, false) ||
                 !see(t, "файл db.dat записать не удалось, в нём осталось прежнее содержимое"))
                 return false;
             t.send(" "); // the dialogue's closing key, then the pause after the item
             return pastpause(t);
         }},
    };
    const std::string db = storage(oneshop);
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        o.setup = [] {
            rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        };
        ptyrun t(o);
        t.writefile("db.dat", db);
        t.writefile("out.dat", "old");
        ASSERT_TRUE(c.steps(t));
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        EXPECT_TRUE(t.running());
        EXPECT_EQ(t.readfile("db.dat"), db);
        EXPECT_EQ(t.readfile("out.dat"), "old");
        EXPECT_EQ(t.listdir(), (std::vector<std::string>{"db.dat", "out.dat"}));
    }
}

// A run of 200,000 ESC bytes is no key: it neither crashes the key decoder nor lets a byte
// act as a key, and the keys after it work.
TEST(Terminal, AnEndlessEscapeRunIsSwallowed) {
    for (bool pipein : {false, true}) {
        SCOPED_TRACE(pipein ? "through a pipe" : "through the terminal");
        ptyopts o;
        o.pipein = pipein;
        ptyrun t(o);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        t.send(std::string(200000, '\x1b'));
        t.settle(400); // past the lone ESC's wait: the run is over
        EXPECT_EQ(t.screen(), menuof(t, 0));
        t.send(k_down);
        EXPECT_TRUE(showsexactly(t, menuof(t, 1)));
        if (pipein) {
            t.closein();
            EXPECT_EQ(t.waitexit(), 1) << t.screen();
        } else {
            EXPECT_TRUE(t.running());
        }
    }
}

// Input that vanishes between the wait's readiness check and its read (here dropped by the
// fault library right before the read, as Ctrl+Z drops it): the read then waits, and a
// resize or a stop and continue must still get through to redraw the screen.
TEST(Terminal, AWaitWhoseInputVanishedStillRedrawsOnAResizeOrAContinue) {
    for (const redrawer& c : redrawers()) {
        SCOPED_TRACE(c.what);
        ptyopts o;
        o.env = faultvars({"read", "/dev/pts/", 1, "EIO"});
        o.env.push_back("FAULT_FLUSH=1");
        ptyrun t(o);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        t.send(k_down); // dropped: the program now sits in its read
        t.settle(300);
        int clears = t.clears();
        c.wake(t);
        ASSERT_TRUE(t.waitfor(litmark(" выполнить программу ")));
        EXPECT_GT(t.clears(), clears);
        t.send(k_down);
        EXPECT_TRUE(showsexactly(t, menuof(t, 1)));
    }
}

} // namespace
