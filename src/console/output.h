// The output buffer and the copy of the screen, as the key and word reads use them.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all `n` bytes to `fd`, waiting out interruptions and a full terminal; gives up
// silently when the descriptor is gone, as nothing else could then be told.
void writeall(int fd, const char* p, std::size_t n);

// Draws the screen again as it was: the clear sequence and everything written since the last
// clear, in one write.
void redraw();

// Adds to the copy of the screen what the terminal echoed by itself (a line typed in line
// mode), so that a redraw shows it too.
void echoed(std::string_view text);
