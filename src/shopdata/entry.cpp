#include "shopdata/entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>

#include "console/codepage.h"
#include "console/console.h"
#include "console/find.h"
#include "console/savefile.h"
#include "console/sshowq.h"
#include "shopdata/dbread.h"
#include "shopdata/records.h"

// ---- what a stored word may be ----

namespace {

// Bytes a field can hold, its NUL not counted. A product name lives both in a product and in
// an offer, so the smaller room holds.
template <typename A> constexpr std::size_t room = std::tuple_size_v<A> - 1;
constexpr std::size_t city_room = room<decltype(shop::city)>;
constexpr std::size_t street_room = room<decltype(shop::street)>;
constexpr std::size_t house_room = room<decltype(shop::house)>;
constexpr std::size_t name_room =
    std::min(room<decltype(product::name)>, room<decltype(offer::name)>);
constexpr std::size_t date_room = room<decltype(product::date)>;

// The messages below name these numbers.
static_assert(city_room == 29 && street_room == 29 && house_room == 15 && name_room == 51 &&
              date_room == 15);

constexpr std::string_view endmark = "***";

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
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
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
        if (!isprice(storage, value))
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

// ---- the dialogue ----

namespace {

constexpr const char* dbname = "db.dat";

// One filling of db.dat: the temporary file it goes to and what has been written.
struct filling {
    savefile f;
    int shops = 0;    // the next shop's number
    int products = 0; // products written so far, all shops together
};

// Creates `name` empty, as an ordinary fopen would (0666 less the umask); never touches a file
// that is already there. A dangling link is written through: the file it names is created.
// False when it could not be created.
bool makeempty(const char* name) {
    // O_EXCL would refuse the link itself. Without it, O_NONBLOCK keeps a FIFO that appeared
    // since the probe from hanging the open, and with no O_TRUNC nothing found there changes.
    struct stat st;
    bool link = lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (link ? O_NONBLOCK : O_EXCL);
    int fd = open(name, flags, 0666);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}

// Asks `prompt` until a word that may be stored as `w` is typed; returns it in Windows-1251.
std::string takeword(entryword w, std::string_view prompt) {
    for (;;) {
        cyrout(prompt);
        std::string typed = getword();
        std::string word;
        if (!convword(typed, word)) {
            cyrout(" в слове есть знаки, которых нет в кодировке Windows-1251\n"_w);
            continue;
        }
        std::string_view why = wordfault(w, word);
        if (why.empty())
            return word;
        cyrout(why);
    }
}

// Takes day, month and year until they form a date that fits; returns day.month.year.
std::string takedate() {
    for (;;) {
        std::string day = takeword(entryword::day, " день  "_w);
        std::string month = takeword(entryword::month, " месяц "_w);
        std::string year = takeword(entryword::year, " год  "_w);
        std::string_view why = datefault(day, month, year);
        if (why.empty())
            return day + "." + month + "." + year;
        cyrout(why);
    }
}

// Takes one word and writes it with its line end. False when the write failed.
bool putword(filling& d, entryword w, std::string_view prompt) {
    return savewrite(d.f, takeword(w, prompt) + "\n");
}

// Takes one product: name, price and date, each line written as soon as it is typed.
bool enterproduct(filling& d) {
    if (!putword(d, entryword::name, "\nнаименование "_w) ||
        !putword(d, entryword::price, "цена "_w) || !savewrite(d.f, takedate() + "\n"))
        return false;
    ++d.products;
    return true;
}

// Takes one shop: its number line, its address, its products and its end mark.
bool entershop(filling& d) {
    if (!savewrite(d.f, std::string("\n").append(std::to_string(d.shops)).append("\n")))
        return false;
    ++d.shops;
    cyrout(" адрес магазина \n"_w);
    if (!putword(d, entryword::city, "\tгород "_w) ||
        !putword(d, entryword::street, "\tулица "_w) ||
        !putword(d, entryword::house, "\tномер дома "_w))
        return false;
    // The analysis holds no more than these, so nothing beyond them may reach the file.
    for (int count = 0;; ++count) {
        if (count == shop_products) {
            cyrout(" в магазине уже 20 продуктов: больше у одного магазина не поместится\n"_w);
            conpause();
            break;
        }
        if (d.products == offers_max) {
            cyrout(" в файле уже 50 продуктов: больше продуктов не поместится,"
                   " магазины без продуктов ввести ещё можно\n"_w);
            conpause();
            break;
        }
        if (!sshowq("ввести описание имеющегося продукта?"_w))
            break;
        if (!enterproduct(d))
            return false;
    }
    return savewrite(d.f, endmark);
}

// Why db.dat, which the probe could not read, is not filled; the dialogue then ends.
void tellunreadable() {
    if (present(dbname))
        cyrout(" файл db.dat уже есть, но прочитать его нельзя\n"_w);
    else
        cyrout(" файл db.dat создать не удалось\n"_w);
}

} // namespace

void dataentry() {
    clrscr();
    if (!find(dbname)) {
        // Offering to create a file that is there would only fail, or hide why it is unread.
        if (present(dbname)) {
            tellunreadable();
            return;
        }
        if (sshowq("файл не существует\n создать файл?"_w) != 1)
            return;
        if (!makeempty(dbname)) {
            tellunreadable();
            return;
        }
        if (!find(dbname)) {
            cyrout(" файл db.dat создан, но прочитать его нельзя\n"_w);
            return;
        }
    }
    if (!sshowq("файл существует, хотите приступить к его заполнению?"_w))
        return;

    // The old db.dat stays whole until the new one is complete.
    filling d;
    if (!savebegin(d.f, dbname)) {
        cyrout(" файл db.dat нельзя открыть для записи, ввод невозможен\n"_w);
        return;
    }
    bool written = true;
    while (written && sshowq("ввести данные?"_w))
        written = entershop(d);
    if (!written)
        savedrop(d.f);
    if (written && savecommit(d.f))
        cyrout(" все данные введены либо ввод отклонён \n для возврата в главное меню нажмите "
               "любую клафишу"_w);
    else
        cyrout(" файл db.dat записать не удалось, в нём осталось прежнее содержимое \n для "
               "возврата в главное меню нажмите любую клавишу"_w);
    getkey();
}
