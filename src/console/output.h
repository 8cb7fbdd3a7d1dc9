// The output buffer and the copy of the screen, as the key and word reads use them.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all `n` bytes to `fd`, waiting out interruptions and a full terminal; false when the
// write failed for good.
bool writeall(int fd, const char* p, std::size_t n);

// Draws the screen again as it was: the clear sequence and everything written since the last
// clear, in one write.
void redraw();

// Adds to the copy of the screen what the terminal echoed by itself (a line typed in line
// mode), so that a redraw shows it too.
void echoed(std::string_view text);
