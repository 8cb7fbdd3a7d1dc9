// The POSIX side of the filling's lock: flock on the file itself, which dies with its process.

#include "files/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Tries before giving up on a file that keeps being replaced under the lock.
constexpr int tries = 10;

// True when the open `fd` is still the file that stands under `name`.
bool stillthere(int fd, const char* name) {
    struct stat held, now;
    return fstat(fd, &held) == 0 && stat(name, &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

} // namespace

filelock::~filelock() {
    unlockfile(*this);
}

lockstate lockfile(filelock& l, const char* name) {
    for (int i = 0; i < tries; ++i) {
        // O_NONBLOCK: a FIFO put in the file's place must not hang the open.
        int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return lockstate::unsupported;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            return err == EWOULDBLOCK ? lockstate::busy : lockstate::unsupported;
        }
        // A copy that finished its filling meanwhile renamed a new file over the one locked
        // here, and let its lock go: the lock must be on the file that stands there now.
        if (stillthere(fd, name)) {
            l.handle = fd;
            return lockstate::held;
        }
        close(fd);
    }
    return lockstate::unsupported;
}

void unlockfile(filelock& l) {
    if (l.handle >= 0) {
        close(static_cast<int>(l.handle)); // closing the only descriptor ends its flock
        l.handle = -1;
    }
}
