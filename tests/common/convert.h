// The tests' reference converter between encodings, one side for each platform: iconv on
// POSIX (convert_posix.cpp), Windows' own converter on Windows (convert_win.cpp).
#pragma once

#include <string>
#include <string_view>

// `in` converted from `from` to `to` (iconv's names: "UTF-8", "CP1251", "IBM866", "KOI8-R"); a
// character with no counterpart on either side comes out as "?" for each byte it takes, and
// clears `ok`.
std::string iconvert(std::string_view in, const char* from, const char* to, bool* ok = nullptr);
