// A person at a terminal, for end-to-end tests: runs the real shopprice in a pseudo-terminal
// in a fresh directory, types at it and reads what it shows.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/scratch.h"
#include "common/vt.h"
#include "e2e/launch.h"

// What the program writes to clear the screen on the alternate screen, as in these runs (a
// terminal, TERM=xterm).
inline constexpr std::string_view clearseq = "\x1b[H\x1b[2J";
// What a clear adds where there is no alternate screen (TERM=dumb, a pipe): erasing the
// scroll-back, which on the alternate screen is the user's own.
inline constexpr std::string_view scrollbackclear = "\x1b[3J";
// The switches to the alternate screen and back.
inline constexpr std::string_view alton = "\x1b[?1049h", altoff = "\x1b[?1049l";

struct ptyopts {
    std::string locale = "C.UTF-8"; // LC_ALL of the program; ru_RU.* locales are generated
    int rows = 24;
    int cols = 80;
    bool pipein = false;          // standard input a pipe instead of the terminal
    const scratch* in = nullptr;  // run in this directory (another run's) instead of a fresh one
    const char* term = "xterm";   // TERM of the program; nullptr leaves it unset
    std::vector<std::string> env; // more of the program's environment, as NAME=value
    std::function<void()> setup = nullptr; // see launchopts::setup
    std::optional<unsigned> uid;           // see launchopts::uid; it owns a fresh directory
};

class ptyrun {
  public:
    explicit ptyrun(const ptyopts& o = {});
    ~ptyrun();
    ptyrun(const ptyrun&) = delete;
    ptyrun& operator=(const ptyrun&) = delete;

    // Types bytes (to the terminal, or into the pipe with pipein); see child::send.
    void send(std::string_view bytes) { prog_->send(bytes); }
    // Ends the input pipe (pipein only).
    void closein() { prog_->closein(); }

    // Waits until `text` (raw console bytes) appears in the output after the last mark; the
    // mark then moves behind it. False after `ms` milliseconds without it.
    bool waitfor(std::string_view text, int ms = 5000);
    // Waits until the screen (see screen()) is exactly `want`, so that nothing more has come
    // after it; the mark then moves to the end of the output. False after `ms` milliseconds.
    bool waitscreen(std::string_view want, int ms = 5000);
    // How long a user's step waits for what it expects, in milliseconds.
    static constexpr int patience = 5000;
    // As waitfor and waitscreen, with a UTF-8 text shown in the console's encoding.
    bool see(std::string_view utf8, int ms = patience);
    bool showsexactly(std::string_view utf8, int ms = patience);
    // The screen as UTF-8 text, for a failure message.
    std::string shown() const;
    // Reads until the program has written nothing for `quiet` milliseconds.
    void settle(int quiet = 150);
    // Output since the last clear sequence (with its scroll-back erase, where it has one), with
    // the terminal's "\r\n" turned back to "\n".
    std::string screen() const;
    // All output so far, raw.
    const std::string& output() const { return prog_->output(); }
    // Count of clear sequences seen so far.
    int clears() const;

    // Waits for the program to end; see child::waitexit.
    int waitexit(int ms = 5000) { return prog_->waitexit(ms); }
    bool running() { return prog_->running(); }
    void signal(int sig) { prog_->signal(sig); }

    // The terminal's settings as the program left them (read through the terminal itself).
    termios attrs() const { return prog_->attrs(); }
    void resize(int rows, int cols);
    // What the terminal shows now: all output so far on the tests' small terminal (common/vt.h),
    // in UTF-8, each resize taken where the output stood when it came, characters as wide as
    // the C library's wcwidth says.
    vt display() const;
    // The same, waited for: until its text (vt::text) is `want`; false after `ms` milliseconds.
    bool waitdisplay(std::string_view want, int ms = 5000);
    // See child::stopoutput and child::stopreading.
    void stopoutput() { prog_->stopoutput(); }
    void stopreading() { prog_->stopreading(); }

    // The run's directory and its files (see scratch).
    const scratch& files() const { return *files_; }
    std::string path(const std::string& name) const { return files_->path(name); }
    std::string readfile(const std::string& name) const { return files_->readfile(name); }
    bool exists(const std::string& name) const { return files_->exists(name); }
    void writefile(const std::string& name, std::string_view bytes) const {
        files_->writefile(name, bytes);
    }
    std::vector<std::string> listdir() const { return files_->listdir(); }
    // The console encoding of the run's locale, as an iconv name ("UTF-8", "KOI8-R", ...).
    const std::string& charmap() const { return charmap_; }
    const std::string& dir() const { return files_->dir(); }
    pid_t pid() const { return prog_->pid(); }
    // The width of the terminal now (80 when it tells none), and whether the program shows a
    // marked item in reverse video with the cursor on it there: its keys come from the terminal
    // and TERM names one, not "dumb".
    int width() const { return sizes_.back().cols > 0 ? sizes_.back().cols : 80; }
    bool lit() const { return lit_; }

  private:
    // Reads until `done` holds; false when it still does not after `ms` milliseconds.
    bool until(const std::function<bool()>& done, int ms);
    std::unique_ptr<scratch> owndir_; // a fresh directory, removed after the program ends
    const scratch* files_ = nullptr;  // the directory it runs in
    std::string charmap_;
    std::unique_ptr<child> prog_;
    std::size_t mark_ = 0;
    struct size {
        std::size_t from; // the output's length when the size came
        int rows, cols;
    };
    std::vector<size> sizes_;
    bool lit_ = true;
};

// Makes sure a ru_RU locale of the given charmap ("UTF-8", "CP1251", "IBM866", "KOI8-R") can be
// used by the program; returns its name, such as "ru_RU.CP1251".
std::string rulocale(const std::string& charmap);
