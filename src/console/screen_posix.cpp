// The POSIX side of the screen: standard output and standard error as descriptors 1 and 2.

#include "console/screen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/writeall.h"

namespace {

// Waits until standard output takes bytes again, but not past `until`; false when it does not.
// Only calls that are safe in a signal handler.
bool waitout(const timespec& until) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left = (until.tv_sec - now.tv_sec) * 1000LL + (until.tv_nsec - now.tv_nsec) / 1000000;
    if (left <= 0)
        return false;
    pollfd pf{STDOUT_FILENO, POLLOUT, 0};
    return poll(&pf, 1, static_cast<int>(left)) > 0;
}

} // namespace

bool screenalt() {
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

int screencols() {
    winsize ws{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
}

bool screenput(std::string_view bytes) {
    return writeall(STDOUT_FILENO, bytes);
}

void screenputnow(std::string_view bytes) {
    // Without blocking, and for a bounded time: a stopped output (Ctrl+S) or a reader that no
    // longer reads would otherwise hold the write, and the end of the run with it, for good.
    // The flag is the open file's, shared with the shell, so it is put back at once.
    constexpr int waitms = 250;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0)
        return;
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += waitms / 1000;
    until.tv_nsec += (waitms % 1000) * 1000000L;
    while (!bytes.empty()) {
        ssize_t w = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(w));
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waitout(until))
            break;
    }
    fcntl(STDOUT_FILENO, F_SETFL, flags);
}

bool errput(std::string_view bytes) {
    return writeall(STDERR_FILENO, bytes);
}
