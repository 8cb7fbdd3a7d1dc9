// The POSIX side of the reads: open, fstat and read(2).

#include "files/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

readsrc::~readsrc() {
    if (handle >= 0)
        close(handle);
}

bool readopen(const char* name, readsrc& f) {
    // O_NONBLOCK: a FIFO put in the file's place since the probe must not hang the open. Only a
    // regular file counts: a directory cannot be read, and a FIFO or a device would hang or
    // never end the read that follows.
    f.handle = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f.handle < 0)
        return false;
    struct stat st;
    return fstat(f.handle, &st) == 0 && S_ISREG(st.st_mode);
}

long long readpiece(readsrc& f, char* at, std::size_t room) {
    for (;;) {
        ssize_t n = read(f.handle, at, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}
