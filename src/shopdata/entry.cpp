// The data entry dialogue: db.dat created if missing, then filled shop by shop from the keyboard.
#include "shopdata/entry.h"

#include <new>
#include <string>

#include "console/console.h"
#include "console/sshowq.h"
#include "files/find.h"
#include "files/lock.h"
#include "files/readfile.h"
#include "files/savefile.h"
#include "shopdata/dbread.h"
#include "shopdata/records.h"
#include "shopdata/wordrules.h"
#include "text/codepage.h"

namespace {

constexpr const char* dbname = "db.dat";
constexpr const char* bakname = "db.dat.bak"; // the content a filling replaced
constexpr const char* newname = "db.dat.new"; // the typed shops, when they cannot replace it

// The messages of entershop name these numbers.
static_assert(shop_products == 20 && offers_max == 50);

// One filling of db.dat: the temporary file it goes to and what has been written.
struct filling {
    filelock lock; // db.dat's, so that no other copy of the program fills it meanwhile
    savefile f;
    savebak bak;      // db.dat.bak, begun with the filling
    int shops = 0;    // the shops written, and so the next shop's number
    int products = 0; // products typed so far, all shops together
    // The shop being typed, held back until it is finished: a filling left midway keeps
    // whole shops only.
    std::string shop;
};

// Thrown where the user leaves the data entry with Esc; dataentry catches it.
struct entryleft {};

// Asks a yes/no question of the data entry; Esc leaves the dialogue.
bool ask(std::string_view question) {
    int a = sshowq(question, true);
    if (a == answer_left)
        throw entryleft{};
    return a == 1;
}

// After a refusal: the words left on the refused word's line were meant to follow it, so none
// answers the question asked again.
void telldropped() {
    if (dropwords())
        cyrout(" остальные слова строки отброшены\n"_w);
}

// Refuses a typed word that has characters Windows-1251 lacks, naming them.
void tellunstorable(std::string_view typed) {
    std::string named = missing1251(typed, concoding());
    if (named.empty()) {
        cyrout(" в слове есть знаки, которых нет в кодировке Windows-1251\n"_w);
    } else {
        cyrout(" в слове есть знаки, которых нет в кодировке Windows-1251: "_w);
        rawout(named); // the console's own characters, as typed
        rawout("\n");
    }
    telldropped();
}

// Writes `prompt` and takes the next typed word into `word`, in Windows-1251; false, told,
// when it has no Windows-1251 form. Esc leaves the dialogue.
bool takeword(std::string_view prompt, std::string& word) {
    cyrout(prompt);
    std::string typed = getword();
    if (typed.empty())
        throw entryleft{};
    if (convword(typed, word))
        return true;
    tellunstorable(typed);
    return false;
}

// Asks `prompt` until a word that may be stored as `w` is typed; returns it in Windows-1251.
// Esc leaves the dialogue.
std::string askword(entryword w, std::string_view prompt) {
    for (;;) {
        std::string word;
        if (!takeword(prompt, word))
            continue;
        std::string_view why = wordfault(w, word);
        if (why.empty())
            return word;
        cyrout(why);
        telldropped();
    }
}

// Asks the day until a day, or a whole date in one word, can be taken: true when a whole date
// set all of `d`, false when only its day was set.
bool askday(datewords& d) {
    for (;;) {
        std::string word;
        if (!takeword(" день  "_w, word))
            continue;
        bool whole = false;
        std::string_view why = dayword(word, d, whole);
        if (why.empty())
            return whole;
        cyrout(why);
        telldropped();
    }
}

// Takes day, month and year until they form a date that fits; returns day.month.year. The
// month and the year are asked only after a day typed alone. A day its month does not have is
// asked again once the month and the year are known.
std::string askdate() {
    for (;;) {
        datewords d;
        if (!askday(d)) {
            d.month = askword(entryword::month, " месяц "_w);
            d.year = askword(entryword::year, " год  "_w);
        }
        std::string_view why = dayfault(d.day, d.month, d.year);
        while (!why.empty()) {
            cyrout(why);
            telldropped();
            askday(d); // a whole date typed now replaces the month and the year too
            why = dayfault(d.day, d.month, d.year);
        }
        why = datefault(d.day, d.month, d.year);
        if (why.empty())
            return d.day + "." + d.month + "." + d.year;
        cyrout(why);
        telldropped();
    }
}

// Takes one word into the shop being typed, with its line end.
void takeinto(filling& fill, entryword w, std::string_view prompt) {
    fill.shop.append(askword(w, prompt)).append("\n");
}

// Takes one product into the shop being typed: name, price and date.
void enterproduct(filling& fill) {
    takeinto(fill, entryword::name, "\nнаименование "_w);
    takeinto(fill, entryword::price, "цена "_w);
    fill.shop.append(askdate()).append("\n");
    ++fill.products;
}

// Takes one shop, its number line, its address, its products and its end mark, and writes it
// whole once it is finished. False when the write failed.
bool entershop(filling& fill) {
    fill.shop = std::string("\n").append(std::to_string(fill.shops)).append("\n");
    cyrout(" адрес магазина \n"_w);
    takeinto(fill, entryword::city, "\tгород "_w);
    takeinto(fill, entryword::street, "\tулица "_w);
    takeinto(fill, entryword::house, "\tномер дома "_w);
    // The analysis holds no more than these, so nothing beyond them may reach the file.
    for (int count = 0;; ++count) {
        if (count == shop_products) {
            cyrout(" в магазине уже 20 продуктов: больше у одного магазина не поместится\n"_w);
            conpause();
            break;
        }
        if (fill.products == offers_max) {
            cyrout(" в файле уже 50 продуктов: больше продуктов не поместится,"
                   " магазины без продуктов ввести ещё можно\n"_w);
            conpause();
            break;
        }
        if (!ask("ввести описание имеющегося продукта?"_w))
            break;
        enterproduct(fill);
    }
    fill.shop += endmark;
    if (!savewrite(fill.f, fill.shop))
        return false;
    ++fill.shops;
    return true;
}

// Why db.dat, which the probe could not read, is not filled; the dialogue then ends.
void tellunreadable() {
    if (foreignlink(dbname))
        cyrout(" файл db.dat уже есть, но прочитать его нельзя: это ссылка другого пользователя"
               " в общем каталоге\n"_w);
    else if (present(dbname))
        cyrout(" файл db.dat уже есть, но прочитать его нельзя\n"_w);
    else
        cyrout(" файл db.dat создать не удалось\n"_w);
}

// At a terminal, the line that says how many shops went to db.dat; through a pipe none, so
// that the screen stays as scripts know it.
std::string writtenline(const filling& fill) {
    if (!keyboard())
        return {};
    return std::string(" в файл db.dat записано магазинов: "_w)
        .append(std::to_string(fill.shops))
        .append("\n");
}

// The last step of a filling that was typed in whole: db.dat.bak made, then the new db.dat put
// in place. When either fails, whatever the cause (a file that cannot be written, a full disk,
// memory), the typed shops are kept in a file of their own, named in `keptas`. Returns the
// message that tells how it ended.
std::string putinplace(filling& fill, std::string& keptas) {
    bool kept = false, committed = false, memory = true;
    fill.f.spare = true;
    try {
        kept = backupmake(fill.bak, fill.f);
        committed = kept && savecommit(fill.f);
        memory = false;
    } catch (const std::bad_alloc&) {
    }
    if (committed)
        // Kept byte for byte, "клафишу" included: scripts match it.
        return writtenline(fill) +
               std::string(" все данные введены либо ввод отклонён \n для возврата в главное меню "
                           "нажмите любую клафишу"_w);
    bool spared = savespare(fill.f, newname, keptas);
    std::string why =
        memory  ? std::string(" не хватило памяти: файл db.dat оставлен прежним"_w)
        : !kept ? std::string(" копию db.dat.bak сделать не удалось: файл db.dat оставлен "
                              "прежним"_w)
                : std::string(" файл db.dat записать не удалось, в нём осталось прежнее "
                              "содержимое"_w);
    if (spared)
        why += std::string(", введённое записано в файл "_w) + keptas;
    else
        why += std::string(", введённое не записано"_w);
    return why + std::string(" \n"_w) + std::string(faulttext(fill.f.why)) +
           std::string(" для возврата в главное меню нажмите любую клавишу"_w);
}

// Puts the new db.dat in place, the old content kept in db.dat.bak first, or drops it when
// `written` is false; tells which, and waits for the key that ends the dialogue.
void finish(filling& fill, bool written) {
    std::string keptas, told;
    if (written) {
        told = putinplace(fill, keptas);
    } else {
        fault why = fill.f.why;
        savedrop(fill.f);
        told =
            std::string(" файл db.dat записать не удалось, в нём осталось прежнее содержимое \n"_w)
                .append(faulttext(why))
                .append(" для возврата в главное меню нажмите любую клавишу"_w);
    }
    unlockfile(fill.lock); // db.dat is in place or dropped: another copy may fill it now
    cyrout(told);
    getkey();
}

// Takes the filling's lock, or tells who keeps it off; a lock the system cannot give leaves the
// filling to go on, as it always could.
bool takelock(filling& fill) {
    switch (lockfile(fill.lock, dbname)) {
    case lockstate::busy:
        cyrout(" файл db.dat сейчас заполняет другая копия программы\n"_w);
        return false;
    case lockstate::otheruser:
        cyrout(" файл db.dat сейчас заполняет другой пользователь\n"_w);
        return false;
    case lockstate::otherprogram:
        cyrout(" файл db.dat сейчас занят другой программой\n"_w);
        return false;
    default:
        return true;
    }
}

// Everything the filling needs at its end, made ready before its first question: db.dat's
// replacement begun, and db.dat.bak's with it. False, told, when either cannot be had.
bool fillready(filling& fill) {
    if (!savebegin(fill.f, dbname)) {
        cyrout(std::string(" файл db.dat нельзя открыть для записи, ввод невозможен\n"_w)
                   .append(faulttext(fill.f.why)));
        return false;
    }
    if (!backupbegin(fill.bak, fill.f, bakname)) {
        cyrout(" файл db.dat.bak нельзя заменить, а без копии db.dat ввод невозможен\n"_w);
        return false;
    }
    return true;
}

// True when db.dat is there to be read, made empty first (on Yes) when it was missing; else
// tells why not.
bool dbready() {
    if (find(dbname))
        return true;
    // Offering to create a file that is there would only fail, or hide why it is unread; a
    // link that is not followed is not created through either.
    if (foreignlink(dbname) || present(dbname)) {
        tellunreadable();
        return false;
    }
    if (!ask("файл не существует\n создать файл?"_w))
        return false;
    if (!makeempty(dbname)) {
        tellunreadable();
        return false;
    }
    if (!find(dbname)) {
        cyrout(" файл db.dat создан, но прочитать его нельзя\n"_w);
        return false;
    }
    return true;
}

// True when db.dat can be replaced now; else tells at once, before the first question, what
// keeps it (another program holding it open, on Windows), so that no shop is typed in vain.
bool dbfree() {
    fault f = saveheld(dbname);
    if (f != fault::held && f != fault::denied)
        return true;
    cyrout(std::string(" файл db.dat нельзя открыть для записи, ввод невозможен\n"_w)
               .append(faulttext(f)));
    return false;
}

// True when `name` holds at least one byte that can be read.
bool holdsbytes(const char* name) {
    readsrc src;
    char byte = 0;
    return readopen(name, src) && readpiece(src, &byte, 1) == 1;
}

// Whether to fill db.dat. At a terminal a db.dat with content says under the question where
// that content goes; through a pipe the screen stays as scripts know it.
bool askfill() {
    std::string question;
    question += "файл существует, хотите приступить к его заполнению?"_w;
    if (keyboard() && holdsbytes(dbname))
        question += "\n файл будет заполнен заново, а прежнее содержимое сохранится в db.dat.bak"_w;
    return ask(question);
}

// After Esc in a filling that has finished shops: whether they go to db.dat as a finished
// filling's would (true) or are dropped. Esc does not answer it, so that a second Esc cannot
// settle it either way unasked.
bool keepfinished(const filling& fill) {
    if (fill.shops == 0)
        return false;
    dropwords(); // the shop being typed is dropped, and what was left of its line with it
    std::string question;
    question += "сохранить уже введённые магазины ("_w;
    question.append(std::to_string(fill.shops)).append(")?");
    return sshowq(question) == 1;
}

// The dialogue up to its end. Esc leaves it from any question (entryleft): the filling's
// record then drops its unfinished temporary file and lets the lock go as it unwinds.
void fillentry() {
    clrscr();
    if (!dbready() || !askfill())
        return;

    // Two fillings at once would lose one of them: the first to start holds the lock until
    // its db.dat is in place.
    filling fill;
    if (!takelock(fill))
        return;
    // The old db.dat stays whole until the new one is complete.
    if (!fillready(fill) || !dbfree())
        return;
    // At a terminal every shop reaches the file before the next question, so that a full disk
    // is told while the user can still stop typing; through a pipe the writes stay gathered.
    bool written = true;
    bool typing = keyboard();
    try {
        while (written && ask("ввести данные?"_w))
            written = entershop(fill) && (!typing || saveflush(fill.f));
    } catch (const entryleft&) {
        if (!keepfinished(fill))
            throw;
    }
    finish(fill, written);
}

} // namespace

void dataentry() {
    try {
        fillentry();
    } catch (const entryleft&) {
        dropwords(); // nothing typed for this filling answers the next one
        // Only a file that is there can have been kept.
        if (present(dbname))
            cyrout(" ввод отменён, файл db.dat оставлен прежним\n"_w);
        else
            cyrout(" ввод отменён\n"_w);
    }
}
