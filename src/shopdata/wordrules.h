// What a word typed for db.dat may be: the rooms of the records, the end mark, the number
// form of a price, and the refusal the user is shown for a word that breaks them.
#pragma once

#include <string_view>

// The words the data entry takes, in the order it takes them.
enum class entryword { city, street, house, name, price, day, month, year };

// Why the converted word `storage` cannot be stored as `w`: a Windows-1251 message ending
// with "\n", or empty when it can be stored as it is.
std::string_view wordfault(entryword w, std::string_view storage);

// Why the date day.month.year of these converted words cannot be stored, or empty.
std::string_view datefault(std::string_view day, std::string_view month, std::string_view year);
