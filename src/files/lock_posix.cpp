// The POSIX side of the filling's lock: an open file description's write lock (F_OFD_SETLK) on
// the file itself, which dies with its process. A write lock is taken only on a descriptor open
// for writing, so only a user who could write the file can hold it; a reader's flock, or a
// descriptor of the same file closed elsewhere in the program, leaves it alone.
//
// The lock is on bytes far past the end of any db.dat: one that the filling copy holds, and one
// more whose place is its user's id, so that a copy kept off can tell who keeps it off.

#include "files/lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Tries before giving up on a file that keeps being replaced under the lock.
constexpr int tries = 10;

constexpr off_t fillbyte = off_t(1) << 62; // held by the filling copy
// whobase + the user's id: who that copy runs as; a byte apart, so that the two locks are never
// merged into one.
constexpr off_t whobase = fillbyte + 2;
constexpr off_t whoroom = off_t(1) << 32; // room for every user id

// Asks (F_OFD_SETLK) for, or about (F_OFD_GETLK), a write lock of `len` bytes at `start`.
bool lockbytes(int fd, int cmd, off_t start, off_t len, struct flock& l) {
    l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = len;
    return fcntl(fd, cmd, &l) == 0;
}

// Who keeps the open `fd` from the filling's byte.
lockstate keptoff(int fd) {
    struct flock l;
    if (!lockbytes(fd, F_OFD_GETLK, whobase, whoroom, l) || l.l_type == F_UNLCK)
        return lockstate::busy; // a copy that has not yet said who it is
    if (l.l_type != F_WRLCK || l.l_len != 1 || l.l_start < whobase)
        return lockstate::otherprogram;
    return static_cast<uid_t>(l.l_start - whobase) == geteuid() ? lockstate::busy
                                                                : lockstate::otheruser;
}

// True when the open `fd` is still the file that stands under `name`.
bool stillthere(int fd, const char* name) {
    struct stat held, now;
    return fstat(fd, &held) == 0 && stat(name, &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

} // namespace

lockstate lockfile(filelock& l, const char* name) {
    for (int i = 0; i < tries; ++i) {
        // O_NONBLOCK: a FIFO put in the file's place must not hang the open.
        int fd = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return lockstate::unsupported;
        struct flock asked;
        if (!lockbytes(fd, F_OFD_SETLK, fillbyte, 1, asked)) {
            lockstate why =
                errno == EAGAIN || errno == EACCES ? keptoff(fd) : lockstate::unsupported;
            close(fd);
            return why;
        }
        lockbytes(fd, F_OFD_SETLK, whobase + static_cast<off_t>(geteuid()), 1, asked);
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
