// The first step of the analysis item: db.dat read whole, checked and put onto the shop stack,
// then the size report.
#include "shopdata/loader.h"

#include <string>

#include "console/console.h"
#include "console/wholefile.h"
#include "shopdata/dbread.h"

void loadshops(shopstack& sshop, offerlist& offers) {
    std::string bytes;
    if (!readwhole("db.dat", bytes)) {
        // Never "empty": that would invite the user to write over the data.
        cyrout("не удалось прочитать файл db.dat, данные не загружены\n"_w);
        conpause();
    } else if (dbempty(bytes)) {
        cyrout("файл пуст, заполните файл воспользовавшись вторым пунктом главного меню\n"_w);
        conpause();
    } else {
        dbfault fault;
        if (!dbparse(bytes, sshop, offers, fault)) {
            cyrout("ошибка в файле db.dat, строка "_w);
            rawout(std::to_string(fault.line));
            cyrout(": "_w);
            cyrout(fault.what);
            cyrout("\nфайл не загружен\n"_w);
            conpause();
        }
    }

    if (sshop.empty()) {
        cyrout("стек пуст"_w);
        return;
    }
    cyrout("стека sshop успешно создан и имеет "_w);
    rawout(std::to_string(sshop.size()));
    cyrout(" эллемент(ов)\n\n"_w);
    conpause();
}
