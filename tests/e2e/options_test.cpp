// The command line as a user meets it: --help, -h, --version and usage errors, through pipes
// (each stream apart) and in a pseudo-terminal (whose settings must stay as they were).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "common/text.h"
#include "e2e/launch.h"
#include "e2e/pty.h"

namespace {

struct ran {
    int status = -1; // exit status, 128 + signal, or -1 when it had to be killed
    std::string out, err;
};

// Runs shopprice with `args` and no keys, standard output and error on pipes of their own
// (standard output on /dev/full when `full`); a program that went on to its menu is killed
// after five seconds.
ran piped(const std::vector<std::string>& args, const std::string& locale, bool full = false) {
    launchopts o;
    o.args = args;
    o.env = runenv(locale);
    o.terminal = false;
    o.in = input::keys;
    o.ownerr = true;
    if (full)
        o.setup = [] {
            int fd = open("/dev/full", O_WRONLY);
            dup2(fd, 1);
            close(fd);
        };
    child c(o);
    ran r;
    r.status = c.finish(5000);
    r.out = c.output();
    r.err = c.errors();
    return r;
}

// Runs shopprice with `args` on a pseudo-terminal of unknown size; `after` gets its settings
// as the program left them.
ran onpty(const std::vector<std::string>& args, termios& after) {
    launchopts o;
    o.args = args;
    o.env = runenv();
    o.rows = o.cols = 0;
    child c(o);
    ran r;
    r.status = c.finish(5000);
    after = c.attrs();
    r.out = c.output();
    return r;
}

int lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

const std::string versionline = R"(shopprice [0-9]+\.[0-9]+\.[0-9]+)";

} // namespace

TEST(Options, EachAnswersOnItsStreamWithItsStatus) {
    enum what { help, version, usage };
    struct {
        std::vector<std::string> args;
        what kind;
        std::string named; // for a usage error: the argument its line names
    } cases[] = {
        {{"--help"}, help, ""},
        {{"-h"}, help, ""},
        {{"--he"}, help, ""}, // getopt_long takes an unambiguous abbreviation
        {{"--help", "--version"}, help, ""},
        {{"--version"}, version, ""},
        {{"--version", "-h"}, version, ""},
        {{"--bogus"}, usage, "--bogus"},
        {{"-x"}, usage, "-x"},
        {{"-hx"}, usage, "-hx"},
        {{"--help=yes"}, usage, "--help=yes"},
        {{"--version=2"}, usage, "--version=2"},
        {{"db.dat"}, usage, "db.dat"},
        {{"--help", "extra"}, usage, "extra"},
        {{"--", "x"}, usage, "x"},
        {{"-"}, usage, "-"},
        {{"--bogus", "--help"}, usage, "--bogus"}, // a wrong argument outweighs the help
        {{"\x1b[2J"}, usage, "?[2J"},              // no escape byte reaches the terminal
    };
    for (const auto& c : cases) {
        std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        SCOPED_TRACE(label);
        ran r = piped(c.args, "C.UTF-8");
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        if (c.kind == help) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out.rfind("Использование: shopprice", 0), 0u) << r.out;
            // The keys, and every meaning of status 1.
            for (const char* word :
                 {"db.dat", "out.dat", "Windows-1251", "--help", "--version", "Enter", "128+N",
                  "Esc", "Backspace", "Ctrl+U", "Ctrl+W", "следующий экран", "1 - конец ввода",
                  "экран нельзя записать", "внутренняя ошибка"})
                EXPECT_NE(r.out.find(word), std::string::npos) << word;
        } else if (c.kind == version) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            std::string first = r.out.substr(0, r.out.find('\n'));
            EXPECT_TRUE(std::regex_match(first, std::regex(versionline))) << first;
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_EQ(r.err.back(), '\n');
            EXPECT_EQ(r.err.rfind("shopprice: ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("shopprice --help"), std::string::npos) << r.err;
        }
    }
}

TEST(Options, HelpIsInTheConsoleEncoding) {
    std::string utf8 = piped({"--help"}, "C.UTF-8").out;
    ASSERT_NE(utf8, "");
    // The C locale's ASCII codeset is taken as UTF-8.
    EXPECT_EQ(piped({"--help"}, "C").out, utf8);
    for (const char* charmap : {"CP1251", "IBM866", "KOI8-R"}) {
        SCOPED_TRACE(charmap);
        ran r = piped({"--help"}, rulocale(charmap));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(toutf8(r.out, charmap), utf8);
        ran bad = piped({"--bogus"}, rulocale(charmap));
        EXPECT_EQ(toutf8(bad.err, charmap), piped({"--bogus"}, "C.UTF-8").err);
    }
}

TEST(Options, AnUnwritableOutputIsAFailureSaidOnStandardError) {
    for (const char* opt : {"--help", "--version"}) {
        SCOPED_TRACE(opt);
        ran r = piped({opt}, "C.UTF-8", true);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(lines(r.err), 1) << r.err;
    }
}

TEST(Options, LeaveTheTerminalAsItWasAndDrawNoScreen) {
    for (const char* opt : {"--help", "--version", "--bogus"}) {
        SCOPED_TRACE(opt);
        const termios before = freshattrs();
        termios after{};
        ran r = onpty({opt}, after);
        EXPECT_EQ(r.status, std::string(opt) == "--bogus" ? 2 : 0);
        EXPECT_NE(r.out, "");
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}
