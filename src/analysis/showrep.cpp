// The report viewer: the words of out.dat in one run of text, each set off by a space, broken
// into lines at the terminal's width, read from the file piece by piece as the screen needs.
#include "analysis/showrep.h"

#include <memory>

#include "console/console.h"
#include "console/pager.h"
#include "console/sshowq.h"
#include "files/find.h"
#include "files/readfile.h"
#include "text/codepage.h"
#include "text/words.h"

namespace {

// The start of the header line of every report.
constexpr std::string_view header = "Данные магазины имеют в наличии товар "_w;

// Said under a report that lists no shop, on the screen only.
constexpr std::string_view noshop =
    "\n ни один магазин не продаёт этот товар дороже средней цены больше чем на 10%"_w;

// A window onto the open file `f`, read from where it is asked.
bytewindow filewindow(readsrc& f) {
    bytewindow w;
    auto where = std::make_shared<std::uint64_t>(0); // where the next read starts
    w.fill = [&f, where](std::uint64_t at, char* into, std::size_t room) -> long long {
        if (at != *where && !readseek(f, static_cast<long long>(at)))
            return -1;
        long long n = readpiece(f, into, room);
        *where = at + static_cast<std::uint64_t>(n > 0 ? n : 0);
        return n;
    };
    return w;
}

} // namespace

bool listsnoshop(bytewindow& w) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (w.at(i) != static_cast<unsigned char>(header[i]))
            return false;
    std::uint64_t at = header.size();
    while (w.at(at) >= 0 && w.at(at) != '\n')
        ++at;
    for (int b = w.at(at); b >= 0; b = w.at(++at))
        if (!isspacebyte(static_cast<char>(b)))
            return false;
    return !w.failed;
}

void showrep(bool fresh) {
    if (sshowq("вывести содержимое файла с результатами поиска?"_w, true) != 1)
        return; // No, or Esc
    if (!find("out.dat") && !foreignlink("out.dat") && !present("out.dat")) {
        cyrout("файл не существует"_w);
        return;
    }
    // There but unreadable (no permission, no regular file, a read error) is not "missing".
    readsrc f;
    bytewindow w;
    bool opened = readopen("out.dat", f);
    if (opened) {
        w = filewindow(f);
        w.at(0); // the first read tells a file that cannot be read
    }
    if (!opened || w.failed) {
        if (foreignlink("out.dat"))
            cyrout("не удалось прочитать файл out.dat: это ссылка другого пользователя в общем "
                   "каталоге"_w);
        else
            cyrout("не удалось прочитать файл out.dat"_w);
        return;
    }
    bool shopless = conscreen() && listsnoshop(w);
    // The yes/no prompt above ends with its line, so the text starts in the first column; the
    // shell's three line ends and pause follow it.
    if (!fresh)
        cyrout("в файле out.dat результаты прежнего поиска:\n"_w);
    piecereader read = [&w](piecepos at, int cols, std::string* out) {
        piecepos next = viewpiece(w, at, cols, out, lastpiece);
        return w.failed ? badpiece : next;
    };
    bool wrote = false;
    if (!pageout(read, 3, shopless ? noshop : std::string_view(), &wrote))
        cyrout(wrote ? "\nне удалось прочитать файл out.dat"_w
                     : "не удалось прочитать файл out.dat"_w);
}
