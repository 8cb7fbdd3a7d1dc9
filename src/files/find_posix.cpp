// The POSIX side of the file probes and of the empty file's creation.

#include "files/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/links_posix.h"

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
    // A dangling link is created through, but only where it may be followed; O_EXCL then
    // refuses whatever appeared at the end of the chain since the walk, a link among them.
    std::string at = name;
    if (!linkend(at))
        return false;
    int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}
