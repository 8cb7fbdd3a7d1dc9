// Code pages: Windows-1251 for every stored text, the console's own encoding on the terminal.
//
// Texts are written in the source as UTF-8 and turned into Windows-1251 bytes at compile time
// with the _w suffix.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The console encodings the program can speak; `ascii` stands for a codeset it does not know,
// on which only ASCII is sure to show as itself.
enum class coding { utf8, cp866, koi8r, cp1251, ascii };

// The console encoding named by a locale codeset (nl_langinfo(CODESET)). The C/POSIX
// codeset is taken as UTF-8; a codeset the program does not know gets `ascii`.
coding codingof(std::string_view codeset);

// The Windows code page of a console encoding (65001, 866, 20866, 1251; US-ASCII's 20127 for
// `ascii`), and the console encoding of a Windows code page (`ascii` for one the program does
// not speak).
unsigned winpage(coding c);
coding pagecoding(unsigned codepage);

// Storage (Windows-1251) to console. A character the console cannot show becomes "?", and so
// does a control byte other than tab, line feed and carriage return.
std::string tocon(std::string_view storage, coding c);

// What a character typed for an unknown codeset (`ascii`) stands for: one byte 0xA0..0xFF of
// it, a character the program cannot name.
inline constexpr char32_t unknownchar = 0xFFFD;

// The character at the head of console text `s` (not empty): its code point, with `used` set to
// the bytes it takes (at least 1); nocodepoint when those bytes are no character of the
// encoding (a malformed or cut-off UTF-8 sequence, a byte its code page leaves undefined, a
// byte 0x80..0x9F of an unknown codeset, where those are controls). For `ascii`, a byte
// 0xA0..0xFF gives unknownchar.
char32_t conpoint(std::string_view s, coding c, std::size_t& used);

// Console to storage, for typed words. Returns false, leaving `storage` unspecified, when
// a character has no Windows-1251 form or the bytes are not valid in the console encoding.
bool fromcon(std::string_view console, coding c, std::string& storage);

// The characters of a console text that have no Windows-1251 form, each once, in the console
// encoding and separated by blanks, as a refusal names them: a combining mark with the letter it
// goes with, a character of an unknown codeset as "?". Bytes that are no character of the
// encoding, and controls, are not named: they cannot be shown.
std::string missing1251(std::string_view console, coding c);

// The length of the UTF-8 sequence a lead byte starts: 1 to 4, or 0 for a byte that cannot
// start a character.
constexpr int utf8len(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// What utf8decode gives for bytes that are no character: outside Unicode, so never a real one.
inline constexpr char32_t nocodepoint = 0xFFFFFFFF;

// Decodes the strict UTF-8 character at the head of `s` (not empty), setting `used` to the
// bytes it takes (at least 1). Returns nocodepoint for a malformed, overlong or cut-off one.
// The compile-time texts and the typed words are read by this one decoder.
constexpr char32_t utf8decode(std::string_view s, std::size_t& used) {
    constexpr char32_t bad = nocodepoint;
    std::size_t len = static_cast<std::size_t>(utf8len(static_cast<unsigned char>(s[0])));
    if (len == 0) {
        used = 1;
        return bad;
    }
    unsigned char lead = static_cast<unsigned char>(s[0]);
    char32_t cp = len == 1 ? lead : lead & (0x7Fu >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= s.size() || (static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) {
            used = k;
            return bad;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    }
    used = len;
    // Overlong forms, surrogates and code points past Unicode are not characters.
    constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return bad;
    return cp;
}

namespace textdetail {

// The Unicode code points of the bytes 0x80..0xFF of Windows-1251, the storage code page; 0
// marks the one byte it leaves undefined. Here, not in codepage.cpp, since the texts are
// converted with it at compile time.
inline constexpr std::array<char32_t, 128> cp1251_upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

} // namespace textdetail

// The Windows-1251 byte of a code point, or -1 when it has none: the one way from a character
// to the storage code page, for the compile-time texts and the typed words alike.
constexpr int storagebyte(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) // А..я, the bytes 0xC0..0xFF in order
        return static_cast<int>(0xC0 + (cp - 0x0410));
    for (std::size_t k = 0; k < 64; ++k)
        if (textdetail::cp1251_upper[k] == cp)
            return static_cast<int>(0x80 + k);
    return -1;
}

namespace textdetail {

// The next character of a literal's text at s[i], advancing i.
constexpr char32_t utf8next(const char* s, std::size_t n, std::size_t& i) {
    std::size_t used = 0;
    char32_t cp = utf8decode(std::string_view(s + i, n - i), used);
    i += used;
    return cp;
}

// A UTF-8 string literal carried as a template argument.
template <std::size_t N> struct u8lit {
    char s[N]{};
    consteval u8lit(const char (&a)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            s[i] = a[i];
    }
};

// Reached only at compile time, for a literal with a character outside Windows-1251; being
// not constexpr, it makes the build fail there.
inline void not_in_cp1251() {}

template <u8lit L> consteval std::size_t count1251() {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(L.s);) {
        utf8next(L.s, sizeof(L.s) - 1, i);
        ++n;
    }
    return n;
}

template <u8lit L> consteval std::array<char, count1251<L>() + 1> conv1251() {
    std::array<char, count1251<L>() + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < sizeof(L.s);) {
        int b = storagebyte(utf8next(L.s, sizeof(L.s) - 1, i));
        if (b < 0)
            not_in_cp1251();
        out[o++] = static_cast<char>(b);
    }
    out[o] = 0;
    return out;
}

template <u8lit L> inline constexpr auto held1251 = conv1251<L>();

} // namespace textdetail

// "текст"_w: the Windows-1251 bytes of a UTF-8 literal, converted at compile time. The view
// points into static storage and is followed by a NUL. clang 14 crashes on a std::string
// declared straight from one (`std::string s("…"_w);`): append it, or name the view first.
template <textdetail::u8lit L> consteval std::string_view operator""_w() {
    return {textdetail::held1251<L>.data(), textdetail::held1251<L>.size() - 1};
}
