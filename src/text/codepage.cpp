// Conversions between the storage code page (Windows-1251) and the console's encoding.

#include "text/codepage.h"

#include <cctype>
#include <unordered_map>

namespace {

// Code point to byte of a single-byte encoding, built once from its upper half.
struct reverse {
    std::unordered_map<char32_t, unsigned char> map;
    explicit reverse(const std::array<char32_t, 128>& upper) {
        for (std::size_t k = 0; k < 128; ++k)
            if (upper[k] != 0)
                map.emplace(upper[k], static_cast<unsigned char>(0x80 + k));
    }
    // The byte of a code point, or -1 when the encoding has none.
    int find(char32_t cp) const {
        if (cp < 0x80)
            return static_cast<int>(cp);
        auto it = map.find(cp);
        return it == map.end() ? -1 : it->second;
    }
};

// A single-byte code page both ways: byte to code point and back.
struct page {
    const std::array<char32_t, 128>& upper;
    reverse rev;
};

// The code page of a single-byte console encoding; Windows-1251 stands for the others.
const page& pageof(coding c) {
    static const page p1251{cp1251_upper, reverse(cp1251_upper)};
    static const page p866{cp866_upper, reverse(cp866_upper)};
    static const page pkoi{koi8r_upper, reverse(koi8r_upper)};
    switch (c) {
    case coding::cp866:
        return p866;
    case coding::koi8r:
        return pkoi;
    default:
        return p1251;
    }
}

void pututf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

coding codingof(std::string_view codeset) {
    std::string up;
    for (char ch : codeset)
        up += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (up == "IBM866" || up == "CP866" || up == "866")
        return coding::cp866;
    if (up == "KOI8-R" || up == "KOI8R")
        return coding::koi8r;
    if (up == "CP1251" || up == "WINDOWS-1251" || up == "WINDOWS1251")
        return coding::cp1251;
    if (up.empty() || up == "UTF-8" || up == "UTF8" || up == "ANSI_X3.4-1968" || up == "ASCII" ||
        up == "US-ASCII" || up == "646")
        return coding::utf8;
    return coding::ascii;
}

int storagebyte(char32_t cp) {
    return pageof(coding::cp1251).rev.find(cp);
}

std::string tocon(std::string_view storage, coding c) {
    std::string out;
    out.reserve(c == coding::utf8 ? storage.size() * 2 : storage.size());
    for (char ch : storage) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            // A control byte from a file (ESC above all) must not drive the terminal; the
            // program's own texts use only these three.
            bool control = (b < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || b == 0x7F;
            out += control ? '?' : ch;
            continue;
        }
        char32_t cp = cp1251_upper[b - 0x80];
        if (cp == 0 || c == coding::ascii) {
            out += '?';
        } else if (c == coding::utf8) {
            pututf8(out, cp);
        } else {
            int t = pageof(c).rev.find(cp);
            out += t < 0 ? '?' : static_cast<char>(t);
        }
    }
    return out;
}

bool fromcon(std::string_view console, coding c, std::string& storage) {
    storage.clear();
    storage.reserve(console.size());
    for (std::size_t i = 0; i < console.size();) {
        char32_t cp;
        if (c == coding::utf8) {
            std::size_t used = 0;
            cp = utf8decode(console.substr(i), used);
            i += used;
            if (cp == nocodepoint)
                return false;
        } else {
            unsigned char b = static_cast<unsigned char>(console[i++]);
            if (b >= 0x80 && c == coding::ascii)
                return false; // no telling what an unknown codeset meant by it
            cp = b < 0x80 ? b : pageof(c).upper[b - 0x80];
            if (cp == 0)
                return false;
        }
        int t = storagebyte(cp);
        if (t < 0)
            return false;
        storage += static_cast<char>(t);
    }
    return true;
}
