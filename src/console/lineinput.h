// Line input as pure functions of byte strings: whole lines and the words on them.
#pragma once

#include <cstddef>
#include <string>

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
