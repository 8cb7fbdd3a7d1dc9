// The report viewer: the words of out.dat in one run of text, each set off by a space.
#include "analysis/showrep.h"

#include <fstream>
#include <iterator>

#include "console/console.h"
#include "console/find.h"
#include "console/sshowq.h"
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
    if (!find("out.dat")) {
        cyrout("файл не существует"_w);
        return;
    }
    std::ifstream in("out.dat", std::ios::binary);
    if (!in)
        return; // went away since the probe: nothing to show
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cyrout(showtext(bytes));
}
