// Menu item 2: creating db.dat and filling it from the keyboard, every typed word checked.
#pragma once

#include <string_view>

// The words the dialogue takes, in the order it takes them.
enum class entryword { city, street, house, name, price, day, month, year };

// Why the converted word `storage` cannot be stored as `w`: a Windows-1251 message ending
// with "\n", or empty when it can be stored as it is.
std::string_view wordfault(entryword w, std::string_view storage);

// Why the date day.month.year of these converted words cannot be stored, or empty.
std::string_view datefault(std::string_view day, std::string_view month, std::string_view year);

// Runs the data entry dialogue; the shell's line end and pause follow it.
void dataentry();
