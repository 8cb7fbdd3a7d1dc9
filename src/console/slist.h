// The list selector: a title, a list of items with the mark on one of them, and the marked
// item's help text. The items text is "label[:help];label[:help];...".
#pragma once

#include <string>
#include <string_view>

#include "console/marks.h"

// The number of items of an items text: its count of ";".
int slistcount(std::string_view items);

// The screen of the selector with item `current` (0-based) marked, in the storage code page,
// without the clear sequence. `rows` and `cols` are the terminal's height and width (0:
// unknown); when the full screen, its wrapped lines counted, would not fit the height, a
// window of items holding the mark is shown.
std::string slistscreen(std::string_view title, std::string_view items, int current, int rows,
                        int cols = 0);

// The screen of slistscreen and where its mark stands; with `lit` the marked item is shown in
// reverse video between its marks, as on a terminal.
markedscreen slistdraw(std::string_view title, std::string_view items, int current, int rows,
                       int cols, bool lit);

// The number of items the screen of slistscreen shows with item `current` marked: the height
// of a window of the list, or the whole list when it fits.
int slistpage(std::string_view title, std::string_view items, int current, int rows, int cols = 0);

// The mark after key code `key` in a list of `n` items: the arrows' codes (and H, K, M, P)
// move it by one and wrap at both ends; after the prefix code 224 (`prefixed`) Home and End
// mark the first and the last item, PgDn and PgUp move it by `page` items and stop at the
// ends. Any other code leaves it.
int slistmove(int current, int n, int key, bool prefixed, int page);

// Letters typed in a list to move its mark: those typed so far, and when the last one came.
struct typeahead {
    std::string typed;
    long long at = 0; // milliseconds, of the clock given to slistjump
};

// True for a key code that is a letter of Windows-1251 a list jumps by: a Cyrillic one, or a
// Latin one other than H, K, M and P, which move the mark as the arrows do.
bool jumpletter(int key);

// The mark after the letter `key` typed at `now` (milliseconds of a steady clock): on the next
// item, from `current` on, whose label starts with the letters typed within the last second,
// case ignored; the first letter of a fresh word, or the same letter again, looks from the item
// after the mark. The mark stays when no label starts so.
int slistjump(std::string_view items, int current, int key, long long now, typeahead& t);

// Shows the selector until Enter and returns the 1-based number of the marked item. Every call
// starts on item 1. An items text without ";" shows the title alone and returns 1. With `esc`,
// a lone Esc on a terminal leaves the list and gives 0; without it Esc does nothing. With `jump`,
// letters typed on a terminal move the mark (slistjump). On a terminal the marked item is shown
// in reverse video with the cursor on it.
int slist(std::string_view title, std::string_view items, bool esc = false, bool jump = false);
