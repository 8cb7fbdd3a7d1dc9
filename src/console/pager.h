// Long text on a terminal of known height: a screenful at a time, forward and back, with a
// marker line saying which lines stand on the screen; the text broken again at a new width
// when the window is resized. The text comes piece by piece from where a piece starts, so that
// only what the screen shows is ever held.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/rows.h"

// Where a piece of a text starts, as the text's own reader counts (a byte of a string or of a
// file).
using piecepos = std::uint64_t;

// What a reader of pieces gives instead of the next piece's start: the piece was the last one,
// or the text could not be read.
inline constexpr piecepos lastpiece = UINT64_MAX;
inline constexpr piecepos badpiece = UINT64_MAX - 1;

// A text the pager shows, broken at a width (0: unknown) into pieces: each a line with its
// line end, or (a line too long to hold at once) a part of one that ends where a screen row
// ends. Called with the piece's start and the width, it appends the piece's bytes (storage
// code page) to the string, when given one, and returns where the next piece starts.
using piecereader = std::function<piecepos(piecepos at, int cols, std::string* out)>;

// The pieces of `text` (which must outlive the reader): its lines, whatever the width.
piecereader linepieces(std::string_view text);

// The screen the pager writes to: its height and width (0: unknown), the rows above the first
// part that stay on the screen with it, and the rows the caller writes below the last part.
struct pageview {
    int rows = 0;
    int cols = 0;
    int top = 0;
    int after = 0;
};

// What the pager writes, as it goes.
struct pagesink {
    std::function<void(std::string_view storage)> text; // text, in the storage code page
    std::function<void()> erase;                        // the marker line erased, the cursor in
                                                        // its first column
    std::function<void(bool head)> clear; // a clear, then with `head` what stood above the text
};

// Starts of every `every`-th piece of a text at one width, kept to a bounded number by keeping
// every other one and doubling `every` when they fill; and the number of pieces in all.
struct pieceindex {
    int cols = 0;
    std::uint64_t count = 0;
    std::uint64_t every = 1;
    std::vector<piecepos> starts;
};

// Where one is in a text being paged.
struct pager {
    piecereader read;
    pageview view;
    pieceindex index;
    piecepos at = 0;         // the first piece on the screen
    std::uint64_t line = 0;  // its number, from 0
    piecepos next = 0;       // the first piece below the marker
    std::uint64_t shown = 0; // pieces on the screen
    bool done = false;       // the last piece is written: nothing more to page
    bool failed = false;     // the text could not be read
};

// What a key asks of the pager.
enum class pagekey { next, back, rest };

// The pager's key for the codes of one key: `first`, and `second` when the key gave two codes
// (-1 otherwise). PgDn, Space and any other key go on; PgUp and "b" go back; "q" and Esc ask
// for the rest at once.
pagekey pagekeyof(int first, int second);

// Stops at the first piece on a screen `v` of known height (three rows at least), or writes the
// whole text to `out` when it is shorter, the height is unknown or too small to page.
void pagestart(pager& p, const pageview& v, const pagesink& out);

// Acts on a key at a stop: the next part, the one before, or the rest at once.
void pagestep(pager& p, pagekey k, const pagesink& out);

// Draws the stop again on a screen of another size, starting with the line that holds the
// first piece that was on the screen (with what stood above the text when that is the first).
void pageresize(pager& p, const pageview& v, const pagesink& out);

// The marker line below a part that shows pieces `first` to `last` (from 1) of `count`, in the
// storage code page, cut to less than `cols` characters.
std::string pagemarker(std::uint64_t first, std::uint64_t last, std::uint64_t count, int cols);

// Writes the storage-code-page text that `read` gives, from the first column of the cursor's
// row on, with `after` rows still to come below it, and `trail` (storage code page) right after
// it once all of it is written. On a terminal of known height (three rows at least) it stops at
// a screenful over the marker line and waits for a key (see pagekeyof); a resize breaks the text
// again at the new width and draws the part again. With the height unknown, or input that is no
// terminal, the text goes out whole. False when the text could not be read; `wrote` then says
// whether some of it was written.
bool pageout(const piecereader& read, int after, std::string_view trail = {},
             bool* wrote = nullptr);
