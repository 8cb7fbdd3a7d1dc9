// A person at a terminal, for end-to-end tests of the Windows program: runs a cross-built .exe
// under Wine in a pseudo-terminal in a fresh directory, types at it and reads its screen's text.
//
// Wine redraws its own screen buffer onto the terminal rather than passing the program's bytes
// through, so what the terminal gets is compared as text only: escape sequences, blanks and
// line breaks are left out (plaintext()). Files are compared byte for byte.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/scratch.h"
#include "e2e/launch.h"

struct wineopts {
    std::string locale = "ru_RU.UTF-8"; // the terminal's locale; Wine takes its code pages from it
    int rows = 25;
    int cols = 80;
    std::vector<std::string> args; // the program's arguments
    bool pipein = false;           // standard input a pipe instead of the terminal
    int codepage = 0; // the console's code page set first (by cmd's chcp), 0: the locale's
    const scratch* in = nullptr; // run in this folder (another run's) instead of a fresh one
    std::string sub;             // run in this folder below it, made by the test ("": itself)
};

// Where wine is (SHOPPRICE_WINE in the environment, else what CMake found); "" when nowhere.
std::string winepath();
// A file of the cross build (SHOPPRICE_WIN_BUILD in the environment, else -DSHOPPRICE_WIN_BUILD),
// such as "tests/holdfile.exe"; "" when no cross build is known.
std::string winbuilt(const std::string& relpath);
// Why the Wine tests cannot run on this machine, or "" when they can.
std::string wineunready();
// The Wine prefix of this test run: WINEPREFIX from the environment, else one made on first use
// in a temporary directory of its own (its first start takes seconds) and removed by
// wineprefixdone().
const std::string& wineprefix();
void wineprefixdone();

// `bytes` as a terminal shows them, as UTF-8 text with escape sequences, control characters,
// blanks and line breaks taken out; `charmap` is the terminal's encoding (an iconv name).
std::string plaintext(std::string_view bytes, const std::string& charmap);

class winerun {
  public:
    winerun(const std::string& exe, const wineopts& o = {});
    ~winerun();
    winerun(const winerun&) = delete;
    winerun& operator=(const winerun&) = delete;

    // Types bytes (to the terminal, or into the pipe with pipein), reading what comes meanwhile.
    void send(std::string_view bytes);
    void closein(); // pipein only

    // How long a user's step waits for what it expects, in milliseconds: Wine is slow.
    static constexpr int patience = 10000;
    // Waits until the UTF-8 text `utf8` (compared as plaintext()) appears after the mark; the
    // mark then moves behind it. False after `ms` milliseconds without it.
    bool see(std::string_view utf8, int ms = patience);
    // Waits until the text since the last clear (see screen()) is `utf8`, compared as
    // plaintext(); the mark then moves to the end. False after `ms` milliseconds.
    bool showsexactly(std::string_view utf8, int ms = patience);
    // The plain text written since the last screen clear (ESC [ 2 J, which Wine passes on when
    // the program clears through VT sequences), or since the start.
    std::string screen() const;
    // All the plain text so far, and the raw bytes (for a failure message only).
    std::string text() const { return plaintext(output(), charmap_); }
    std::string shown() const { return screen(); } // for a failure message
    const std::string& output() const { return run_->output(); }

    // The program's exit status (its Windows exit code's low byte, as Wine passes it on), or
    // 128 + signal, or -1 when it is still running after `ms`.
    int waitexit(int ms = 10000);
    void signal(int sig);

    // The run's folder and its files (see scratch).
    const scratch& files() const { return *files_; }
    std::string path(const std::string& name) const { return files_->path(name); }
    std::string readfile(const std::string& name) const { return files_->readfile(name); }
    void writefile(const std::string& name, std::string_view bytes) const {
        files_->writefile(name, bytes);
    }
    std::vector<std::string> listdir() const { return files_->listdir(); }
    // The terminal's encoding, as an iconv name ("UTF-8", "IBM866", ...).
    const std::string& charmap() const { return charmap_; }

    // As ptyrun's: the console's width, and the marks in reverse video, which the screen's text
    // leaves out.
    int width() const { return 80; }
    bool lit() const { return true; }

  private:
    bool pump(int ms); // takes what the terminal has within ms; false on timeout or the run's end
    bool keymode(int ms); // waits for Wine's console to take keys from the terminal
    launchopts launch(const std::string& exe, const wineopts& o) const;
    std::unique_ptr<scratch> owndir_; // a fresh folder, removed after the run
    const scratch* files_ = nullptr;  // the folder it runs in
    std::string charmap_;
    bool pipein_ = false;
    std::unique_ptr<child> run_; // ended before dir_ is removed
    std::size_t mark_ = 0;       // in plaintext() of the output
};
