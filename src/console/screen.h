// The screen's side of the terminal, the room's own: what standard output is, and the write to
// it that may not wait. The whole writes to standard output and standard error are in
// console.h, defined by the same files.
#pragma once

#include <string_view>

// True when standard output is a terminal with an alternate screen: a terminal, and TERM set
// and not "dumb".
bool screenalt();

// Writes `bytes` to standard output without blocking, waiting at most a quarter of a second for
// a terminal that takes no output, whatever becomes of them; safe in a signal handler, so that a
// stopped terminal never holds up the end.
void screenputnow(std::string_view bytes);
