// What the first bytes of db.dat tell of its encoding: the byte-order marks, and a strict
// UTF-8 check (no overlong form, no surrogate, nothing past U+10FFFF).
#include "shopdata/charset.h"

#include <cstddef>

#include "text/codepage.h"

namespace {

unsigned char byteat(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// The length of the UTF-8 sequence that `lead` opens and the range of its second byte; 0 for
// a byte that opens none.
std::size_t seqlen(unsigned char lead, unsigned char& lo, unsigned char& hi) {
    lo = 0x80;
    hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        lo = lead == 0xE0 ? 0xA0 : 0x80; // no overlong form
        hi = lead == 0xED ? 0x9F : 0xBF; // no surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        lo = lead == 0xF0 ? 0x90 : 0x80;
        hi = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

dbcharset charsetof(std::string_view head, bool whole) {
    if (head.starts_with("\xEF\xBB\xBF"))
        return dbcharset::utf8bom;
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return dbcharset::utf16;
    bool cyrillic = false;
    for (std::size_t i = 0; i < head.size();) {
        unsigned char c = byteat(head, i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        unsigned char lo = 0, hi = 0;
        std::size_t n = seqlen(c, lo, hi);
        if (n == 0)
            return dbcharset::cp1251;
        for (std::size_t k = 1; k < n; ++k) {
            if (i + k == head.size()) // cut by the piece, or by the file's end
                return !whole && cyrillic ? dbcharset::utf8 : dbcharset::cp1251;
            unsigned char b = byteat(head, i + k);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
                return dbcharset::cp1251;
        }
        // U+0400 to U+04FF: lead bytes D0 to D3.
        cyrillic = cyrillic || (c >= 0xD0 && c <= 0xD3);
        i += n;
    }
    return cyrillic ? dbcharset::utf8 : dbcharset::cp1251;
}

std::string_view charsetname(dbcharset c) {
    switch (c) {
    case dbcharset::utf8:
        return "UTF-8";
    case dbcharset::utf8bom:
        return "UTF-8 с BOM"_w;
    case dbcharset::utf16:
        return "UTF-16";
    default:
        return "Windows-1251";
    }
}
