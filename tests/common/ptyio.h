// Talking to a program through a pseudo-terminal or a pipe: typing without stalling it, and
// taking what it shows. Shared by the end-to-end harnesses.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

// Appends to `out` what `fd` has within `ms` milliseconds; false on a timeout or its end.
inline bool readsome(int fd, std::string& out, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0)
        return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Writes `bytes` to `fd` without blocking: while the program cannot take more, `meanwhile` runs
// (it reads what the program shows, or the two would wait for each other); it returns false
// when nobody is left to take the rest.
inline void typeall(int fd, std::string_view bytes, const std::function<bool()>& meanwhile) {
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EAGAIN && meanwhile())
            continue;
        if (n <= 0)
            break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    fcntl(fd, F_SETFL, flags);
}
