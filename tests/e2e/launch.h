// Starting shopprice (or Wine) for a test: its streams on a fresh pseudo-terminal or on pipes,
// its environment, user and terminal size, what it writes, and its end (one reaper for every run).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the program's standard input comes from.
enum class input {
    terminal, // the pseudo-terminal (with launchopts::terminal only)
    pipe,     // a pipe the test writes with send() and ends with closein()
    keys,     // a file holding launchopts::keys, so that input ends after them
};

struct launchopts {
    std::string bin;               // the program, by its path, named so; "": shopprice
    std::vector<std::string> args; // after the program's name
    std::vector<std::string> env;  // its whole environment, as NAME=value (see runenv)
    std::string dir = ".";         // its working directory
    // Standard output and error on a fresh pseudo-terminal, which is also the controlling
    // terminal; else on pipes, with no controlling terminal to reach.
    bool terminal = true;
    int rows = 24, cols = 80; // the terminal's size; 0 for unknown
    input in = input::terminal;
    std::string keys;    // the whole input, with input::keys
    bool ownerr = false; // without a terminal: standard error on a pipe of its own
    // Run as this user (from root): the program and a preloaded library are then started from
    // copies it can reach.
    std::optional<unsigned> uid;
    // Run in the child just before the program, with its streams, directory and user in place:
    // to set an rlimit, or to close a stream or put another file in its place.
    std::function<void()> setup;
};

// The environment of a run as a user's shell gives it: PATH, TERM (unset when `term` is null),
// LC_ALL with LOCPATH where the locale is one generated here, and the sanitizers' options.
std::vector<std::string> runenv(const std::string& locale = "C.UTF-8", const char* term = "xterm");
// Sets `var` (NAME=value) in `env`, in place of an earlier value of NAME.
void putvar(std::vector<std::string>& env, const std::string& var);

// The uid that unprivileged runs use: our own as an ordinary user, else nobody (see
// common/refused.h).
unsigned unprivuid();
// The settings of a pseudo-terminal that no program has touched.
termios freshattrs();

// A started program.
class child {
  public:
    explicit child(const launchopts& o);
    ~child(); // kills a program still running
    child(const child&) = delete;
    child& operator=(const child&) = delete;

    // Gives bytes to its input (the terminal or the pipe), reading what it writes meanwhile, so
    // that input of any length cannot stall it.
    void send(std::string_view bytes);
    // Ends the input pipe (input::pipe only).
    void closein();
    // Reads what it has written within `ms` milliseconds; false when nothing came.
    bool pump(int ms);

    // Waits for it to end, reading meanwhile: its exit status, or 128 + signal when a signal
    // ended it, or -1 when it is still running after `ms`.
    int waitexit(int ms);
    // The same, but a program still running after `ms` is killed, and gives -1.
    int finish(int ms);
    bool running() { return waitexit(0) == -1; }
    void signal(int sig);

    // The terminal's settings as the program left them, and a new size for it (the kernel
    // sends SIGWINCH).
    termios attrs() const;
    void resize(int rows, int cols);
    // The terminal takes no more output: stopped, as Ctrl+S stops it; or its master reads no
    // more of what the program writes (from then on pump and the waits only wait).
    void stopoutput();
    void stopreading() { reading_ = false; }

    // Standard output (with standard error, unless ownerr), raw; standard error with ownerr.
    const std::string& output() const { return out_; }
    const std::string& errors() const { return err_; }
    pid_t pid() const { return pid_; }

  private:
    // Opens the terminal or the pipes; `fds` gets the child's ends of its standard streams.
    void streams(const launchopts& o, int (&fds)[3]);
    void reaped(int ws); // records the status and reads what is left
    int master_ = -1;
    int slave_ = -1;
    int in_ = -1;
    int outfd_ = -1;
    int errfd_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    bool done_ = false;
    bool reading_ = true;
    std::string out_, err_;
};
