// The screen rows a text takes on a terminal of a given width, and where the part of it that
// the last rows of the screen hold begins.
#pragma once

#include <cstddef>
#include <string_view>

// The screen rows `text` takes from the first column of a row on: one a line, and one more
// each time a line runs past `cols` (0: unknown, one a line), with tab stops every 8. One
// column a byte, or a character with `utf8`; an escape sequence takes none.
int textrows(std::string_view text, int cols, bool utf8 = false);

// Where the part of `text` begins that the last `rows` rows of a screen `cols` wide hold once
// all of it is written from a row's first column: the start of a line, or of a row of a line
// the terminal wrapped. 0 when all of it fits.
std::size_t tailstart(std::string_view text, int rows, int cols, bool utf8 = false);

// The column the cursor reaches once `line` (no line end in it) is written from a row's first
// column, as if the row had no end: with tab stops every 8, an escape sequence taking none.
int textcols(std::string_view line, bool utf8 = false);
