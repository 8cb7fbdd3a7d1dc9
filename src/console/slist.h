// The list selector: a title, a list of items with the mark on one of them, and the marked
// item's help text. The items text is "label[:help];label[:help];...".
#pragma once

#include <string>
#include <string_view>

// The number of items of an items text: its count of ";".
int slistcount(std::string_view items);

// The screen of the selector with item `current` (0-based) marked, in the storage code page,
// without the clear sequence. `rows` and `cols` are the terminal's height and width (0:
// unknown); when the full screen, its wrapped lines counted, would not fit the height, a
// window of items holding the mark is shown.
std::string slistscreen(std::string_view title, std::string_view items, int current, int rows,
                        int cols = 0);

// Shows the selector until Enter and returns the 1-based number of the marked item. Every call
// starts on item 1. An items text without ";" shows the title alone and returns 1.
int slist(std::string_view title, std::string_view items);
