// The output buffer, sent in one write, and the copy of the screen that a redraw writes again.

#include "console/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"
#include "console/terminal.h"

namespace {

struct outstate {
    std::string out;   // written, not yet sent
    std::string shown; // everything written since the last clear, for redraws
};

outstate os;

} // namespace

void writeall(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pf{fd, POLLOUT, 0};
            poll(&pf, 1, -1);
            continue;
        }
        if (w <= 0)
            return; // the terminal is gone; nothing else can be told
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void redraw() {
    os.out.assign(clearnow());
    os.out += os.shown;
    flushout();
}

void echoed(std::string_view text) {
    os.shown += text;
}

void cyrout(std::string_view storage) {
    std::string c = tocon(storage, concoding());
    os.out += c;
    os.shown += c;
}

void rawout(std::string_view ascii) {
    os.out += ascii;
    os.shown += ascii;
}

void clrscr() {
    os.out += clearnow();
    os.shown.clear();
}

void flushout() {
    if (os.out.empty())
        return;
    if (altenter())
        os.out.insert(0, altonseq);
    writeall(STDOUT_FILENO, os.out.data(), os.out.size());
    os.out.clear();
}
