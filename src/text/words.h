// The bytes of stored and typed text: the control bytes, the whitespace that separates words,
// and where a word begins and ends.
#pragma once

#include <cstddef>
#include <string_view>

// A control byte (below 0x20, or DEL): what a terminal does not show as a character, and what
// no word of db.dat may hold.
constexpr bool iscontrol(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// The C locale's whitespace (space, tab, line feed, vertical tab, form feed, carriage
// return): what separates the words of db.dat, of out.dat and of a typed line.
constexpr bool isspacebyte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first position from `at` on that is not whitespace (text.size() when none is).
constexpr std::size_t skipspace(std::string_view text, std::size_t at) {
    while (at < text.size() && isspacebyte(text[at]))
        ++at;
    return at;
}

// The end of the word that starts at `at`: the first whitespace from there, or text.size().
constexpr std::size_t wordend(std::string_view text, std::size_t at) {
    while (at < text.size() && !isspacebyte(text[at]))
        ++at;
    return at;
}
