// The first step of the analysis item: db.dat read whole, checked and put onto the shop stack,
// then the size report.
#include "shopdata/loader.h"

#include <fstream>
#include <string>

#include "console/console.h"
#include "shopdata/dbread.h"

namespace {

// The whole of db.dat; false when it cannot be opened or read to its end.
bool readdb(std::string& bytes) {
    std::ifstream in("db.dat", std::ios::binary);
    if (!in)
        return false;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

} // namespace

void loadshops(shopstack& sshop, offerlist& offers) {
    std::string bytes;
    if (!readdb(bytes) || dbempty(bytes)) {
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
