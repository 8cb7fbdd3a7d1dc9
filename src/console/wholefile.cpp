// Reading a whole file, every read checked.
#include "console/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool readwhole(const char* name, std::string& bytes) {
    // O_NONBLOCK: a FIFO put in the file's place since the probe must not hang the read.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[65536];
    while (ok) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        else
            ok = errno == EINTR;
    }
    close(fd);
    return ok;
}
