// Conversions between the storage code page (Windows-1251) and the console's encoding.

#include "text/codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "text/columns.h"
#include "text/words.h"

namespace {

using textdetail::cp1251_upper;

// Unicode code points of the bytes 0x80..0xFF of the other single-byte console encodings.
constexpr std::array<char32_t, 128> cp866_upper = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
constexpr std::array<char32_t, 128> koi8r_upper = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580,
    0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451,
    0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569,
    0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441,
    0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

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

// The code page of a single-byte console encoding other than Windows-1251, whose bytes are the
// storage's own.
const page& pageof(coding c) {
    static const page p866{cp866_upper, reverse(cp866_upper)};
    static const page pkoi{koi8r_upper, reverse(koi8r_upper)};
    return c == coding::koi8r ? pkoi : p866;
}

// The code points of the upper half of a single-byte console encoding.
const std::array<char32_t, 128>& upperof(coding c) {
    return c == coding::cp1251 ? cp1251_upper : pageof(c).upper;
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

unsigned winpage(coding c) {
    switch (c) {
    case coding::utf8:
        return 65001;
    case coding::cp866:
        return 866;
    case coding::koi8r:
        return 20866;
    case coding::cp1251:
        return 1251;
    case coding::ascii:
        break;
    }
    return 20127;
}

coding pagecoding(unsigned codepage) {
    for (coding c : {coding::utf8, coding::cp866, coding::koi8r, coding::cp1251})
        if (winpage(c) == codepage)
            return c;
    return coding::ascii;
}

namespace {

// What one storage byte becomes in a console encoding.
std::string conbyte(char ch, coding c) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
        // A control byte from a file (ESC above all) must not drive the terminal; the
        // program's own texts use only these three.
        bool control = iscontrol(ch) && ch != '\t' && ch != '\n' && ch != '\r';
        return std::string(1, control ? '?' : ch);
    }
    char32_t cp = cp1251_upper[b - 0x80];
    std::string out;
    if (cp == 0 || c == coding::ascii) {
        out += '?';
    } else if (c == coding::utf8) {
        pututf8(out, cp);
    } else if (c == coding::cp1251) {
        out += ch; // the storage's own bytes
    } else {
        int t = pageof(c).rev.find(cp);
        out += t < 0 ? '?' : static_cast<char>(t);
    }
    return out;
}

// The console bytes of every storage byte in one encoding (at most 4 each), looked up by the
// conversion of long texts rather than worked out byte by byte.
struct contable {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};
    std::size_t most = 1; // the longest
};

const contable& tableof(coding c) {
    static const auto all = [] {
        constexpr coding each[] = {coding::utf8, coding::cp866, coding::koi8r, coding::cp1251,
                                   coding::ascii};
        std::array<contable, std::size(each)> t{};
        for (coding e : each) {
            contable& ct = t[static_cast<std::size_t>(e)];
            for (int b = 0; b < 256; ++b) {
                std::string s = conbyte(static_cast<char>(b), e);
                auto k = static_cast<std::size_t>(b);
                std::copy(s.begin(), s.end(), ct.bytes[k].begin());
                ct.size[k] = static_cast<unsigned char>(s.size());
                ct.most = std::max(ct.most, s.size());
            }
        }
        return t;
    }();
    return all[static_cast<std::size_t>(c)];
}

} // namespace

std::string tocon(std::string_view storage, coding c) {
    const contable& t = tableof(c);
    // Four bytes are copied for every byte, so three more stand past the last one's room.
    std::string out(storage.size() * t.most + 3, '\0');
    char* to = out.data();
    for (char ch : storage) {
        auto k = static_cast<unsigned char>(ch);
        std::memcpy(to, t.bytes[k].data(), 4);
        to += t.size[k];
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

char32_t conpoint(std::string_view s, coding c, std::size_t& used) {
    if (c == coding::utf8)
        return utf8decode(s, used);
    used = 1;
    unsigned char b = static_cast<unsigned char>(s[0]);
    if (b < 0x80)
        return b;
    if (c == coding::ascii)
        return b < 0xA0 ? nocodepoint : unknownchar;
    char32_t cp = upperof(c)[b - 0x80];
    return cp == 0 ? nocodepoint : cp;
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
            cp = b < 0x80 ? b : upperof(c)[b - 0x80];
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

std::string missing1251(std::string_view console, coding c) {
    std::string named;
    std::size_t base = 0; // where the character that a combining mark goes with starts
    for (std::size_t i = 0; i < console.size();) {
        std::size_t used = 0;
        char32_t cp = conpoint(console.substr(i), c, used);
        int cols = cp == nocodepoint ? -1 : colwidth(cp);
        std::size_t from = cols == 0 ? base : i;
        if (cols > 0)
            base = i;
        i += used;
        if (cols < 0 || storagebyte(cp) >= 0)
            continue;
        std::string one(c == coding::ascii ? std::string_view("?")
                                           : console.substr(from, i - from));
        std::string padded = " " + named + " ";
        if (padded.find(" " + one + " ") == std::string::npos)
            named += (named.empty() ? "" : " ") + one;
    }
    return named;
}
