// The terminal's side of the console, the room's own: its modes, the signals that stop, end or
// redraw the run, and the waits for input. Its encoding, the window's size and whether input is
// a terminal are in console.h, defined by the same files.
#pragma once

#include <string>

#include "console/lineedit.h"

// Sets up the terminal for the whole run: key mode on a terminal, and the signal handlers.
// Call once, after the output is set up.
void terminit();

// The terminal's modes: as found at start, and key mode (no echo, no line editing), in which
// the program edits typed lines itself.
enum class mode { found, key };

// Switches standard input to `m` at once (TCSANOW, so keys typed ahead stay queued). Nothing
// happens when standard input is no terminal.
void setmode(mode m);

// How the terminal as found edits a line: its erase, kill, word-erase and end-of-input
// characters, which the program's own line editing honours.
editchars termedit();

// Puts the terminal back as it was found; for every way out.
void restoreterm();

// How a wait for input ended.
enum class waited {
    input,   // bytes arrived
    timeout, // the time given ran out
    redraw,  // the screen must be drawn again
    ended,   // input ended, or a read failed
};

// Waits up to `ms` (negative: no limit) for input and appends what arrives to `in`, with the
// stop, continue and resize signals let through. A continue after a stop always asks for a
// redraw (the terminal is then in the program's mode again), a resize only when `winch`.
waited termwait(std::string& in, int ms, bool winch);
