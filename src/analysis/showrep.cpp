// The report viewer: the words of out.dat in one run of text, each set off by a space, broken
// into lines at the terminal's width.
#include "analysis/showrep.h"

#include "console/console.h"
#include "console/pager.h"
#include "console/sshowq.h"
#include "files/find.h"
#include "files/readfile.h"
#include "text/codepage.h"
#include "text/words.h"

namespace {

// Appends one space and `word` (empty for the space after the last word), first a line end
// when a line is started and they would run past its last column. `col` is the column the
// text has reached; one column a byte, as the storage code page has one byte a character.
void putword(std::string& out, std::string_view word, int cols, std::size_t& col) {
    std::size_t width = 1 + word.size();
    if (cols > 0 && col > 0 && col + width > static_cast<std::size_t>(cols)) {
        out += '\n';
        col = 0;
    }
    out += ' ';
    out += word;
    col += width;
}

} // namespace

std::string showtext(std::string_view bytes, int cols) {
    // One pass per word read, as a stream read loop runs: a pass that finds only whitespace
    // up to the end still writes its space, and a word that runs to the very end stops the
    // loop right after it.
    std::string out;
    std::size_t at = 0;
    std::size_t col = 0;
    for (;;) {
        at = skipspace(bytes, at);
        if (at == bytes.size()) {
            putword(out, {}, cols, col);
            return out;
        }
        std::size_t start = at;
        at = wordend(bytes, at);
        putword(out, bytes.substr(start, at - start), cols, col);
        if (at == bytes.size())
            return out;
    }
}

void showrep(bool fresh) {
    if (sshowq("вывести содержимое файла с результатами поиска?"_w, true) != 1)
        return; // No, or Esc
    if (!find("out.dat") && !foreignlink("out.dat") && !present("out.dat")) {
        cyrout("файл не существует"_w);
        return;
    }
    // There but unreadable (no permission, no regular file, a read error) is not "missing".
    std::string bytes;
    if (!readwhole("out.dat", bytes)) {
        if (foreignlink("out.dat"))
            cyrout("не удалось прочитать файл out.dat: это ссылка другого пользователя в общем "
                   "каталоге"_w);
        else
            cyrout("не удалось прочитать файл out.dat"_w);
        return;
    }
    // The yes/no prompt above ends with its line, so the text starts in the first column; the
    // shell's three line ends and pause follow it.
    if (!fresh)
        cyrout("в файле out.dat результаты прежнего поиска:\n"_w);
    pageout([&bytes](int cols) { return showtext(bytes, cols); }, 3);
}
