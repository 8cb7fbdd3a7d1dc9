// The checks on words typed into db.dat: what each room holds, and the date judged whole.
#include "shopdata/wordrules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/text.h"
#include "text/codepage.h"

namespace {

// Table-driven checks of the rules that judge typed words before they are stored. wordfault looks
// at one word for one entry, monthof turns a month into its number, dayfault sets a day against
// its month and year, dayword splits the answer to the day prompt, and datefault measures the
// three words together. The four that judge return a text that is empty when the input is taken
// and otherwise holds the refusal, in Windows-1251 and ending in a newline. The rows therefore
// give only a fragment to look for, and an empty fragment stands for acceptance.
struct wordcase {
    entryword w;
    std::string word; // Windows-1251, as it would be stored
    std::string says; // part of the refusal; empty: the word is taken
};

// Length limits are tested in pairs, the longest word that fits and the same word one byte longer:
// 29 and 30 for city and street, 15 and 16 for house, 51 and 52 for name. A name is refused for
// being exactly three asterisks, so two or four pass.
TEST(WordCheck, RefusesWhatTheFileOrTheAnalysisCannotHold) {
    // Limits count stored bytes, so 29 of these letters just fit a city. Held as UTF-8 they would
    // be 58 bytes and the accepted row would fail.
    const std::string ya = str("я"_w); // one byte in Windows-1251, two in UTF-8
    // The sign of a price is judged apart from its value: "-0" is taken, while "-1e-400" is
    // refused because a nonzero digit follows the minus. The NUL row gives its length, 3, since a
    // plain literal would end at the NUL. The "1\x7f" literal is split before "2" because a hex
    // escape would otherwise take in that digit too.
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
        {entryword::day, "1", ""},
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
        // Names the failing row in the test output. The word is converted because raw Windows-1251
        // bytes would not read as UTF-8, and its control bytes come out as "?".
        SCOPED_TRACE(tocon(c.word, coding::utf8));
        std::string_view why = wordfault(c.w, c.word);
        // The branch is needed because find with an empty string succeeds at position 0 in any
        // text, so an accepted row would pass even when the word was refused.
        if (c.says.empty()) {
            EXPECT_TRUE(why.empty());
        } else {
            EXPECT_NE(why.find(c.says), std::string_view::npos);
            EXPECT_TRUE(why.ends_with("\n"));
        }
    }
}

// Form only, with no look at the other words of the date: a day is one or two digits from 1 to 31,
// a month one or two digits from 1 to 12 or a full Russian name in any letter case, a year exactly
// four digits. Length counts as well as value, so "001" is refused though it equals 1, and "-200"
// fails although it has four characters.
TEST(WordCheck, TheDayMonthAndYearEachHaveTheirForm) {
    const std::string day = str("день"_w), month = str("месяц"_w), year = str("год"_w);
    const wordcase cases[] = {
        {entryword::day, "1", ""},
        {entryword::day, "31", ""},
        {entryword::day, "01", ""}, // a leading zero, as dates are written
        {entryword::day, "0", day},
        {entryword::day, "00", day},
        {entryword::day, "32", day},
        {entryword::day, "001", day},
        {entryword::day, "+1", day},
        {entryword::day, "1a", day},
        {entryword::day, str("пятое"_w), day},
        {entryword::month, "1", ""},
        {entryword::month, "05", ""},
        {entryword::month, "12", ""},
        {entryword::month, "0", month},
        {entryword::month, "13", month},
        {entryword::month, "012", month},
        {entryword::month, "1.5", month},
        {entryword::month, str("май"_w), ""},
        {entryword::month, str("Января"_w), ""},
        {entryword::month, str("СЕНТЯБРЬ"_w), ""},
        {entryword::month, str("дЕкАбРя"_w), ""},
        {entryword::month, str("маю"_w), month}, // neither nominative nor genitive
        {entryword::month, str("янв"_w), month},
        {entryword::month, "may", month},
        {entryword::year, "0001", ""},
        {entryword::year, "9999", ""},
        {entryword::year, "205", year},
        {entryword::year, "20055", year},
        {entryword::year, str("2005г"_w), year},
        {entryword::year, "-200", year},
    };
    for (const wordcase& c : cases) {
        SCOPED_TRACE(tocon(c.word, coding::utf8));
        std::string_view why = wordfault(c.w, c.word);
        if (c.says.empty()) {
            // On failure the refusal itself is printed, which tells which rule turned the word
            // away.
            EXPECT_TRUE(why.empty()) << tocon(why, coding::utf8);
        } else {
            EXPECT_NE(why.find(c.says), std::string_view::npos) << tocon(why, coding::utf8);
            EXPECT_TRUE(why.ends_with("\n"));
        }
    }
}

// Numbers and names lead to the same result, 1 to 12. Zero means no month, which covers "13",
// "00", other case endings such as "мае", and the empty word.
TEST(WordCheck, TheMonthIsANumberOrAName) {
    const struct {
        std::string word;
        int month;
    } cases[] = {
        {"1", 1},
        {"09", 9},
        {"12", 12},
        {"13", 0},
        {"00", 0},
        {str("январь"_w), 1},
        {str("ФЕВРАЛЯ"_w), 2},
        {str("Март"_w), 3},
        {str("марта"_w), 3},
        {str("май"_w), 5},
        {str("мая"_w), 5},
        {str("Июнь"_w), 6},
        {str("июля"_w), 7},
        {str("августа"_w), 8},
        {str("сентября"_w), 9},
        {str("октябрь"_w), 10},
        {str("ноября"_w), 11},
        {str("декабрь"_w), 12},
        {str("мае"_w), 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthof(c.word), c.month) << tocon(c.word, coding::utf8);
}

// Each word here is acceptable alone; only the combination can fail. For 29 February, 2004 passes
// by the rule of 4, 1900 fails as a century not divisible by 400, and 2000 passes because it is.
TEST(WordCheck, TheDayMustExistInItsMonthAndYear) {
    const struct {
        const char* day;
        std::string month;
        const char* year;
        const char* says; // the days the month has; empty: the date is taken
    } cases[] = {
        {"31", "01", "2005", ""},
        {"31", "12", "2005", ""},
        {"30", "04", "2005", ""},
        {"31", "04", "2005", "30"},
        {"31", str("апреля"_w), "2005", "30"},
        {"31", str("Сентября"_w), "2005", "30"},
        {"31", "11", "2005", "30"},
        {"28", "2", "2005", ""},
        {"29", "02", "2005", "28"},
        {"29", "02", "2004", ""},               // leap: divisible by 4
        {"29", str("февраля"_w), "1900", "28"}, // not leap: a century
        {"29", "02", "2000", ""},               // leap: divisible by 400
        {"30", "02", "2000", "29"},
        {"01", "02", "2005", ""},
    };
    for (const auto& c : cases) {
        // The first operand must be a std::string, since two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.day) + "." + tocon(c.month, coding::utf8) + "." + c.year);
        std::string_view why = dayfault(c.day, c.month, c.year);
        if (*c.says == 0) {
            EXPECT_TRUE(why.empty()) << tocon(why, coding::utf8);
        } else {
            // The spaces around the number make it match as a separate word, so "30" is not found
            // inside a longer number.
            EXPECT_NE(why.find(std::string(" ") + c.says + " "), std::string_view::npos)
                << tocon(why, coding::utf8);
            EXPECT_NE(why.find(str("день"_w)), std::string_view::npos);
        }
    }
}

// A word without separators is a day alone. Otherwise it must split into three nonempty parts by
// one repeated dot, slash or hyphen, with the year first or last. That is why "-5" gets the
// refusal about parts and not the one about the day. Total length is not judged here:
// 30.сентября.2005 is taken, and datefault turns it down.
TEST(WordCheck, TheDayPromptTakesADayOrAWholeDateInOneWord) {
    const std::string sep = str("сентября"_w);
    const std::string parts = str("по частям"_w), day = str("день"_w), month = str("месяц"_w),
                      year = str("год"_w);
    const struct {
        std::string word;
        bool whole;    // taken as a whole date
        const char* d; // the day taken (and the month and the year, for a whole date)
        std::string m;
        const char* y;
        std::string says; // part of the refusal; empty: the word is taken
    } cases[] = {
        {"18", false, "18", "", "", ""},
        {"1", false, "1", "", "", ""},
        {"32", false, "", "", "", day},
        {"18.12.2026", true, "18", "12", "2026", ""},
        {"18/12/2026", true, "18", "12", "2026", ""},
        {"18-12-2026", true, "18", "12", "2026", ""},
        {"2026-12-18", true, "18", "12", "2026", ""},
        {"2026.12.18", true, "18", "12", "2026", ""},
        {"1.2.2005", true, "1", "2", "2005", ""},
        {"01.02.2005", true, "01", "02", "2005", ""},
        {"30." + sep + ".2005", true, "30", sep, "2005", ""}, // taken here, too long later
        // Each part is judged as it would be alone.
        {"32.12.2026", false, "", "", "", day},
        {"00.12.2026", false, "", "", "", day},
        {"18.13.2026", false, "", "", "", month},
        {"18.12.26", false, "", "", "", year},
        {"2026-12-32", false, "", "", "", day},
        {"2026-00-18", false, "", "", "", month},
        {"18.12.2026\x7f", false, "", "", "", str("управляющие"_w)},
        // Not a date of three parts with one separator.
        {"18.12", false, "", "", "", parts},
        {"18.12.", false, "", "", "", parts},
        {".12.2026", false, "", "", "", parts},
        {"18..2026", false, "", "", "", parts},
        {"18.12/2026", false, "", "", "", parts},
        {"18.12.20.26", false, "", "", "", parts},
        {"1.5", false, "", "", "", parts},
        {"-5", false, "", "", "", parts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tocon(c.word, coding::utf8));
        // The "old" markers show which words dayword wrote and which it left alone.
        datewords d{"old", "old", "old"};
        // Starts as the opposite of the expected answer, so a call that forgets to set the flag
        // fails the check below.
        bool whole = !c.whole;
        std::string_view why = dayword(c.word, d, whole);
        if (!c.says.empty()) {
            EXPECT_NE(why.find(c.says), std::string_view::npos) << tocon(why, coding::utf8);
            EXPECT_TRUE(why.ends_with("\n"));
            // Nothing of a refused word is taken.
            EXPECT_EQ(d.day + d.month + d.year, "oldoldold");
            // The flag is not checked after a refusal, so callers should not rely on it then.
            continue;
        }
        EXPECT_TRUE(why.empty()) << tocon(why, coding::utf8);
        EXPECT_EQ(whole, c.whole);
        // Parts are kept as typed: "01" stays "01" and is not shortened to "1".
        EXPECT_EQ(d.day, c.d);
        // A day alone leaves the month and the year to their own prompts.
        EXPECT_EQ(d.month, c.whole ? c.m : "old");
        EXPECT_EQ(d.year, c.whole ? c.y : "old");
    }
}

// The limit is 15 bytes for the day, month and year plus two more bytes.
TEST(WordCheck, ADateCountsItsWholeStoredLength) {
    EXPECT_TRUE(datefault("12", "05", "2005").empty());
    // 7 + 2 + 4 + 2 = 15. A seven-digit day passes because only length is judged here; form and
    // calendar are left to wordfault and dayfault.
    EXPECT_TRUE(datefault("1234567", "12", "2005").empty()); // 15 bytes
    // 1 + 8 + 4 + 2 = 15, so this month name fits with a one-digit day but not with a two-digit
    // one.
    EXPECT_TRUE(datefault("1", "сентября"_w, "2005").empty());
    std::string_view why = datefault("12345678", "12", "2005"); // 16 bytes
    EXPECT_NE(why.find("15"), std::string_view::npos);
    EXPECT_TRUE(why.ends_with("\n"));
    // 16 in Windows-1251: the refusal says how it fits.
    why = datefault("30", "сентября"_w, "2005");
    // The advice is to give the month as a number: "30", "09", "2005" comes to 2 + 2 + 4 + 2 = 10
    // bytes.
    EXPECT_NE(why.find("месяц числом"_w), std::string_view::npos) << tocon(why, coding::utf8);
}

} // namespace
