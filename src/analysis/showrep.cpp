// The report viewer: the words of out.dat in one run of text, each set off by a space.
#include "analysis/showrep.h"

#include <fstream>
#include <iterator>

#include "console/console.h"
#include "console/find.h"
#include "console/sshowq.h"
#include "console/wholefile.h"
#include "text/codepage.h"
#include "text/words.h"

std::string showtext(std::string_view bytes) {
    // One pass per word read, as a stream read loop runs: a pass that finds only whitespace
    // up to the end still writes its space, and a word that runs to the very end stops the
    // loop right after it.
    std::string out;
    std::size_t at = 0;
    for (;;) {
        at = skipspace(bytes, at);
        out += ' ';
        if (at == bytes.size())
            return out;
        std::size_t start = at;
        at = wordend(bytes, at);
        out += bytes.substr(start, at - start);
        if (at == bytes.size())
            return out;
    }
}

void showrep() {
    if (!sshowq("вывести содержимое файла с результатами поиска?"_w))
        return;
    if (!find("out.dat") && !present("out.dat")) {
        cyrout("файл не существует"_w);
        return;
    }
    // There but unreadable (no permission, no regular file, a read error) is not "missing".
    std::string bytes;
    if (!readwhole("out.dat", bytes)) {
        cyrout("не удалось прочитать файл out.dat"_w);
        return;
    }
    cyrout(showtext(bytes));
}
