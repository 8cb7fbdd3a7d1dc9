// How text stands on a terminal: the columns a character fills, and the characters of a
// console text one at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/codepage.h"

// The columns a character fills on a terminal: 2 for the East Asian wide and full-width ones,
// 0 for a combining mark or another zero-width character (it goes with the character before
// it), -1 for a control (C0, DEL, C1), which is no character to show, and 1 for the rest.
int colwidth(char32_t cp);

// One character at the head of a console text: the bytes it takes and the columns it fills;
// -1 columns when the bytes are no character of the encoding, or a control. In an 8-bit
// encoding every character is one byte and one column.
struct conchar {
    std::size_t len = 1;
    int cols = -1;
};
conchar conat(std::string_view s, coding c); // `s` not empty
