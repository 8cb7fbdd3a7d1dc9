// The first step of the analysis item: db.dat read whole, checked and put onto the shop stack,
// then the size report.
#include "shopdata/loader.h"

#include <string>

#include "console/console.h"
#include "files/readfile.h"
#include "shopdata/blocks.h"
#include "shopdata/dbread.h"

namespace {

// db.dat onto the stack, or what went wrong told; the file's memory is gone when it returns.
void loadfile(shopstack& sshop, offerlist& offers) {
    readbuf file;
    bool read = readfile("db.dat", file);
    std::string_view bytes = file.bytes();
    if (!read) {
        // Never "empty": that would invite the user to write over the data.
        cyrout("не удалось прочитать файл db.dat, данные не загружены\n"_w);
        conpause();
    } else if (dbempty(bytes)) {
        cyrout("файл пуст, заполните файл воспользовавшись вторым пунктом главного меню\n"_w);
        conpause();
    } else {
        // The records of the whole file come in a row: room for them at once, and the file's
        // pages given back as the reading passes them, so the two are never held whole together.
        blockexpect(dbmaxshops(bytes) * sizeof(shop));
        dbfault fault;
        auto done = [&](std::size_t upto) { dropbefore(file, upto); };
        if (!dbparse(bytes, sshop, offers, fault, done)) {
            cyrout("ошибка в файле db.dat, строка "_w);
            rawout(std::to_string(fault.line));
            cyrout(": "_w);
            cyrout(fault.what);
            cyrout("\nфайл не загружен\n"_w);
            conpause();
        }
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
