// The POSIX side of the write of all bytes.

#include "files/writeall.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Waits until `fd` takes bytes again, without limit when `ms` is negative, else not past
// `until`; false when the time ran out.
bool waitout(int fd, int ms, const timespec& until) {
    pollfd pf{fd, POLLOUT, 0};
    if (ms < 0) {
        poll(&pf, 1, -1);
        return true;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left = (until.tv_sec - now.tv_sec) * 1000LL + (until.tv_nsec - now.tv_nsec) / 1000000;
    return left > 0 && poll(&pf, 1, static_cast<int>(left)) > 0;
}

} // namespace

bool writeall(int fd, std::string_view bytes, int ms) {
    timespec until{};
    if (ms >= 0) {
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += ms / 1000;
        until.tv_nsec += (ms % 1000) * 1000000L;
    }
    while (!bytes.empty()) {
        ssize_t w = write(fd, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(w));
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitout(fd, ms, until))
            continue;
        return false;
    }
    return true;
}
