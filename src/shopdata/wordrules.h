// What a word typed for db.dat may be: the rooms of the records, the end mark, the number
// form of a price, the date's day, month and year, and the refusal the user is shown for a word
// that breaks them.
#pragma once

#include <string>
#include <string_view>

// The words the data entry takes, in the order it takes them.
enum class entryword { city, street, house, name, price, day, month, year };

// Why the converted word `storage` cannot be stored as `w`: a Windows-1251 message ending
// with "\n", or empty when it can be stored as it is.
std::string_view wordfault(entryword w, std::string_view storage);

// The month that a converted month word names: 1..12 for a number of one or two digits in
// that range, or a Russian month name in the nominative or the genitive in any letter case;
// 0 for any other word.
int monthof(std::string_view storage);

// Why the day of the date day.month.year, each word one that wordfault takes, does not exist
// in its month (31 April, 29 February of a year that is not leap), or empty.
std::string_view dayfault(std::string_view day, std::string_view month, std::string_view year);

// A date's words, each as it is stored.
struct datewords {
    std::string day, month, year;
};

// Reads a converted word typed at the day prompt. A whole date in one word (day.month.year,
// day/month/year, day-month-year, or the year first, as in 2026-12-18) sets all of `d`, each
// part checked as wordfault checks its word, and `whole`; any other word is the day alone and
// sets d.day only. Why the word cannot be taken, or empty.
std::string_view dayword(std::string_view storage, datewords& d, bool& whole);

// Why the date day.month.year of these converted words cannot be stored, or empty.
std::string_view datefault(std::string_view day, std::string_view month, std::string_view year);
