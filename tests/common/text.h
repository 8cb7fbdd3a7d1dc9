// Text helpers every test shares: the reference converter's forms, Windows-1251 storage bytes
// from UTF-8, repeated texts and splitting into lines.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/convert.h"

// Bytes in `enc` (an iconv name) as UTF-8, and back.
inline std::string toutf8(std::string_view bytes, const char* enc) {
    return iconvert(bytes, enc, "UTF-8");
}
inline std::string fromutf8(std::string_view utf8, const char* enc) {
    return iconvert(utf8, "UTF-8", enc);
}

// A UTF-8 text in the bytes of a terminal of encoding `charmap` (an iconv name), and back.
inline std::string encoded(std::string_view utf8, const std::string& charmap) {
    return charmap == "UTF-8" ? std::string(utf8) : fromutf8(utf8, charmap.c_str());
}
inline std::string decoded(std::string_view bytes, const std::string& charmap) {
    return charmap == "UTF-8" ? std::string(bytes) : toutf8(bytes, charmap.c_str());
}

// A UTF-8 text as db.dat and out.dat hold it: in Windows-1251.
inline std::string storage(std::string_view utf8) {
    return fromutf8(utf8, "CP1251");
}

// A stored word as a string (made through a call: clang 14 crashes on a string built
// directly from a _w text).
inline std::string str(std::string_view storage) {
    return std::string(storage);
}

// A text written with line feeds, each as carriage return and line feed: as a terminal shows
// it, and as the Windows program writes its files.
inline std::string crlf(std::string_view lf) {
    std::string s;
    for (char c : lf) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

// `s` written `n` times in a row.
inline std::string rep(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// The lines of `s` without their line ends; a text ending in "\n" ends in an empty line.
inline std::vector<std::string> splitlines(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty())
        return out;
    for (std::size_t at = 0;;) {
        std::size_t end = s.find('\n', at);
        out.emplace_back(s.substr(at, end == std::string_view::npos ? s.npos : end - at));
        if (end == std::string_view::npos)
            return out;
        at = end + 1;
    }
}

// The characters of a UTF-8 text: its bytes but the continuation bytes.
inline std::size_t utf8chars(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
