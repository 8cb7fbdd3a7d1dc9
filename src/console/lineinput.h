// Line input as pure functions of byte strings: whole lines, words, and the editing of a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Moves the whole line at the head of `in`, its line end included, into `line`; false (both
// untouched) when `in` holds no line end yet. CR and LF each end a line, and a script's
// "\r\n" is one line end, so that its "\n" does not stay behind as an Enter key. The first
// `from` bytes are known to hold no line end, so a line that arrives in pieces is looked
// through once.
bool takeline(std::string& in, std::string& line, std::size_t from = 0);

// At the end of input: moves what is left of `in`, a last line without its line end, into
// `line`; false when nothing is left.
bool takelast(std::string& in, std::string& line);

// Takes the first word off `line`, with the whitespace before it; "" when no word is left
// (the line is then empty).
std::string nextword(std::string& line);

// How a terminal edits a line: its erase, kill, word-erase and end-of-input characters (-1:
// none) beside the usual Backspace, Ctrl+U, Ctrl+W and Ctrl+D, and whether a character may take
// several bytes (UTF-8), so that an erase takes them all back.
struct lineedit {
    int erase = -1;
    int kill = -1;
    bool utf8 = true;
    int werase = -1;
    int eof = -1;
};

// One key typed at a line: its bytes as the key decoder took them, and whether it came as an
// escape sequence (or the piece of one), so that no byte of it counts as typed.
struct linekey {
    std::string_view bytes;
    int code = 0; // the key's first code
    bool seq = false;
};

// Where a line stands after a key.
enum class lineact {
    typing, // the line goes on
    done,   // Enter: the line is whole, its line end included
    ended,  // the end of input typed on an empty line
    left,   // Esc: the user leaves the question
};

// What one key does on the screen: `rubout` is sent first and kept nowhere ("\b \b" for each
// character taken back), the screen's copy loses the `unshown` bytes of those characters, then
// `echo` is written and kept in the copy.
struct linestep {
    lineact act = lineact::typing;
    std::string rubout;
    std::size_t unshown = 0;
    std::string echo;
};

// Applies one key to `line`, the console bytes typed so far, as the program's own line editing:
// a character (of however many bytes) is added and echoed, Backspace takes back the last one,
// Ctrl+U the whole line, Ctrl+W the last word with the blanks after it, Enter ends the line,
// Ctrl+D on an empty line ends input, a lone Esc leaves; any other key changes nothing.
linestep editkey(std::string& line, const linekey& key, const lineedit& e);
