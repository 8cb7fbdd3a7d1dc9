// Code-page conversion checked against iconv, and the console encoding named by a codeset.
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "text/codepage.h"

namespace {

struct console {
    coding c;
    const char* iconvname;
};

constexpr console consoles[] = {
    {coding::utf8, "UTF-8"},
    {coding::cp866, "IBM866"},
    {coding::koi8r, "KOI8-R"},
    {coding::cp1251, "CP1251"},
};

TEST(Codepage, EveryStorageByteShowsAsIconvHasIt) {
    for (const console& k : consoles) {
        std::string all;
        std::string expect;
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(b));
            // "?" where either side lacks the character.
            std::string want = iconvert(one, "CP1251", k.iconvname);
            // Control bytes other than tab and the line ends are shown as "?", never sent.
            if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
                want.assign(1, '?');
            EXPECT_EQ(tocon(one, k.c), want) << k.iconvname << " byte " << b;
            all += one;
            expect += want;
        }
        // The whole upper half at once, as a screen of text would go.
        EXPECT_EQ(tocon(all, k.c), expect) << k.iconvname;
    }
}

TEST(Codepage, TypedCyrillicComesBackAsWindows1251) {
    std::string letters;
    for (int b = 0xC0; b <= 0xFF; ++b)
        letters += static_cast<char>(b);
    letters += "\xA8\xB8 word 123"; // Ё ё and ASCII
    for (const console& k : consoles) {
        bool ok;
        std::string typed = iconvert(letters, "CP1251", k.iconvname, &ok);
        ASSERT_TRUE(ok) << k.iconvname;
        std::string stored = "junk";
        EXPECT_TRUE(fromcon(typed, k.c, stored)) << k.iconvname;
        EXPECT_EQ(stored, letters) << k.iconvname;
    }
}

// The one way from a character to Windows-1251 serves the compile-time texts and the typed
// words: every character of the code page, letters or not, comes back as its byte both ways.
TEST(Codepage, EveryWindows1251CharacterHasItsByte) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (b == 0x98)
            continue; // undefined in Windows-1251
        std::string one(1, static_cast<char>(b));
        std::string stored;
        EXPECT_TRUE(fromcon(iconvert(one, "CP1251", "UTF-8"), coding::utf8, stored)) << b;
        EXPECT_EQ(stored, one) << b;
    }
    EXPECT_EQ("€‚ѓ…№ЁёЂџАЯая"_w, "\x88\x82\x83\x85\xB9\xA8\xB8\x80\x9F\xC0\xDF\xE0\xFF");
}

TEST(Codepage, TypedWordsWithoutWindows1251FormAreRefused) {
    struct {
        coding c;
        std::string typed;
    } cases[] = {
        {coding::utf8, "\xE2\x94\x80"}, // a box line
        {coding::utf8, "\xE4\xB8\xAD"}, // a CJK character
        {coding::utf8, "\xD0"},         // cut off
        {coding::utf8, "\xD0\x41"},     // lead byte without its continuation
        {coding::utf8, "\x80"},         // lone continuation byte
        {coding::utf8, "\xC0\xB0"},     // overlong "0"
        {coding::utf8, "\xED\xA0\x80"}, // surrogate
        {coding::cp866, "\xB3"},        // box line
        {coding::koi8r, "\x80"},        // box line
        {coding::cp1251, "\x98"},       // undefined in Windows-1251
    };
    for (const auto& k : cases) {
        std::string stored;
        EXPECT_FALSE(fromcon("ok" + k.typed, k.c, stored)) << static_cast<int>(k.c);
    }
}

// On a console of unknown codeset only ASCII goes through; the rest shows as "?" and a typed
// word holding anything else is refused.
TEST(Codepage, AnUnknownCodesetGetsOnlyAscii) {
    std::string stored;
    EXPECT_EQ(tocon("главное меню 1.5\n"_w, coding::ascii), "??????? ???? 1.5\n");
    EXPECT_TRUE(fromcon("word 25.50", coding::ascii, stored));
    EXPECT_EQ(stored, "word 25.50");
    EXPECT_FALSE(fromcon("\xd0\xb3", coding::ascii, stored));
}

TEST(Codepage, LocaleCodesetsNameTheirConsole) {
    struct {
        const char* codeset;
        coding c;
    } cases[] = {
        {"UTF-8", coding::utf8},       {"utf8", coding::utf8},     {"ANSI_X3.4-1968", coding::utf8},
        {"ISO-8859-5", coding::ascii}, {"GB18030", coding::ascii}, {"IBM866", coding::cp866},
        {"cp866", coding::cp866},      {"866", coding::cp866},     {"KOI8-R", coding::koi8r},
        {"koi8-r", coding::koi8r},     {"CP1251", coding::cp1251}, {"windows-1251", coding::cp1251},
    };
    for (const auto& k : cases)
        EXPECT_EQ(codingof(k.codeset), k.c) << k.codeset;
}

// The Windows console's code pages: the four the program speaks both ways, any other plain ASCII.
TEST(Codepage, WindowsCodePagesNameTheirConsole) {
    struct {
        unsigned page;
        coding c;
    } cases[] = {
        {65001, coding::utf8},  {866, coding::cp866},   {20866, coding::koi8r},
        {1251, coding::cp1251}, {20127, coding::ascii}, {437, coding::ascii},
        {850, coding::ascii},   {0, coding::ascii},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(pagecoding(k.page), k.c) << k.page;
        if (k.page == 20127 || k.c != coding::ascii) {
            EXPECT_EQ(winpage(k.c), k.page) << k.page;
        }
    }
}

} // namespace
