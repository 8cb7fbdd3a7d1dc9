// The checks on words typed into db.dat: what each room holds, and the date judged whole.
#include "shopdata/wordrules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/text.h"
#include "text/codepage.h"

namespace {

struct wordcase {
    entryword w;
    std::string word; // Windows-1251, as it would be stored
    std::string says; // part of the refusal; empty: the word is taken
};

TEST(WordCheck, RefusesWhatTheFileOrTheAnalysisCannotHold) {
    const std::string ya = str("я"_w); // one byte in Windows-1251, two in UTF-8
    const wordcase cases[] = {
        {entryword::city, str("Тверь"_w), ""},
        {entryword::city, rep(ya, 29), ""},
        {entryword::city, rep(ya, 30), "29"},
        {entryword::street, rep("s", 29), ""},
        {entryword::street, rep("s", 30), "29"},
        {entryword::house, str("12а"_w), ""},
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
        {entryword::price, str("цена"_w), "25.50"},
        {entryword::price, "1e999", "25.50"},
        {entryword::price, "inf", "25.50"},
        {entryword::price, "nan", "25.50"},
        {entryword::price, "-1", str("меньше нуля"_w)},
        {entryword::price, "-0.01", str("меньше нуля"_w)},
        {entryword::price, "-1e-400", str("меньше нуля"_w)}, // below zero, though it reads as 0
        {entryword::price, "-0", ""},
        {entryword::price, "-0.00e5", ""},
        {entryword::price, "0", ""},
        {entryword::price, "+5", ""},
        {entryword::day, rep("1", 40), ""}, // the date is judged whole
        {entryword::month, str("мая"_w), ""},
        {entryword::year, "2005", ""},
        // Control bytes: a NUL the loader would refuse, an arrow and a Backspace typed in.
        {entryword::city, std::string("a\0b", 3), str("управляющие"_w)},
        {entryword::name, str("хлеб\x1b[D"_w), str("управляющие"_w)},
        {entryword::day,
         "1\x7f"
         "2",
         str("управляющие"_w)},
        {entryword::street, "a\tb", str("управляющие"_w)},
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

TEST(WordCheck, ADateCountsItsWholeStoredLength) {
    EXPECT_TRUE(datefault("12", "05", "2005").empty());
    EXPECT_TRUE(datefault("1234567", "12", "2005").empty()); // 15 bytes
    EXPECT_TRUE(datefault("1", "сентября"_w, "2005").empty());
    std::string_view why = datefault("12345678", "12", "2005"); // 16 bytes
    EXPECT_NE(why.find("15"), std::string_view::npos);
    EXPECT_TRUE(why.ends_with("\n"));
    EXPECT_FALSE(datefault("12", "сентября"_w, "2005").empty()); // 16 in Windows-1251
}

} // namespace
