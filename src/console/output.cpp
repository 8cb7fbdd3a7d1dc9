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
    bool lost = false; // a write to the screen failed: nothing more is sent
};

outstate os;

} // namespace

bool writeall(int fd, const char* p, std::size_t n) {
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
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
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

bool sendout() {
    if (!os.lost && !os.out.empty()) {
        if (altenter())
            os.out.insert(0, altonseq);
        os.lost = !writeall(STDOUT_FILENO, os.out.data(), os.out.size());
    }
    os.out.clear();
    return !os.lost;
}

void flushout() {
    if (!sendout())
        throw outputfailed{};
}
