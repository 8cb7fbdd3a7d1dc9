// The program's code-page tables checked against Windows' own converter, as the Windows console
// will use them: every storage byte shown on a console of code page 866, 1251, 20866 (KOI8-R)
// and 65001, and every console byte typed back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "text/codepage.h"

namespace {

struct console {
    coding c;
    UINT cp;
};

constexpr console consoles[] = {
    {coding::cp866, 866}, {coding::cp1251, 1251}, {coding::koi8r, 20866}, {coding::utf8, 65001}};

// Storage byte `b` on console `cp` as Windows converts it, with "?" where either code page
// lacks the character (Windows gives the C1 control of the same number for a byte 1251 leaves
// undefined, and would pick a look-alike where the console lacks one).
std::string windows(unsigned char b, UINT cp) {
    char in = static_cast<char>(b);
    wchar_t w = 0;
    if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, &w, 1) != 1 ||
        (w >= 0x80 && w <= 0x9f))
        return "?";
    char out[8];
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(cp, cp == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, &w, 1, out,
                                sizeof out, nullptr, cp == CP_UTF8 ? nullptr : &lossy);
    return n <= 0 || lossy ? "?" : std::string(out, static_cast<std::size_t>(n));
}

bool control(int b) {
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7f;
}

TEST(WindowsCodepage, EveryStorageByteShowsAsWindowsHasIt) {
    for (const console& k : consoles)
        for (int b = 0; b < 256; ++b) {
            std::string want = control(b) ? "?" : windows(static_cast<unsigned char>(b), k.cp);
            EXPECT_EQ(tocon(std::string(1, static_cast<char>(b)), k.c), want)
                << "code page " << k.cp << " byte " << b;
        }
}

// What a console shows is typed back as the same storage bytes.
TEST(WindowsCodepage, ShownCharactersTypeBackToTheirStorageBytes) {
    for (const console& k : consoles)
        for (int b = 0x20; b < 256; ++b) {
            std::string shown = windows(static_cast<unsigned char>(b), k.cp);
            if (control(b) || (shown == "?" && b != '?'))
                continue;
            std::string back;
            ASSERT_TRUE(fromcon(shown, k.c, back)) << "code page " << k.cp << " byte " << b;
            EXPECT_EQ(back, std::string(1, static_cast<char>(b)))
                << "code page " << k.cp << " byte " << b;
        }
}

} // namespace
