// Words of stored and typed text: what separates them, and where one begins and ends.
#pragma once

#include <cstddef>
#include <string_view>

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
