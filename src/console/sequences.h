// Every terminal sequence the program writes, and how a console that cannot take them acts
// them out: one table for the output, the pager and the Windows console without VT processing.
#pragma once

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
};

// One piece of the output: a run of text (`act` text) or one sequence of the table.
struct vtpiece {
    vtact act = vtact::text;
    std::string_view bytes;
};

// Splits `out` into runs of text and the table's sequences, in order; an ESC that starts none
// of them is text. The pieces point into `out`.
std::vector<vtpiece> vtpieces(std::string_view out);
