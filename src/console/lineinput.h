// Line input as pure functions of byte strings: whole lines, words, editing of keys typed ahead.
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

// How a terminal edits a line: its erase and kill characters (-1: none), and whether a
// character may take several bytes (UTF-8), so that an erase takes them all back.
struct lineedit {
    int erase = -1;
    int kill = -1;
    bool utf8 = true;
};

// Typed bytes as the terminal's line editing would have left them: the erase character (and
// DEL and Ctrl+H, which terminals send for Backspace) takes back the character before it, the
// kill character the whole line so far.
std::string edited(std::string_view bytes, const lineedit& e);

// What a terminal echoes of typed bytes: all but the control bytes.
std::string printable(std::string_view bytes);
