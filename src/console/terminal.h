// The terminal's modes, signals and temporary-file registry, for the console and savefile.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "console/lineinput.h"

// The clear sequence: cursor to the top left corner, erase the screen, erase the scroll-back
// so that an earlier screen cannot be scrolled back into view.
inline constexpr std::string_view clearseq = "\x1b[H\x1b[2J\x1b[3J";

// The clear sequence on the alternate screen: the scroll-back there is the user's own, and
// stays.
inline constexpr std::string_view altclearseq = "\x1b[H\x1b[2J";

// The switches to the terminal's alternate screen and back to its normal one.
inline constexpr std::string_view altonseq = "\x1b[?1049h";
inline constexpr std::string_view altoffseq = "\x1b[?1049l";

// The clear sequence of this run: altclearseq when it uses the alternate screen, else clearseq.
std::string_view clearnow();

// True when the output about to be sent must switch to the alternate screen first (the first
// frame, and the first after a continue); from then on it counts as switched.
bool altenter();

// Switches back to the normal screen, if the alternate one is on, for good: what is written
// after it stays on the user's screen. For every way out.
void altleave();

// The terminal's modes: as found at start, key mode (no echo, no line editing), line mode
// (the found settings with canonical input and echo).
enum class mode { found, key, line };

// Switches standard input to `m` at once (TCSANOW, so keys typed ahead stay queued). Nothing
// happens when standard input is no terminal.
void setmode(mode m);

// True when standard input is a terminal whose modes the program sets.
bool onterminal();

// How the terminal as found edits a line: its erase and kill characters.
lineedit termedit();

// Puts the terminal back as it was found; for every way out.
void restoreterm();

// The signal mask for a wait: the stop, continue and resize signals, held back everywhere
// else, are let through.
const sigset_t& waitmask();

// Reads from `fd` with the stop, continue and resize signals let through, so that no read can
// sit with them held back when queued input vanished after a readiness check (Ctrl+Z drops
// it). -1 with EINTR when one of them came, or had come: a resize counts only when `winch`.
ssize_t waitread(int fd, void* buf, std::size_t n, bool winch);

// Takes a pending request to draw the screen again: a continue after a stop always, a resize
// only when `winch`. After a continue the terminal is in the program's mode again.
bool takeredraw(bool winch);

// Registers the temporary file that must not outlive the program: it is removed on end of
// input and by the ending signals. One at a time; a new one replaces the old.
void registertemp(const char* path);

// Forgets the registered temporary file (it was renamed into place or removed).
void forgettemp();

// Removes the registered temporary file now, if there is one, and forgets it.
void droptemp();

// Holds the ending signals back while it lives, so that what it guards (creating a temporary
// file and registering it, say) is never cut in half; a signal that arrives meanwhile is
// acted on when the guard ends.
class holdending {
  public:
    holdending();
    ~holdending();
    holdending(const holdending&) = delete;
    holdending& operator=(const holdending&) = delete;

  private:
    sigset_t old;
};
