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

namespace {

// Reads `f` to its end into `m`, whose room is mapped; the room grows if the file has grown
// since its size was taken.
bool readtoend(readsrc& f, readbuf& m) {
    for (;;) {
        if (m.size == m.room) {
            void* p = mremap(m.at, m.room, 2 * m.room, MREMAP_MAYMOVE);
            if (p == MAP_FAILED)
                return false;
            m.at = static_cast<char*>(p);
            m.room *= 2;
        }
        long long n = readpiece(f, m.at + m.size, m.room - m.size);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        m.size += static_cast<std::size_t>(n);
    }
}

} // namespace

readbuf::~readbuf() {
    if (at)
        munmap(at, room);
}

bool readfile(const char* name, readbuf& m) {
    readsrc f;
    if (!readopen(name, f))
        return false;
    struct stat st;
    if (fstat(f.fd, &st) != 0)
        return false;
    // One byte more than the file holds lets the read that finds its end come at once. A file
    // that tells no size (such as one under /proc) starts with a page or so.
    m.room = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
    void* p = mmap(nullptr, m.room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        m.room = 0;
        return false;
    }
    m.at = static_cast<char*>(p);
    return readtoend(f, m);
}
