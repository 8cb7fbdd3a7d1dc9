// Long text on a terminal of known height: a screenful at a time, a marker line saying how to
// go on, and the text broken again at a new width when the window is resized.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The screen rows `text` takes from the first column of a row on: one a line, and one more
// each time a line runs past `cols` (0: unknown, one a line), with tab stops every 8. One
// column a byte, or a character with `utf8`.
int textrows(std::string_view text, int cols, bool utf8 = false);

// Where the part of `text` that starts at line start `from` ends on a screen `rows` high and
// `cols` wide: just after the line end below which the marker line goes, or text.size() when
// the rest goes out whole: it fits with the `after` rows the caller writes below it, or
// `rows` is 0. `top` rows above the part's first row must stay on the screen (what stands
// above the first part); a later part starts on the marker's row, with `top` 0. A part holds
// one line at least, and never the last one.
std::size_t pageend(std::string_view text, std::size_t from, int rows, int cols, int top,
                    int after);

// The start of the line of `now` (the text of `was` broken at another width) that holds the
// first word standing at or after position `at` of `was`; `at` itself when they are the same.
std::size_t sameplace(std::string_view was, std::size_t at, std::string_view now);

// The marker line below a part, in the storage code page, cut to less than `cols` characters.
std::string pagemarker(int cols);

// Writes the storage-code-page text that `textat` gives for a width (the terminal's, 0 when
// unknown), from the first column of the cursor's row on, with `after` rows still to come
// below it. On a terminal of known height a part that would push lines off the top stops at
// the bottom row over the marker line; any key shows the next screenful, Esc the rest at
// once, and a resize breaks the text again at the new width and draws the part again. With
// the height unknown, or input that is no terminal, the text goes out whole.
void pageout(const std::function<std::string(int cols)>& textat, int after);
