// The file-exists probe.

#include "console/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int find(const char* name) {
    // O_NONBLOCK: a FIFO of that name must not hang the probe. Only a regular file counts:
    // a directory cannot be read, and a FIFO or a device would hang or never end the read
    // that follows.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return ok ? 1 : 0;
}

bool present(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 || errno != ENOENT;
}
