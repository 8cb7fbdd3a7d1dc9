// Every terminal sequence the program writes, and how a console that cannot take them acts
// them out: one table for the output, the pager and the Windows console without VT processing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cursor to the top left corner.
inline constexpr std::string_view seq_home = "\x1b[H";
// Erases the whole screen.
inline constexpr std::string_view seq_erasescreen = "\x1b[2J";
// Erases the scroll-back, so that an earlier screen cannot be scrolled back into view.
inline constexpr std::string_view seq_erasescrollback = "\x1b[3J";
// Erases the line from the cursor to its end.
inline constexpr std::string_view seq_eraseline = "\x1b[K";
// To the terminal's alternate screen, and back to its normal one.
inline constexpr std::string_view seq_alton = "\x1b[?1049h";
inline constexpr std::string_view seq_altoff = "\x1b[?1049l";

// Erases from the cursor to the end of the screen: a line being edited, drawn again from where
// it changed (lineedit.cpp).
inline constexpr std::string_view seq_erasebelow = "\x1b[J";

// Reverse video on, and back to plain text: the marked item of a list and the marked answer of
// a question on a terminal (marks.cpp).
inline constexpr std::string_view seq_reverse = "\x1b[7m";
inline constexpr std::string_view seq_plain = "\x1b[0m";

// The cursor `n` places (at least 1) up, right or left, within a line being edited: ESC [ n A,
// C or D, the count left out when it is 1.
std::string seq_up(int n);
std::string seq_right(int n);
std::string seq_left(int n);

// The clear sequence: cursor home, the screen erased, the scroll-back erased.
inline constexpr std::string_view seq_clearall = "\x1b[H\x1b[2J\x1b[3J";
// The clear sequence on the alternate screen: the scroll-back there is the user's own, and
// stays.
inline constexpr std::string_view seq_clearscreen = "\x1b[H\x1b[2J";
// Erases the line the cursor is on, the cursor left in its first column: the pager's marker.
inline constexpr std::string_view seq_markererase = "\r\x1b[K";

// What a console without VT processing does for a piece of the output.
enum class vtact {
    text,        // writes the piece's bytes as they are
    home,        // cursor to the top left corner
    erasescreen, // blanks over the whole screen, cursor to the top left corner
    eraseline,   // blanks from the cursor to the end of its line, cursor where it was
    none,        // nothing: the alternate screen and the scroll-back are not there
    erasebelow,  // blanks from the cursor to the end of the screen, cursor where it was
    up,          // cursor up, right or left by the piece's count, stopping at the edge
    right,
    left,
    reverse, // the text's colours swapped for what follows
    plain,   // the text's colours as they were
};

// Each sequence of the program and its act.
struct vtseq {
    std::string_view bytes;
    vtact act;
};

inline constexpr vtseq vtsequences[] = {
    {seq_home, vtact::home},
    {seq_erasescreen, vtact::erasescreen},
    {seq_erasescrollback, vtact::none},
    {seq_eraseline, vtact::eraseline},
    {seq_alton, vtact::none},
    {seq_altoff, vtact::none},
    {seq_erasebelow, vtact::erasebelow},
    {seq_reverse, vtact::reverse},
    {seq_plain, vtact::plain},
};

// One piece of the output: a run of text (`act` text), one sequence of the table, or a cursor
// move with its count.
struct vtpiece {
    vtact act = vtact::text;
    std::string_view bytes;
    int count = 0; // places, for the cursor's moves
};

// Splits `out` into runs of text, the table's sequences and the cursor's moves, in order; an
// ESC that starts none of them is text. The pieces point into `out`.
std::vector<vtpiece> vtpieces(std::string_view out);
