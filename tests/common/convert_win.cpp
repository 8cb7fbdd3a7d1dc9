// The reference converter on Windows: MultiByteToWideChar and WideCharToMultiByte, one
// character at a time, so that a character that fails takes one "?" for its first byte and
// goes on with the next, as the iconv side does.
#include "common/convert.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

UINT codepage(std::string_view name) {
    if (name == "UTF-8")
        return CP_UTF8;
    if (name == "CP1251")
        return 1251;
    if (name == "IBM866" || name == "CP866")
        return 866;
    if (name == "KOI8-R")
        return 20866;
    throw std::runtime_error("no code page for " + std::string(name));
}

// The bytes of the character at the head of `in` in code page `cp`.
std::size_t charlen(std::string_view in, UINT cp) {
    if (cp != CP_UTF8)
        return 1;
    unsigned char b = static_cast<unsigned char>(in[0]);
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    return n < in.size() ? n : in.size();
}

// One character from `from` to `to`; false when either side lacks it. Windows gives the C1
// control of the same number for a byte a code page leaves undefined: iconv has none there.
bool convertone(std::string_view c, UINT from, UINT to, std::string& out) {
    wchar_t w[2];
    int n =
        MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, c.data(), static_cast<int>(c.size()), w, 2);
    if (n <= 0 || (from != CP_UTF8 && w[0] >= 0x80 && w[0] <= 0x9f))
        return false;
    char o[8];
    BOOL lossy = FALSE;
    int m = WideCharToMultiByte(to, to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, w, n, o, sizeof o,
                                nullptr, to == CP_UTF8 ? nullptr : &lossy);
    if (m <= 0 || lossy)
        return false;
    out.append(o, static_cast<std::size_t>(m));
    return true;
}

} // namespace

std::string iconvert(std::string_view in, const char* from, const char* to, bool* ok) {
    UINT f = codepage(from), t = codepage(to);
    std::string out;
    if (ok)
        *ok = true;
    while (!in.empty()) {
        std::size_t n = charlen(in, f);
        if (convertone(in.substr(0, n), f, t, out)) {
            in.remove_prefix(n);
            continue;
        }
        out += '?';
        in.remove_prefix(1);
        if (ok)
            *ok = false;
    }
    return out;
}
