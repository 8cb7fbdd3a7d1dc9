// The POSIX side of the reads: read(2) piece by piece, or whole into a buffer of anonymous
// memory.

#include "files/readfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

readsrc::~readsrc() {
    if (fd >= 0)
        close(fd);
}

bool readopen(const char* name, readsrc& f) {
    // O_NONBLOCK: a FIFO put in the file's place since the probe must not hang the open.
    f.fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0)
        return false;
    struct stat st;
    return fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode);
}

long long readpiece(readsrc& f, char* at, std::size_t room) {
    for (;;) {
        ssize_t n = read(f.fd, at, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool readseek(readsrc& f, long long at) {
    return lseek(f.fd, static_cast<off_t>(at), SEEK_SET) == static_cast<off_t>(at);
}

long long readsize(readsrc& f) {
    struct stat st;
    return fstat(f.fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool readroom(readbuf& m, std::size_t room) {
    void* p = m.at
                  ? mremap(m.at, m.room, room, MREMAP_MAYMOVE)
                  : mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    m.at = static_cast<char*>(p);
    m.room = room;
    return true;
}

readbuf::~readbuf() {
    if (at)
        munmap(at, room);
}
