// The columns of a character checked against the C library's wcwidth, the characters of a
// console text told apart in each encoding, and the characters a refusal names.
#include "text/columns.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <wchar.h>

#include <string>

#include "common/text.h"
#include "text/codepage.h"

namespace {

TEST(Columns, EachCharacterTakesTheColumnsTheCLibraryGivesIt) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    ASSERT_NE(utf8, locale_t{});
    locale_t was = uselocale(utf8);
    // The blocks a Russian user's text and its neighbours are made of.
    const char32_t blocks[][2] = {
        {0x20, 0x7E},       // ASCII
        {0xA0, 0x2FF},      // Latin-1 and Latin Extended
        {0x300, 0x36F},     // combining diacritical marks
        {0x400, 0x52F},     // Cyrillic, its combining marks and supplement
        {0x2000, 0x206F},   // general punctuation, zero-width spaces among them
        {0x20D0, 0x20FF},   // combining marks for symbols
        {0x2500, 0x25FF},   // box drawing, blocks, shapes: the 8-bit pages' pseudographics
        {0x3000, 0x30FF},   // CJK punctuation, kana
        {0x4E00, 0x4FFF},   // CJK ideographs
        {0xAC00, 0xAC7F},   // Hangul
        {0xFE00, 0xFE2F},   // variation selectors, combining half marks
        {0xFF00, 0xFFEF},   // full-width and half-width forms
        {0x1F600, 0x1F64F}, // emoticons
    };
    for (const auto& b : blocks)
        for (char32_t cp = b[0]; cp <= b[1]; ++cp) {
            int want = wcwidth(static_cast<wchar_t>(cp));
            // Unassigned code points: the C library has no width to compare.
            if (want >= 0) {
                EXPECT_EQ(colwidth(cp), want) << std::hex << static_cast<unsigned>(cp);
            }
        }
    uselocale(was);
    freelocale(utf8);
    for (char32_t cp : {0x00u, 0x09u, 0x1Bu, 0x7Fu, 0x80u, 0x9Bu, 0x9Fu})
        EXPECT_EQ(colwidth(cp), -1) << static_cast<unsigned>(cp);
}

TEST(Columns, ACharacterIsWholeAndShowableOrNone) {
    struct {
        std::string bytes;
        coding c;
        std::size_t len;
        int cols;
    } cases[] = {
        {"a", coding::utf8, 1, 1},         {"я", coding::utf8, 2, 1},
        {"中x", coding::utf8, 3, 2},       {"\xCC\x81", coding::utf8, 2, 0}, // a combining acute
        {"\xC2\x9B", coding::utf8, 2, -1},                                   // a C1 control
        {"\xC2", coding::utf8, 1, -1},                                       // cut off
        {"\xE2\x82", coding::utf8, 2, -1},                                   // cut off
        {"\xC3(", coding::utf8, 1, -1},                                      // broken
        {"\xFF", coding::utf8, 1, -1},                                       // no lead byte
        {"\xC0\xAF", coding::utf8, 1, -1},                                   // overlong
        {"\x1b", coding::utf8, 1, -1},                                       // a control
        {"\xE0", coding::cp866, 1, 1},                                       // р
        {"\xC4", coding::cp866, 1, 1},                                       // ─
        {"\x80", coding::koi8r, 1, 1},                                       // ─
        {"\x98", coding::cp1251, 1, -1}, // undefined in Windows-1251
        {"\xE9", coding::ascii, 1, 1},   // a character the program cannot name
        {"\x85", coding::ascii, 1, -1},  // a C1 control of ISO-8859-x
        {"\x7f", coding::koi8r, 1, -1},
    };
    for (const auto& c : cases) {
        conchar ch = conat(c.bytes, c.c);
        EXPECT_EQ(ch.len, c.len) << testing::PrintToString(c.bytes);
        EXPECT_EQ(ch.cols, c.cols) << testing::PrintToString(c.bytes);
    }
}

TEST(Columns, ARefusalNamesEachCharacterWindows1251LacksOnce) {
    struct {
        std::string console;
        coding c;
        std::string named;
    } cases[] = {
        {"Café", coding::utf8, "é"},
        {"Тверь", coding::utf8, ""},
        {"Cafe\xCC\x81", coding::utf8, "e\xCC\x81"}, // an accent with its letter
        {"\xCC\x81", coding::utf8, "\xCC\x81"},      // an accent with none
        {"中a中üé", coding::utf8, "中 ü é"},
        {"a\xC2\x9B\xFF"
         "b",
         coding::utf8, ""}, // no character, nothing to show
        {fromutf8("a─÷", "KOI8-R"), coding::koi8r, fromutf8("─ ÷", "KOI8-R")},
        {fromutf8("Тверь", "KOI8-R"), coding::koi8r, ""},
        {"Caf\xE9\xE8", coding::ascii, "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(missing1251(c.console, c.c), c.named) << testing::PrintToString(c.console);
}

} // namespace
