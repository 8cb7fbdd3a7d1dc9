// The POSIX side of the filling's lock: an open file description's write lock (F_OFD_SETLK) on
// the file itself, which dies with its process. A write lock is taken only on a descriptor open
// for writing, so only a user who could write the file can hold it; a reader's flock, or a
// descriptor of the same file closed elsewhere in the program, leaves it alone.

#include "files/lock.h"

#include <fcntl.h>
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
        int fd = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return lockstate::unsupported;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET; // from the start to the end, however the file grows
        if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
            int err = errno;
            close(fd);
            return err == EAGAIN || err == EACCES ? lockstate::busy : lockstate::unsupported;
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
        close(static_cast<int>(l.handle)); // closing the only descriptor ends its lock
        l.handle = -1;
    }
}
