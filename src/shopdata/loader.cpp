// The first step of the analysis item: db.dat read in pieces, checked and put onto the shop
// stack, then the size report.
#include "shopdata/loader.h"

#include <string>

#include "console/console.h"
#include "files/readfile.h"
#include "shopdata/blocks.h"
#include "shopdata/dbread.h"
#include "shopdata/recode.h"

namespace {

// db.dat as the reader's source, or nothing when it cannot be opened.
dbsource sourceof(readsrc& f) {
    if (!readopen("db.dat", f))
        return {};
    return [&f](char* at, std::size_t room) {
        return static_cast<std::ptrdiff_t>(readpiece(f, at, room));
    };
}

// Room for the shops of db.dat in a row, counted in a first pass over the file, so that
// their records come from one block; false when the file cannot be read.
bool expectshops() {
    readsrc f;
    dbsource src = sourceof(f);
    long long shops = src ? dbmaxshops(src) : -1;
    if (shops < 0)
        return false;
    blockexpect(static_cast<std::size_t>(shops) * sizeof(shop));
    return true;
}

// Tells why db.dat was not loaded, and pauses: the line and what is wrong there, or the
// encoding the file is in and the way back to Windows-1251.
void tellfault(const dbfault& fault) {
    if (fault.charset != dbcharset::cp1251) {
        cyrout("ошибка в файле db.dat: он записан в кодировке "_w);
        cyrout(fault.what);
        cyrout(", а нужна Windows-1251\n"_w);
        cyrout(recodehint(fault.charset));
    } else {
        cyrout("ошибка в файле db.dat, строка "_w);
        rawout(std::to_string(fault.line));
        cyrout(": "_w);
        cyrout(fault.what);
        cyrout("\n"_w);
    }
    cyrout("файл не загружен\n"_w);
    conpause();
}

// db.dat onto the stack, or what went wrong told; memory holds the records and a buffer of
// bounded size, whatever the file's size.
void loadfile(shopstack& sshop, offerlist& offers) {
    readsrc f;
    dbsource src;
    dbfault fault;
    dbread r = dbread::failed;
    if (expectshops() && (src = sourceof(f)))
        r = dbload(src, sshop, offers, fault);
    if (r == dbread::failed) {
        // Never "empty": that would invite the user to write over the data.
        cyrout("не удалось прочитать файл db.dat, данные не загружены\n"_w);
        conpause();
    } else if (r == dbread::empty) {
        cyrout("файл пуст, заполните файл воспользовавшись вторым пунктом главного меню\n"_w);
        conpause();
    } else if (r == dbread::refused) {
        tellfault(fault);
    }
}

} // namespace

void loadshops(shopstack& sshop, offerlist& offers) {
    loadfile(sshop, offers);
    if (sshop.empty()) {
        cyrout("стек пуст"_w);
        return;
    }
    // Kept byte for byte, "эллемент(ов)" and the grammar included: scripts match this line.
    cyrout("стека sshop успешно создан и имеет "_w);
    rawout(std::to_string(sshop.size()));
    cyrout(" эллемент(ов)\n\n"_w);
    conpause();
}
