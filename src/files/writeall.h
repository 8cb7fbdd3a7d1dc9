// Writing bytes whole to an open file, terminal or pipe: the one loop every write of the
// program goes through.
#pragma once

#include <string_view>

// Writes all of `bytes` to the descriptor `fd`, waiting out interruptions and a full terminal,
// for at most `ms` milliseconds in all when `ms` is not negative; false when the write failed
// for good or the time ran out. Only calls that are safe in a signal handler.
bool writeall(int fd, std::string_view bytes, int ms = -1);
