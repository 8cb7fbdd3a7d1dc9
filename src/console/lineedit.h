// The program's own editing of a line typed at a terminal: what each key does to the line and
// its cursor, and the bytes that show it. Pure: the screen is known only by its width and the
// column where the line starts, and the terminal's cursor by where the last step left it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/codepage.h"

// The terminal's own editing characters as the run found them (-1: none): its erase, kill,
// word-erase and end-of-input characters, honoured beside Backspace, Ctrl+U, Ctrl+W and Ctrl+D.
struct editchars {
    int erase = -1;
    int kill = -1;
    int werase = -1;
    int eof = -1;
};

// One key typed at a line: its bytes as the key decoder took them, its codes, and whether it
// came as an escape sequence (or the piece of one), so that no byte of it counts as typed.
struct linekey {
    std::string_view bytes;
    int code = 0;    // its first code
    int second = -1; // the second code of a key of two, else -1
    bool seq = false;
};

// Where the line stands: the terminal's width (0: not known, no row ever wraps), the column
// after the prompt where the line starts (the width itself when the prompt ends right at the
// margin), and the terminal's encoding.
struct lineplace {
    int cols = 0;
    int col = 0;
    coding enc = coding::utf8;
};

// A place on the screen; rows are counted from the prompt's last row.
struct spot {
    int row = 0;
    int col = 0;
    bool operator==(const spot&) const = default;
};

// A line being typed at one prompt.
struct linestate {
    std::string line;              // the console bytes typed: whole characters, no control
    std::size_t at = 0;            // the cursor: the start of a character, or line.size()
    std::vector<std::string> past; // what was typed at this prompt before, the latest last
    std::size_t recalled = 0;      // the entry of `past` being edited; past.size(): the new line
    std::string fresh;             // the new line, kept while an earlier one is shown
    spot cursor;                   // where the terminal's cursor stands, as drawn
};

// A line yet untyped, with the history of its prompt.
linestate newline(std::vector<std::string> past);

// Where a line stands after a key.
enum class lineact {
    typing, // the line goes on
    done,   // Enter: the line is whole
    ended,  // the end of input typed on an empty line
    left,   // Esc: the user leaves the question
};

// What one key did: `draw` goes to the terminal and is kept nowhere; with done and left,
// `kept` is what the line leaves on the screen (its text and a line end), for the screen's copy.
struct linestep {
    lineact act = lineact::typing;
    std::string draw;
    std::string kept;
};

// Draws the whole line after its prompt, the terminal's cursor standing right after the prompt
// (as after a redraw of the screen), and puts the cursor where it was in the line.
std::string drawline(linestate& s, const lineplace& p);

// Applies one key: a character is put in at the cursor (a Tab as a blank); Left, Right, Home,
// End (Ctrl+B, Ctrl+F, Ctrl+A, Ctrl+E) move the cursor; Backspace, Ctrl+U and Ctrl+W take back
// the character, everything, the word left of the cursor; Delete, and Ctrl+D on a line that is
// not empty, the character under it; Ctrl+K everything from it on; Up and Down (Ctrl+P,
// Ctrl+N) bring back what was typed at this prompt before; Enter ends a line that holds a word
// (an empty one changes nothing); Ctrl+D on an empty line ends input; a lone Esc leaves. Any
// other key, and a byte that is no character of the encoding, changes and shows nothing.
linestep editkey(linestate& s, const linekey& k, const lineplace& p, const editchars& e);

// The column where text written after `shown` starts on a terminal `cols` wide (0: not known):
// the last line of `shown` placed as the terminal places it, tabs every 8 columns, escape
// sequences taking none. `cols` when it ends right at the margin.
int columnafter(std::string_view shown, int cols, coding c);

// A console text as it is shown: in an unknown codeset (`ascii`) a byte above 0x7F, which the
// program cannot name, as "?"; else as it is.
std::string shownform(std::string_view text, coding c);
