#include "shopdata/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/codepage.h"

namespace {

// A stored word as a string (made through a call: clang 14 crashes on a string built
// directly from a _w text).
std::string st(std::string_view storage) {
    return std::string(storage);
}

std::string rep(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

struct wordcase {
    entryword w;
    std::string word; // Windows-1251, as it would be stored
    std::string says; // part of the refusal; empty: the word is taken
};

TEST(wordfault, refusesWhatTheFileOrTheAnalysisCannotHold) {
    const std::string ya = st("я"_w); // one byte in Windows-1251, two in UTF-8
    const wordcase cases[] = {
        {entryword::city, st("Тверь"_w), ""},
        {entryword::city, rep(ya, 29), ""},
        {entryword::city, rep(ya, 30), "29"},
        {entryword::street, rep("s", 29), ""},
        {entryword::street, rep("s", 30), "29"},
        {entryword::house, st("12а"_w), ""},
        {entryword::house, rep("1", 15), ""},
        {entryword::house, rep("1", 16), "15"},
        {entryword::name, rep(ya, 51), ""},
        {entryword::name, rep(ya, 52), "51"},
        {entryword::name, "***", "***"},
        {entryword::name, "**", ""},
        {entryword::name, "****", ""},
        {entryword::city, "***", ""}, // only a product name can end a shop
        {entryword::price, "25.50", ""},
        {entryword::price, "40", ""},
        {entryword::price, "1e3", ""},
        {entryword::price, "25,50", "25.50"},
        {entryword::price, "25.5р", "25.50"},
        {entryword::price, st("цена"_w), "25.50"},
        {entryword::price, "1e999", "25.50"},
        {entryword::price, "inf", "25.50"},
        {entryword::price, "nan", "25.50"},
        {entryword::price, "-1", st("меньше нуля"_w)},
        {entryword::price, "-0.01", st("меньше нуля"_w)},
        {entryword::price, "-1e-400", st("меньше нуля"_w)}, // below zero, though it reads as 0
        {entryword::price, "-0", ""},
        {entryword::price, "-0.00e5", ""},
        {entryword::price, "0", ""},
        {entryword::price, "+5", ""},
        {entryword::day, rep("1", 40), ""}, // the date is judged whole
        {entryword::month, st("мая"_w), ""},
        {entryword::year, "2005", ""},
        // Control bytes: a NUL the loader would refuse, an arrow and a Backspace typed in.
        {entryword::city, std::string("a\0b", 3), st("управляющие"_w)},
        {entryword::name, st("хлеб\x1b[D"_w), st("управляющие"_w)},
        {entryword::day,
         "1\x7f"
         "2",
         st("управляющие"_w)},
        {entryword::street, "a\tb", st("управляющие"_w)},
    };
    for (const wordcase& c : cases) {
        SCOPED_TRACE(tocon(c.word, coding::utf8));
        std::string_view why = wordfault(c.w, c.word);
        if (c.says.empty()) {
            EXPECT_TRUE(why.empty());
        } else {
            EXPECT_NE(why.find(c.says), std::string_view::npos);
            EXPECT_TRUE(why.ends_with("\n"));
        }
    }
}

TEST(datefault, countsTheWholeStoredDate) {
    EXPECT_TRUE(datefault("12", "05", "2005").empty());
    EXPECT_TRUE(datefault("1234567", "12", "2005").empty()); // 15 bytes
    EXPECT_TRUE(datefault("1", "сентября"_w, "2005").empty());
    std::string_view why = datefault("12345678", "12", "2005"); // 16 bytes
    EXPECT_NE(why.find("15"), std::string_view::npos);
    EXPECT_TRUE(why.ends_with("\n"));
    EXPECT_FALSE(datefault("12", "сентября"_w, "2005").empty()); // 16 in Windows-1251
}

} // namespace
