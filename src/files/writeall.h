// Writing bytes whole to an open file, terminal or pipe: the one loop every write of the
// program goes through.
#pragma once

#include <string_view>

// Writes all of `bytes` to the descriptor `fd`, waiting out interruptions and a full terminal;
// false when the write failed for good.
bool writeall(int fd, std::string_view bytes);
