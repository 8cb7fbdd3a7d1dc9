// The screen's side of the terminal: what standard output and standard error are, and the
// writes to them.
#pragma once

#include <string_view>

// True when standard output is a terminal with an alternate screen: a terminal, and TERM set
// and not "dumb".
bool screenalt();

// The width of the terminal standard output writes to, or 0 when standard output is no
// terminal or its width is not known: text the program breaks at it reaches that terminal.
int screencols();

// Writes all of `bytes` to standard output, waiting out a full terminal; false when the write
// failed for good.
bool screenput(std::string_view bytes);

// Writes `bytes` to standard output without blocking, waiting at most a quarter of a second for
// a terminal that takes no output, whatever becomes of them; safe in a signal handler, so that a
// stopped terminal never holds up the end.
void screenputnow(std::string_view bytes);

// Writes all of `bytes` to standard error; false when the write failed.
bool errput(std::string_view bytes);
