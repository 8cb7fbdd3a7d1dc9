// The marked item of a list or question on a terminal: shown in reverse video between its marks,
// with the cursor put on it for a screen reader, and put back at the screen's end after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A screen of a list or question and where the cursor goes on it: the byte of `text` that the
// marked item starts with.
struct markedscreen {
    std::string text;
    std::size_t mark = 0;
};

// `text` in reverse video.
std::string reversed(std::string_view text);

// The cursor's moves from the end of `screen` (written from the first column of the top row,
// its bytes one column each) to where its byte `at` stands on a terminal `cols` wide (0:
// unknown, no row wraps), and back again.
std::string cursorto(std::string_view screen, std::size_t at, int cols);
std::string cursorback(std::string_view screen, std::size_t at, int cols);
