// The POSIX side of the file probes and of the empty file's creation.

#include "files/find.h"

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

bool makeempty(const char* name) {
    // O_EXCL would refuse the link itself. Without it, O_NONBLOCK keeps a FIFO that appeared
    // since the probe from hanging the open, and with no O_TRUNC nothing found there changes.
    struct stat st;
    bool link = lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (link ? O_NONBLOCK : O_EXCL);
    int fd = open(name, flags, 0666);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}
