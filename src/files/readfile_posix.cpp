// The POSIX side of the whole-file read: a buffer of anonymous memory filled by read(2).

#include "files/readfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Reads `fd` to its end into `m`, whose room is mapped; the room grows if the file has grown
// since its size was taken.
bool readtoend(int fd, readbuf& m) {
    for (;;) {
        if (m.size == m.room) {
            void* p = mremap(m.at, m.room, 2 * m.room, MREMAP_MAYMOVE);
            if (p == MAP_FAILED)
                return false;
            m.at = static_cast<char*>(p);
            m.room *= 2;
        }
        ssize_t n = read(fd, m.at + m.size, m.room - m.size);
        if (n == 0)
            return true;
        if (n > 0)
            m.size += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            return false;
    }
}

} // namespace

readbuf::~readbuf() {
    if (at)
        munmap(at, room);
}

bool readfile(const char* name, readbuf& m) {
    // O_NONBLOCK: a FIFO put in the file's place since the probe must not hang the read.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // One byte more than the file holds lets the read that finds its end come at once.
        // A file that tells no size (such as one under /proc) starts with a page or so.
        m.room = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
        void* p = mmap(nullptr, m.room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ok = p != MAP_FAILED;
        if (ok) {
            m.at = static_cast<char*>(p);
            ok = readtoend(fd, m);
        } else {
            m.room = 0;
        }
    }
    close(fd);
    return ok;
}

void dropbefore(readbuf& m, std::size_t upto) {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    upto = upto / page * page;
    if (upto > m.dropped) {
        madvise(m.at + m.dropped, upto - m.dropped, MADV_DONTNEED);
        m.dropped = upto;
    }
}
