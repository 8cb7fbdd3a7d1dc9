// What a word typed for db.dat may be: the checks the data entry puts every word through.
#include "shopdata/wordrules.h"

#include <iterator>
#include <string>
#include <utility>

#include "shopdata/dbread.h"
#include "shopdata/records.h"
#include "text/codepage.h"
#include "text/words.h"

// The messages below name these numbers.
static_assert(city_room == 29 && street_room == 29 && house_room == 15 && name_room == 51 &&
              date_room == 15);

namespace {

// A price word below zero: a minus and a digit other than 0 before any exponent. "-0" is zero,
// and "-1e-400", which reads as zero, is still below it.
bool negative(std::string_view price) {
    if (!price.starts_with('-'))
        return false;
    std::string_view digits = price.substr(0, price.find_first_of("eE"));
    return digits.find_first_of("123456789") != std::string_view::npos;
}

// A number of `least` to `most` ASCII digits, its value put in `value`.
bool digits(std::string_view word, std::size_t least, std::size_t most, int& value) {
    if (word.size() < least || word.size() > most)
        return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The months by name, nominative and genitive, in lower case: month n at 2n-2 and 2n-1.
constexpr std::string_view monthnames[] = {
    "январь"_w,  "января"_w,  "февраль"_w, "февраля"_w, "март"_w,     "марта"_w,
    "апрель"_w,  "апреля"_w,  "май"_w,     "мая"_w,     "июнь"_w,     "июня"_w,
    "июль"_w,    "июля"_w,    "август"_w,  "августа"_w, "сентябрь"_w, "сентября"_w,
    "октябрь"_w, "октября"_w, "ноябрь"_w,  "ноября"_w,  "декабрь"_w,  "декабря"_w,
};

// A Windows-1251 word in lower case: А..Я (0xC0..0xDF) and Ё (0xA8) become а..я and ё.
std::string lower(std::string_view word) {
    std::string s(word);
    for (char& c : s) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0 && b <= 0xDF)
            c = static_cast<char>(b + 0x20);
        else if (b == 0xA8)
            c = static_cast<char>(0xB8);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The days of month `m` (1..12) of year `y` in the Gregorian calendar.
int monthdays(int m, int y) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Why a date word `w` cannot be stored, or empty.
std::string_view datewordfault(entryword w, std::string_view storage) {
    int value = 0;
    switch (w) {
    case entryword::day:
        if (!digits(storage, 1, 2, value) || value < 1 || value > 31)
            return " день - число от 1 до 31, введите его заново\n"_w;
        break;
    case entryword::month:
        if (monthof(storage) == 0)
            return " месяц - число от 1 до 12 или его название (май, мая), введите его заново\n"_w;
        break;
    default:
        if (!digits(storage, 4, 4, value))
            return " год - число из четырёх цифр, например 2005, введите его заново\n"_w;
        break;
    }
    return {};
}

// The separators of a date typed in one word.
constexpr std::string_view dateseps = "./-";

// Splits a date typed in one word into its three parts, with one separator between them;
// false when the word is no such date.
bool splitdate(std::string_view word, std::string_view (&parts)[3]) {
    constexpr auto none = std::string_view::npos;
    std::size_t first = word.find_first_of(dateseps);
    if (first == none)
        return false;
    std::size_t second = word.find_first_of(dateseps, first + 1);
    if (second == none || word[second] != word[first] ||
        word.find_first_of(dateseps, second + 1) != none)
        return false;
    parts[0] = word.substr(0, first);
    parts[1] = word.substr(first + 1, second - first - 1);
    parts[2] = word.substr(second + 1);
    return !parts[0].empty() && !parts[1].empty() && !parts[2].empty();
}

} // namespace

int monthof(std::string_view storage) {
    int value = 0;
    if (digits(storage, 1, 2, value))
        return value >= 1 && value <= 12 ? value : 0;
    std::string name = lower(storage);
    for (std::size_t i = 0; i < std::size(monthnames); ++i)
        if (name == monthnames[i])
            return static_cast<int>(i / 2 + 1);
    return 0;
}

std::string_view dayfault(std::string_view day, std::string_view month, std::string_view year) {
    int d = 0, y = 0;
    int m = monthof(month);
    if (!digits(day, 1, 2, d) || !digits(year, 4, 4, y) || m == 0)
        return {}; // each word is judged alone first
    int most = monthdays(m, y);
    if (d <= most)
        return {};
    if (most == 28)
        return " в этом месяце 28 дней, введите день заново\n"_w;
    if (most == 29)
        return " в этом месяце 29 дней, введите день заново\n"_w;
    return " в этом месяце 30 дней, введите день заново\n"_w;
}

std::string_view wordfault(entryword w, std::string_view storage) {
    // A NUL would cut the word short on loading, and an arrow or a Backspace typed into a word
    // would store its bytes: no control byte goes into db.dat.
    for (char c : storage)
        if (iscontrol(c))
            return " в слове есть управляющие знаки (стрелки, Backspace и т. п.), введите его "
                   "заново\n"_w;
    switch (w) {
    case entryword::city:
    case entryword::street:
        if (storage.size() > city_room)
            return " слишком длинное слово: не больше 29 знаков\n"_w;
        break;
    case entryword::house:
        if (storage.size() > house_room)
            return " слишком длинное слово: не больше 15 знаков\n"_w;
        break;
    case entryword::name:
        if (storage.size() > name_room)
            return " слишком длинное слово: не больше 51 знака\n"_w;
        if (storage == endmark)
            return " \"***\" отмечает конец списка продуктов и не может быть наименованием\n"_w;
        break;
    case entryword::price: {
        double value = 0;
        if (!parseprice(storage, value))
            return " это не число: пишите цифрами, дробную часть через точку, например 25.50\n"_w;
        if (negative(storage))
            return " цена не может быть меньше нуля, введите её заново\n"_w;
        break;
    }
    case entryword::day:
    case entryword::month:
    case entryword::year:
        return datewordfault(w, storage);
    }
    return {};
}

std::string_view dayword(std::string_view storage, datewords& d, bool& whole) {
    whole = false;
    if (storage.find_first_of(dateseps) == std::string_view::npos) {
        std::string_view why = wordfault(entryword::day, storage);
        if (why.empty())
            d.day = storage;
        return why;
    }
    std::string_view parts[3];
    if (!splitdate(storage, parts))
        return " дату пишите одним словом (18.12.2026, 18/12/2026, 2026-12-18) или по частям: "
               "день, месяц, год; введите её заново\n"_w;
    // A four-digit first part is the year, as in 2026-12-18; else the day comes first.
    bool yearfirst = parts[0].size() == 4;
    std::string_view day = yearfirst ? parts[2] : parts[0], year = yearfirst ? parts[0] : parts[2];
    for (auto [w, word] : {std::pair{entryword::day, day}, std::pair{entryword::month, parts[1]},
                           std::pair{entryword::year, year}}) {
        std::string_view why = wordfault(w, word);
        if (!why.empty())
            return why;
    }
    d = {std::string(day), std::string(parts[1]), std::string(year)};
    whole = true;
    return {};
}

std::string_view datefault(std::string_view day, std::string_view month, std::string_view year) {
    if (day.size() + 1 + month.size() + 1 + year.size() > date_room)
        // Only a month name can make it so long: 30.сентября.2005 is 16 bytes.
        return " дата день.месяц.год длиннее 15 знаков: введите её заново и укажите месяц "
               "числом (09 вместо сентября)\n"_w;
    return {};
}
