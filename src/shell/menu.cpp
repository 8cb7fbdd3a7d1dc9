// The main menu loop: the four items, and a failed item told to the user.
#include "shell/menu.h"

#include <new>
#include <stdexcept>

#include "analysis/pricerep.h"
#include "analysis/showrep.h"
#include "console/console.h"
#include "console/slist.h"
#include "files/find.h"
#include "shell/jobmsg.h"
#include "shopdata/entry.h"
#include "shopdata/loader.h"
#include "shopdata/records.h"
#include "text/codepage.h"

namespace {

constexpr std::string_view items =
    " выполнить программу :Этот пункт выполнит основную программу;"
    " создать файл :С помощью этого пункта создаётся и заполняется исходный файл с данными;"
    " просмотр задания :Просмотреть задание курсовой;"
    " выход :Закончить работу программы;"_w;

// Menu item 1: db.dat onto the stack, the price report, the report viewer.
void analysis(shopstack& sshop, offerlist& offers) {
    clrscr();
    if (find("db.dat") == 0) {
        // A file that is there but cannot be read is not missing: creating it would lose it.
        if (foreignlink("db.dat"))
            cyrout("файл db.dat уже есть, но прочитать его нельзя: это ссылка другого пользователя"
                   " в общем каталоге"_w);
        else if (present("db.dat"))
            cyrout("файл db.dat уже есть, но прочитать его нельзя"_w);
        else // kept byte for byte, "существуе" included: scripts match it
            cyrout("Файл с данными не существуе\n"
                   "Для его создания воспользуйтесь пунктом меню создать файл"_w);
    } else {
        offers.count = 0;
        loadshops(sshop, offers);
        // Esc in the product menu goes straight back to the main menu; only a report written
        // now is this search's, an older out.dat is shown as such.
        reported r = sshop.empty() ? reported::unwritten : pricerep(sshop, offers);
        if (r == reported::left)
            return;
        showrep(r == reported::written);
    }
    rawout("\n\n\n");
    conpause();
}

// Runs item `choice` of the menu; false after the exit item.
bool runitem(int choice, shopstack& sshop, offerlist& offers) {
    switch (choice) {
    case 1:
        analysis(sshop, offers);
        return true;
    case 2:
        dataentry();
        rawout("\n");
        flushout();
        conpause();
        return true;
    case 3:
        jobmsg();
        return true;
    default:
        rawout("\n");
        conpause();
        return false;
    }
}

// A failure inside an item: the stack is emptied first, by pops, which take no memory and give
// the blocks back (the failure may be memory itself); then the user is told, and the menu
// follows.
void itemfailed(shopstack& sshop, std::string_view why) {
    emptystack(sshop);
    clrscr();
    cyrout(why);
    rawout("\n\n\n");
    conpause();
}

} // namespace

std::string_view menutitle() {
    return "главное меню"_w;
}

std::string_view menuitems() {
    return items;
}

int mainloop() {
    shopstack sshop;
    offerlist offers;
    for (;;) {
        int choice = slist(menutitle(), menuitems());
        try {
            if (!runitem(choice, sshop, offers))
                return 0;
        } catch (const std::bad_alloc&) {
            itemfailed(sshop, "Не хватает памяти, действие прервано"_w);
        } catch (const std::exception&) {
            itemfailed(sshop, "Внутренняя ошибка, действие прервано"_w);
        }
    }
}
