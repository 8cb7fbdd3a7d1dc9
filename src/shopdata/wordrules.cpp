// What a word typed for db.dat may be: the checks the data entry puts every word through.
#include "shopdata/wordrules.h"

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

} // namespace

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
        break; // a date is judged whole, by datefault
    }
    return {};
}

std::string_view datefault(std::string_view day, std::string_view month, std::string_view year) {
    if (day.size() + 1 + month.size() + 1 + year.size() > date_room)
        return " дата день.месяц.год длиннее 15 знаков, введите её заново\n"_w;
    return {};
}
